// Several platform modules at once across scene loads, teardown and callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/invoke.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/services/local_ads.h"
#include "platform/services/services.h"
#include "platform/system/http_client.h"
#include "platform/ui/ui_tweens.h"
#include "platform/services/service_test_util.h"
#include "support/world.h"

namespace rw {
namespace {

// Runs several engine systems together and checks which work stops, and which goes on, when a
// scene changes, an engine ends or the clock is paused. The fixture registers a full scene and an
// empty one; the full one starts routines, repeating calls, tweens, triggers, sound and a button,
// and the counted work adds to one tally held by the fixture. A test lets that work run, changes
// scene, copies the tally, runs on and expects no difference. The teardown and clock tests build
// their own engine instead of using the fixture.
struct Counter {
    int steps = 0, invokes = 0, tweenUpdates = 0, triggers = 0, clicks = 0;
};

// Keeps every kind of pending work alive on its object.
struct Busy : Component {
    // The callbacks below use it without a null check, so it has to be assigned right after the
    // component is added.
    Counter* counter = nullptr;
    float value = 0;
    void Start() override {
        StartRoutine(Loop());
        InvokeRepeating("tick", 0.1f, 0.1f, [this] { ++counter->invokes; value += 1; });
        // Both lambdas reach into this component, so the tween must not outlive it. Five seconds
        // is far longer than the 30 frames the test runs before it changes scene, so the tween is
        // still unfinished then.
        Tweens::To([this] { return value; }, [this](float v) { value = v; ++counter->tweenUpdates; }, 100.0f, 5.0f,
                   this);
    }
    Routine Loop() {
        // Has no exit of its own, so a running count of zero after the scene change shows that the
        // change ended it.
        for (;;) {
            co_await WaitForSeconds(0.05f);
            ++counter->steps;
            value += 1;
        }
    }
    void OnTriggerStay(Collider&) override { ++counter->triggers; }
};

class LifecycleTest : public test::WorldTest {
protected:
    void SetUp() override {
        engine.System<Input>().SetScreenSize(1080, 1920);
        engine.scenes().Register({"Level", nullptr, [this](Scene&, std::any&) { BuildLevel(); }});
        engine.scenes().Register({"Empty", nullptr, [](Scene&, std::any&) {}});
    }

