// Delayed calls by name: timing in game and real time, cancel, ownership, errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/invoke.h"
#include "platform/engine/log.h"
#include "support/log_capture.h"
#include "support/world.h"

namespace rw {
namespace {

// Records its calls as "name@frame", so one comparison checks which calls ran, in what order and
// when.
class Caller : public Component {
public:
    std::vector<std::string> calls;
    // Frame of each call, by name.
    void Mark(const std::string& name) { calls.push_back(name + "@" + std::to_string(Time::frameCount())); }
};

class InvokeTest : public test::WorldTest {
protected:
    // Members are initialised in declaration order after the base class, which supplies engine;
    // object must therefore stay above caller, which is added to it.
    SceneObject& object = engine.CreateObject("caller");
    Caller& caller = object.AddComponent<Caller>();
    test::LogCapture log;
};

// The expected frames correspond to 60 frames a second, so a delay of 0.5 is 30 frames. The
// real-time call comes at frame 30 although game time stopped after frame 10. The game-time call
// has used 10 of its 30 frames by then and needs 20 more after time resumes at frame 30, which
// gives frame 50.
TEST_F(InvokeTest, CallsAfterItsDelayInGameOrRealTime) {
    caller.Invoke("Game", 0.5f, [&] { caller.Mark("Game"); });
    caller.InvokeRealtime("Real", 0.5f, [&] { caller.Mark("Real"); });
    engine.RunFrames(10);
    Time::SetTimeScale(0);  // game time stops; real time goes on
    engine.RunFrames(20);
    EXPECT_EQ(caller.calls, std::vector<std::string>{"Real@30"});
    Time::SetTimeScale(1);
    engine.RunFrames(20);
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"Real@30", "Game@50"}));
    EXPECT_FALSE(caller.IsInvoking("Game"));
}

TEST_F(InvokeTest, ZeroDelayFromUpdateRunsInTheSameFrame) {
    // Schedules from inside Update of frame 3. For the call to land in frame 3 as well, due calls
    // have to run after Update within a frame.
    class Scheduler : public Component {
    public:
        int calledAt = -1;
        void Update() override {
            if (Time::frameCount() == 3) Invoke("Now", 0, [this] { calledAt = Time::frameCount(); });
        }
    };
    auto& s = object.AddComponent<Scheduler>();
    engine.RunFrames(4);
    EXPECT_EQ(s.calledAt, 3);
}

TEST_F(InvokeTest, RepeatingCallsEveryRateUntilCancelled) {
    // The first call comes after 0.1 s, frame 6, and the next ones 0.2 s or 12 frames apart: 18,
    // 30, 42. The run ends at frame 45, before the next one at 54.
    caller.InvokeRepeating("Tick", 0.1f, 0.2f, [&] { caller.Mark("Tick"); });
    engine.RunSeconds(0.75f);
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"Tick@6", "Tick@18", "Tick@30", "Tick@42"}));
    EXPECT_TRUE(caller.IsInvoking("Tick"));
    caller.CancelInvoke("Tick");
    engine.RunSeconds(1);
    EXPECT_EQ(caller.calls.size(), 4u);
}

TEST_F(InvokeTest, CancelByNameLeavesTheOthers) {
    caller.Invoke("TurnOfBeautyEffect", 0.2f, [&] { caller.Mark("A"); });
    // A second call under the same name is added beside the first and does not replace it; the
    // cancel below has to remove both.
    caller.Invoke("TurnOfBeautyEffect", 0.4f, [&] { caller.Mark("A2"); });
    caller.Invoke("EnableTapToPlayUI", 0.2f, [&] { caller.Mark("B"); });
    Caller& other = engine.CreateObject("other").AddComponent<Caller>();
    other.Invoke("TurnOfBeautyEffect", 0.2f, [&] { other.Mark("C"); });
    EXPECT_TRUE(caller.IsInvoking("TurnOfBeautyEffect"));

    caller.CancelInvoke("TurnOfBeautyEffect");
    EXPECT_FALSE(caller.IsInvoking("TurnOfBeautyEffect"));
    EXPECT_TRUE(other.IsInvoking("TurnOfBeautyEffect"));  // names are per component
    engine.RunSeconds(0.5f);
    EXPECT_EQ(caller.calls, std::vector<std::string>{"B@12"});
    EXPECT_EQ(other.calls, std::vector<std::string>{"C@12"});

    caller.Invoke("X", 0.1f, [&] { caller.Mark("X"); });
    caller.Invoke("Y", 0.1f, [&] { caller.Mark("Y"); });
    // Without a name it drops the component's whole queue, so the count stays at the one call, B,
    // recorded earlier.
    caller.CancelInvoke();
    engine.RunSeconds(0.5f);
    EXPECT_EQ(caller.calls.size(), 1u);
}

