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

}  // namespace
}  // namespace rw
