// The frame loop's lists and clock: which components a hook reaches, in what order, and how game time
// and fixed steps advance together.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace rw {
namespace {

constexpr uint8_t kAllHooks = Component::kFixedUpdateHook | Component::kUpdateHook | Component::kLateUpdateHook;

struct Plain : Component {};  // overrides none of the frame hooks

struct FixedCallsBase : Plain {
    int calls = 0;
    void FixedUpdate() override { Plain::FixedUpdate(); ++calls; }
};
struct UpdateCallsBase : Plain {
    int calls = 0;
    void Update() override { Plain::Update(); ++calls; }
};
struct LateCallsComponent : Plain {
    int calls = 0;
    void LateUpdate() override { Component::LateUpdate(); ++calls; }
};
struct InheritsUpdate : UpdateCallsBase {};  // the override is its parent's

TEST(FrameLoopHooks, AnOverrideThatCallsItsBaseKeepsBeingCalledAndOthersStaySkipped) {
    struct Case {
        const char* name;
        std::function<int*(SceneObject&)> add;  // adds the component, gives its call count
        uint8_t overridden;
    };
    const Case cases[] = {
        {"FixedUpdate calls Plain::FixedUpdate",
         [](SceneObject& o) { return &o.AddComponent<FixedCallsBase>().calls; }, Component::kFixedUpdateHook},
        {"Update calls Plain::Update",
         [](SceneObject& o) { return &o.AddComponent<UpdateCallsBase>().calls; }, Component::kUpdateHook},
        {"LateUpdate calls Component::LateUpdate",
         [](SceneObject& o) { return &o.AddComponent<LateCallsComponent>().calls; }, Component::kLateUpdateHook},
        {"Update inherited from a parent that calls its base",
         [](SceneObject& o) { return &o.AddComponent<InheritsUpdate>().calls; }, Component::kUpdateHook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        SceneObject& o = engine.CreateObject("o");
        int* calls = c.add(o);
        Component& added = *o.components().back();
        auto& plain = o.AddComponent<Plain>();
        for (int frame = 0; frame < 5; ++frame) engine.Step(0.02f);  // one fixed step a frame
        EXPECT_EQ(*calls, 5);
        EXPECT_EQ(added.missingHooks(), kAllHooks & ~c.overridden) << "the hooks it leaves alone are skipped";
        EXPECT_EQ(plain.missingHooks(), kAllHooks);
    }
}

std::vector<std::string>* gCalls = nullptr;

// Traces its hooks; "a" switches its target off and on again in one of them.
struct Ordered : Component {
    std::string tag;
    std::string toggleIn;
    Ref<Component> target;
    void Hook(const char* hook) {
        if (gCalls) gCalls->push_back(tag + "." + hook);
        if (toggleIn == hook && target) {
            target->SetEnabled(false);
            target->SetEnabled(true);
        }
    }
    void FixedUpdate() override { Hook("FixedUpdate"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
};

TEST(FrameLoopOrder, SwitchedOffAndOnBeforeItsTurnKeepsItsPlaceAndItsCall) {
    // toggleIn empty: switched off and on between frames.
    for (const char* toggleIn : {"FixedUpdate", "Update", "LateUpdate", ""}) {
        SCOPED_TRACE(std::string("toggled in ") + (*toggleIn ? toggleIn : "no hook, between frames"));
        Engine engine;
        std::vector<Ordered*> parts;
        for (const char* tag : {"a", "b", "c"}) {
            parts.push_back(&engine.CreateObject(tag).AddComponent<Ordered>());
            parts.back()->tag = tag;
        }
        parts[0]->target = parts[1];
        engine.Step(0.02f);  // everyone started and enrolled
        parts[0]->toggleIn = toggleIn;

        for (int frame = 0; frame < 2; ++frame) {
            std::vector<std::string> calls;
            gCalls = &calls;
            if (!*toggleIn && frame == 0) {
                parts[1]->SetEnabled(false);
                parts[1]->SetEnabled(true);
            }
            engine.Step(0.02f);
            gCalls = nullptr;
            std::vector<std::string> expected;
            for (const char* hook : {"FixedUpdate", "Update", "LateUpdate"}) {
                for (const char* tag : {"a", "b", "c"}) expected.push_back(std::string(tag) + "." + hook);
            }
            EXPECT_EQ(calls, expected) << "frame " << frame;
        }
    }
}

TEST(FrameLoopClock, FixedStepsKeepUpWithGameTimeAfterALongFrame) {
    struct Case { int maxSteps; float timeScale; float realDelta; float gameAdvance; };
    const Case cases[] = {
        {8, 1, 1 / 60.0f, 1 / 60.0f},
        {8, 1, 0.25f, 0.16f},        // more than the steps of a frame can cover
        {8, 1, 1.0f, 0.16f},
        {8, 1, 5.0f, 0.16f},
        {8, 2, 0.1f, 0.16f},         // time scale pushes it over
        {8, 0.5f, 1.0f, 0.16f},
        {20, 1, 1.0f, 1 / 3.0f},     // enough steps: the largest frame delta is the tighter limit
        {8, 0, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("steps " + std::to_string(c.maxSteps) + ", scale " + std::to_string(c.timeScale) +
                     ", real " + std::to_string(c.realDelta));
        Engine engine(EngineConfig{.maxFixedStepsPerFrame = c.maxSteps});
        TimeState& t = engine.time();
        const float dt = t.fixedDeltaTime;
        engine.RunFrames(10);
        t.timeScale = c.timeScale;
        const float before = t.time;
        const float realBefore = t.unscaledTime;

        engine.Step(c.realDelta);
        EXPECT_NEAR(t.time - before, c.gameAdvance, 1e-5f);
        EXPECT_NEAR(t.deltaTime, c.gameAdvance, 1e-5f);
        EXPECT_NEAR(t.unscaledTime - realBefore, c.realDelta, 1e-5f) << "real time is never clamped";
        EXPECT_FLOAT_EQ(t.unscaledDeltaTime, c.realDelta);
        // Then ordinary frames: physics never trails game time by a step or more, nor runs ahead.
        for (int frame = 0; frame <= 5; ++frame) {
            EXPECT_GE(t.time - t.fixedTime, -1e-5f) << "frame " << frame;
            EXPECT_LT(t.time - t.fixedTime, dt + 1e-5f) << "frame " << frame;
            engine.Step(1 / 60.0f);
        }
    }
}

}  // namespace
}  // namespace rw