TEST_F(InvokeTest, RepeatingCallMayCancelItselfAndScheduleMore) {
    int ticks = 0;
    caller.InvokeRepeating("Tick", 0, 1.0f / 60, [&] {
        // The ticks fall in frames 1, 2 and 3. The third cancels the repetition from inside its
        // own call, so the queue must cope with being changed while a call is running.
        if (++ticks == 3) {
            caller.CancelInvoke("Tick");
            caller.Invoke("After", 0, [&] { caller.Mark("After"); });
        }
    });
    engine.RunFrames(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(caller.calls, std::vector<std::string>{"After@4"});  // made in step 6: runs next frame
}

TEST_F(InvokeTest, DisabledComponentStillCalls) {
    caller.Invoke("Go", 0.1f, [&] { caller.Mark("Go"); });
    // Disabling a component leaves its calls pending, whereas deactivating its object ends them,
    // as InvokeOwnership checks.
    caller.SetEnabled(false);
    engine.RunSeconds(0.2f);
    EXPECT_EQ(caller.calls, std::vector<std::string>{"Go@6"});
}

TEST(InvokeOwnership, DeactivatedOrDestroyedObjectsCallsEnd) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // engine and the child as arguments.
        void (*end)(Engine&, SceneObject&);
    };
    const Case cases[] = {
        {"deactivated and back", [](Engine&, SceneObject& o) { o.SetActive(false); o.SetActive(true); }},
        {"parent deactivated", [](Engine&, SceneObject& o) { o.transform().parent()->sceneObject().SetActive(false); }},
        {"destroyed", [](Engine& e, SceneObject& o) { e.Destroy(o); }},
        {"component destroyed", [](Engine& e, SceneObject& o) { e.Destroy(*o.GetComponent<Caller>()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        SceneObject& parent = engine.CreateObject("parent");
        SceneObject& child = engine.CreateObject("child", &parent.transform());
        int calls = 0;
        child.AddComponent<Caller>().Invoke("Later", 0.5f, [&] { ++calls; });
        // Five frames are far short of the 30 that the delay takes, so the call is still pending
        // when the case ends its owner.
        engine.RunFrames(5);
        c.end(engine, child);
        engine.RunSeconds(1);
        EXPECT_EQ(calls, 0);
        // Beyond not being called, the entry must have left the queue. In the first case the
        // object is active again, yet its old call does not come back.
        EXPECT_EQ(engine.invokes().pendingCount(), 0u);
    }
}

TEST_F(InvokeTest, MadeOnInactiveObjectNeverRuns) {
    object.SetActive(false);
    int calls = 0;
    caller.Invoke("Later", 0.1f, [&] { ++calls; });
    engine.RunSeconds(0.5f);
    // Reactivating and waiting longer than the delay shows that the call was dropped, not
    // postponed until the object is active.
    object.SetActive(true);
    engine.RunSeconds(0.5f);
    EXPECT_EQ(calls, 0);
}

TEST_F(InvokeTest, ThrowingCallIsLoggedAndOthersRun) {
    // Both calls are due at frame 6 and the throwing one was made first, so Good shows that the
    // exception did not end the round of calls.
    caller.Invoke("Bad", 0.1f, [] { throw std::runtime_error("bad call"); });
    caller.Invoke("Good", 0.1f, [&] { caller.Mark("Good"); });
    engine.RunSeconds(0.2f);
    auto errors = log.errors();
    // Stops the test when nothing was logged, since the next lines index the first error. That
    // message must carry both the exception's text and the object's name.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad call"), std::string::npos);
    EXPECT_NE(errors[0].find("caller"), std::string::npos);
    EXPECT_EQ(caller.calls, std::vector<std::string>{"Good@6"});
}

}  // namespace
}  // namespace rw
