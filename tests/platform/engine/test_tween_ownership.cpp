// Tweens belong to the component whose code made them, or to the owner they are given, and die
// with it; a tween that belongs to nothing must say so.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/invoke.h"
#include "platform/engine/routine.h"
#include "platform/engine/signal.h"
#include "platform/engine/tween.h"
#include "support/log_capture.h"

namespace rw {
namespace {

int gCalls = 0;  // callbacks that reached a Fader, counted outside it

// Fades itself with a tween that has no target and whose callbacks point into it.
struct Fader : Component {
    float alpha = 0;
    Tween tween;
    Tween Fade() {
        tween = Tweens::Float(0, 1, 1, [this](float v) {
                    alpha = v;
                    ++gCalls;
                }).OnComplete([this] { alpha = 2; ++gCalls; });
        return tween;
    }
    void Start() override { Fade(); }
};

class TweenOwnershipTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls = 0;
        engine.scenes().Register({"Level", nullptr, [](Scene&, std::any&) {
            Engine::Current().CreateObject("fader").AddComponent<Fader>();
        }});
        engine.scenes().Register({"Empty", nullptr, [](Scene&, std::any&) {}});
    }
    Engine engine;
    test::LogCapture log;  // after the engine: sees this test's lines only
};

TEST_F(TweenOwnershipTest, ATweenMadeInAHookDiesWithItsComponent) {
    // Before owners, each of these freed the Fader under a live tween whose next update wrote
    // into it: a heap use-after-free.
    struct Case {
        const char* name;
        std::function<void(Engine&, Fader&)> end;
    };
    const Case cases[] = {
        {"scene unloaded", [](Engine& e, Fader&) { e.scenes().LoadScene("Empty"); }},
        {"object destroyed", [](Engine& e, Fader& f) { e.Destroy(f.sceneObject()); }},
        {"object destroyed at once", [](Engine& e, Fader& f) { e.DestroyImmediate(f.sceneObject()); }},
        {"component destroyed", [](Engine& e, Fader& f) { e.Destroy(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scenes().LoadScene("Level");
        engine.RunFrames(2);  // Start made the tween; one update ran
        Fader* fader = engine.objects().back()->GetComponent<Fader>();
        ASSERT_NE(fader, nullptr);
        Tween tween = fader->tween;
        ASSERT_TRUE(tween.IsActive());
        c.end(engine, *fader);
        engine.RunFrames(1);  // a destroy asked for outside the frame happens in this one
        gCalls = 0;
        engine.RunFrames(90);  // past its end: no update, no completion
        EXPECT_EQ(gCalls, 0);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        tween.Complete();  // a handle kept past its owner reaches nothing either
        EXPECT_EQ(gCalls, 0);
    }
    EXPECT_TRUE(log.errors().empty());
}

// Makes a tween from each kind of engine call and keeps the handles.
struct Maker : Component {
    std::vector<Tween>* made = nullptr;
    Signal<>* signal = nullptr;
    void Make() { made->push_back(Tweens::Float(0, 1, 10, [](float) {})); }
    Routine Later() {
        co_await NextFrame();
        Make();
    }
    void Start() override {
        Make();                                         // a hook
        StartRoutine(Later());                          // a routine step
        Invoke("Make", 0.1f, [this] { Make(); });       // a delayed call
        Tweens::Float(0, 1, 0.05f, [](float) {}).OnComplete([this] { Make(); });  // a tween callback
        signal->Connect(this, [this] { Make(); });      // a signal listener
    }
};

TEST_F(TweenOwnershipTest, EveryKindOfCallIntoAComponentOwnsWhatItStarts) {
    std::vector<Tween> made;
    Signal<> signal;
    Maker& maker = engine.CreateObject("maker").AddComponent<Maker>();
    maker.made = &made;
    maker.signal = &signal;
    engine.RunFrames(12);
    signal.Invoke();
    ASSERT_EQ(made.size(), 5u);
    for (Tween& t : made) EXPECT_TRUE(t.IsActive());

    engine.Destroy(maker);
    engine.RunFrames(1);
    for (size_t i = 0; i < made.size(); ++i) EXPECT_FALSE(made[i].IsActive()) << i;
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(TweenOwnershipTest, AnExplicitOwnerReplacesTheCurrentComponent) {
    Fader& a = engine.CreateObject("a").AddComponent<Fader>();
    Fader& b = engine.CreateObject("b").AddComponent<Fader>();
    engine.RunFrames(1);  // their own Start tweens
    Tween handedOver;
    {
        ComponentScope inA(&a);  // as if a's hook ran
        handedOver = Tweens::Float(0, 1, 1, [](float) {}).SetOwner(&b);
    }
    Tween madeOutside = Tweens::Float(0, 1, 1, [](float) {}).SetOwner(&a);

    engine.Destroy(a);
    engine.RunFrames(2);
    EXPECT_TRUE(handedOver.IsActive());  // b's, not a's
    EXPECT_FALSE(madeOutside.IsActive());
    engine.Destroy(b);
    engine.RunFrames(1);
    EXPECT_FALSE(handedOver.IsActive());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(TweenOwnershipTest, ATweenOfNothingOutsideAComponentMustSaySo) {
    float refused = 0, unowned = 0, targeted = 0;
    SceneObject& object = engine.CreateObject("target");
    Tween a = Tweens::Float(0, 1, 0.5f, [&](float v) { refused = v; });
    Tween b = Tweens::Float(0, 1, 0.5f, [&](float v) { unowned = v; }).Unowned();
    Tween c = Tweens::Float(0, 1, 0.5f, [&](float v) { targeted = v; }).SetTarget(&object);
    engine.RunFrames(40);
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(unowned, 1);
    EXPECT_EQ(targeted, 1);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("no owner"), std::string::npos);
}

TEST_F(TweenOwnershipTest, ATargetedTweenOfAComponentDiesWithTheTargetOrTheOwner) {
    for (bool ownerGoes : {true, false}) {
        SCOPED_TRACE(ownerGoes ? "owner goes" : "target goes");
        Fader& owner = engine.CreateObject("owner").AddComponent<Fader>();
        SceneObject& target = engine.CreateObject("moved");
        Tween move;
        {
            ComponentScope inOwner(&owner);
            move = Tweens::MoveX(target.transform(), 10, 1);
        }
        engine.RunFrames(2);
        ASSERT_TRUE(move.IsActive());
        engine.Destroy(ownerGoes ? owner.sceneObject() : target);
        engine.RunFrames(1);
        EXPECT_FALSE(move.IsActive());
        if (ownerGoes) {
            EXPECT_LT(target.transform().position().x, 10);
        }
        engine.Destroy(ownerGoes ? target : owner.sceneObject());
        engine.RunFrames(1);
    }
}

}  // namespace
}  // namespace rw