    // Player and zone get no position, so they start on top of each other and the trigger is
    // active from the beginning; with gravity off the player stays inside.
    void BuildLevel() {
        SceneObject& player = engine.CreateObject("player");
        player.AddComponent<Busy>().counter = &counter;
        player.AddComponent<SphereCollider>();
        player.AddComponent<Rigidbody>().useGravity = false;
        SceneObject& zone = engine.CreateObject("zone");
        zone.AddComponent<BoxCollider>().SetIsTrigger(true);
        zone.AddComponent<Busy>().counter = &counter;
        auto& audio = zone.AddComponent<AudioSource>();
        audio.clip = engine.System<AudioSystem>().clips().Get("tone");
        // Looping, so the source cannot finish by itself before the test counts sources.
        audio.loop = true;
        audio.Play();
        SceneObject& canvas = engine.CreateObject("canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& button = engine.CreateObject("button", &canvas.transform());
        button.AddComponent<RectTransform>().sizeDelta = {400, 400};
        Image& image = button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.ConnectUnowned([this] { ++counter.clicks; });
        Tweens::Fade(image, 0, 3);
    }

    Counter counter;
};

// The pointer goes down on the button in the old scene and up after the change, so a click would
// mean that the press survived. The two asserts come first because equal counters would prove
// nothing had the work never started.
TEST_F(LifecycleTest, ASingleLoadEndsEveryPendingWorkOfTheOldScene) {
    engine.scenes().LoadScene("Level");
    engine.System<Input>().QueuePointerDown(540, 960);
    engine.RunFrames(30);
    ASSERT_GT(counter.steps, 0);
    ASSERT_GT(counter.triggers, 0);
    engine.scenes().LoadScene("Empty");
    // Copied after the load call, so anything counted up to its return is allowed; a single step
    // more in the next 30 frames fails.
    Counter before = counter;
    engine.System<Input>().QueuePointerUp(540, 960);
    engine.RunFrames(30);
    EXPECT_EQ(counter.steps, before.steps);
    EXPECT_EQ(counter.invokes, before.invokes);
    EXPECT_EQ(counter.tweenUpdates, before.tweenUpdates);
    EXPECT_EQ(counter.triggers, before.triggers);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    EXPECT_EQ(engine.invokes().pendingCount(), 0u);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(engine.System<AudioSystem>().sourceCount(), 0);
}

TEST_F(LifecycleTest, AnAsyncLoadEndsThemToo) {
    engine.scenes().LoadScene("Level");
    engine.RunFrames(10);
    auto op = engine.scenes().LoadSceneAsync("Empty");
    // Holds the switch back, so the old scene runs on for five frames with a load pending; once
    // released, the change must complete within two.
    op->allowSceneActivation = false;
    engine.RunFrames(5);
    op->allowSceneActivation = true;
    engine.RunFrames(2);
    ASSERT_TRUE(op->isDone());
    Counter before = counter;
    engine.RunFrames(30);
    EXPECT_EQ(counter.steps, before.steps);
    EXPECT_EQ(engine.System<AudioSystem>().sourceCount(), 0);
}

// The hooks of a closing scene still reach every system.
struct Farewell : Component {
    float value = 0;
    void OnDisable() override {
        Physics::Raycast(vec3(0), vec3(0, 0, 1));
        Services::Ads().HideBanner("banner");
        Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f, this);
    }
    void OnDestroy() override {
        // Creates an object in the middle of destruction, so colliders and audio sources have to
        // be accepted that late.
        SceneObject& late = SceneObject::Create("late");
        late.AddComponent<BoxCollider>();
        late.AddComponent<AudioSource>().Play();
        Services::Analytics().LogEvent("bye");
    }
};

// The inner block ends the engine with an open advert, a request, live trigger pairs and closing
// hooks all pending. Getting past its end without a crash is the main check. The data directory
// scope sits outside the block so that it outlasts the engine.
TEST(EngineTeardown, WithEverySystemBusy) {
    test::DataDirScope dir;
    {
        Engine engine;
        engine.System<Input>().SetScreenSize(1080, 1920);
        Services::InstallLocal(engine);
        auto& ads = engine.System<LocalAdMediation>();
        ads.InitializeSdk();
        engine.RunFrames(10);
        ads.LoadInterstitial("full");
        ads.CreateBanner("banner", AdViewPosition::BottomCenter);
        ads.ShowBanner("banner");
        engine.RunSeconds(1);
        ads.ShowInterstitial("full");
        Task<ReviewInfo> review = Services::Review().RequestReviewFlow();
        engine.RunFrames(2);
        ASSERT_TRUE(review.IsCompletedSuccessfully());
        Services::Review().LaunchReviewFlow(review.Result());
        for (int i = 0; i < 3; ++i) {
            SceneObject& o = engine.CreateObject("farewell");
            o.AddComponent<Farewell>();
            // Three spheres at one spot, each with its own body, overlap as triggers, so there are
            // live pairs when the engine ends.
            o.AddComponent<SphereCollider>().SetIsTrigger(true);
            o.AddComponent<Rigidbody>().useGravity = false;
        }
        // A request still in flight, or answered but not yet handed over, as the engine ends.
        HttpRequest request;
        request.url = "http://127.0.0.1:9/";
        engine.System<HttpClient>().Send(request, [](const HttpResponse&) {});
        engine.RunFrames(2);
        EXPECT_TRUE(ads.fullscreenAdShowing());
    }
    EXPECT_FALSE(Services::HasAds());
    Services::Reset();
}

// What a paused clock stops and what goes on.
struct ClockCounts {
    int gameWaits = 0, realWaits = 0, gameInvokes = 0, fixedSteps = 0, updates = 0;
};

// Each count has its own driver: scaled waits, real waits, scaled invokes, fixed steps and frames.
// Comparing two copies of the struct therefore shows which of them went on.
struct Clocks : Component {
    ClockCounts n;
    Routine Game() { for (;;) { co_await WaitForSeconds(0.1f); ++n.gameWaits; } }
    Routine Real() { for (;;) { co_await WaitForSecondsRealtime(0.1f); ++n.realWaits; } }
    void Start() override {
        StartRoutine(Game());
        StartRoutine(Real());
        InvokeRepeating("game", 0.1f, 0.1f, [this] { ++n.gameInvokes; });
    }
    void FixedUpdate() override { ++n.fixedSteps; }
    void Update() override { ++n.updates; }
};

TEST(TimeScaleZero, GameTimeStandsStillAndRealTimeGoesOn) {
    test::DataDirScope dir;
    Engine engine;
    engine.System<Input>().SetScreenSize(1080, 1920);
    SceneObject& o = engine.CreateObject("clocks");
    Clocks& clocks = o.AddComponent<Clocks>();
    o.AddComponent<Rigidbody>();  // falls while the clock runs
    o.AddComponent<SphereCollider>();
    float gameTween = 0, realTween = 0;
    // The two tweens differ in SetUpdate: false follows the game clock, true ignores the time
    // scale.
    Tweens::Float(0, 1, 1, [&](float v) { gameTween = v; }).SetUpdate(false).Unowned();
    Tweens::Float(0, 1, 1, [&](float v) { realTween = v; }).SetUpdate(true).Unowned();
    LocalAdMediation& ads = engine.System<LocalAdMediation>();
    ads.InitializeSdk();
    ads.LoadInterstitial("full");
    engine.RunSeconds(1);
    ads.ShowInterstitial("full");
    engine.RunFrames(1);
    ASSERT_TRUE(ads.fullscreenAdShowing());
    engine.time().timeScale = 0;
    const ClockCounts before = clocks.n;
    const float tweenBefore = gameTween, y = o.transform().position().y;
    int clicks = 0;
    // Declared after clicks, so it disconnects before the int its lambda refers to goes away.
    ScopedConnection counting =
        ads.interstitial.onAdClicked.ConnectScoped([&](const std::string&, const AdInfo&) { ++clicks; });

    engine.System<Input>().QueuePointerDown(540, 960);  // the advert's body
    engine.RunFrames(1);
    engine.System<Input>().QueuePointerUp(540, 960);
    engine.RunSeconds(6);
    EXPECT_EQ(clocks.n.gameWaits, before.gameWaits);
    EXPECT_EQ(clocks.n.gameInvokes, before.gameInvokes);
    EXPECT_EQ(clocks.n.fixedSteps, before.fixedSteps);
    EXPECT_FLOAT_EQ(gameTween, tweenBefore);
    EXPECT_FLOAT_EQ(o.transform().position().y, y);
    // Six seconds hold at most 60 waits of 0.1 seconds; 50 leaves room for waits that end late on
    // a frame boundary.
    EXPECT_GT(clocks.n.realWaits, before.realWaits + 50);
    EXPECT_GT(clocks.n.updates, before.updates + 300);
    EXPECT_FLOAT_EQ(realTween, 1);
    EXPECT_EQ(clicks, 1);                        // UI goes on
    EXPECT_FALSE(ads.fullscreenAdShowing());     // its countdown runs on real time
}

}  // namespace
}  // namespace rw
