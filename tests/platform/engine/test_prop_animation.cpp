// Props played by an Animator's states: keyed poses of their parts, and the parts left alone by
// states without keys.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/prop_animation.h"
#include "support/world.h"

namespace {

using rw::PropKey;
using rw::vec3;

// Checks how keyed poses are blended and how the state an Animator is playing puts them on a part.
// The first test calls the sampler directly on a list of keys. The second goes through the engine:
// the controller's current state picks the track, and running frames writes the sampled pose into
// the part's local transform.
TEST(PropKeys, InterpolateBetweenKeysAndHoldOutside) {
    const std::vector<PropKey> keys = {{0.5f, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {1.5f, {2, 4, 0}, {0, 90, 0}, {3, 1, 1}}};
    struct Case {
        float time;
        vec3 position, euler, scale;
    };
    // Times 0 and 9 lie outside the keys at 0.5 and 1.5, so they give the first and last pose
    // unchanged. Time 1.0 is halfway between them: x scale goes 1 + (3 - 1) * 0.5 = 2.
    for (const Case c : {Case{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, Case{1.0f, {1, 2, 0}, {0, 45, 0}, {2, 1, 1}},
                         Case{9, {2, 4, 0}, {0, 90, 0}, {3, 1, 1}}}) {
        SCOPED_TRACE(c.time);
        const PropKey k = rw::SamplePropKeys(keys, c.time);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(k.position[i], c.position[i], 1e-4f);
            EXPECT_NEAR(k.euler[i], c.euler[i], 1e-3f);
            EXPECT_NEAR(k.scale[i], c.scale[i], 1e-4f);
        }
    }
    // Without keys the scale must still be one, since a zero scale would collapse the part.
    EXPECT_EQ(rw::SamplePropKeys({}, 1).scale, vec3(1));
}

class PropAnimationTest : public rw::test::WorldTest {};

TEST_F(PropAnimationTest, TheStatePlayingPosesItsPartsAndOtherStatesLeaveThem) {
    auto controller = std::make_shared<rw::AnimatorController>();
    controller->name = "Prop";
    controller->defaultState = "Idle";
    controller->AddState({.name = "Idle", .loop = true, .length = 1});
    controller->AddState({.name = "Push", .loop = false, .next = "Idle", .length = 1});
    rw::SceneObject& prop = engine.CreateObject("Prop");
    rw::SceneObject& part = engine.CreateObject("Cushion", &prop.transform());
    auto& animator = prop.AddComponent<rw::Animator>();
    animator.SetController(controller);
    auto& props = prop.AddComponent<rw::PropAnimation>();
    // Only y changes, from 1 to 0 over one second, so the y scale shows how far the state has
    // played.
    props.AddTrack("Push", part, {{0, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, {1, {0, 0, 0}, {0, 0, 0}, {1, 0, 1}}});
    part.transform().SetLocalScale(vec3(2));
    engine.RunFrames(3);
    EXPECT_EQ(part.transform().localScale(), vec3(2));  // "Idle" has no keys

    animator.Play("Push", -1, 0);
    engine.RunFrames(30);  // half a second in
    // The tolerance of 0.03 leaves room for about one frame of offset, as a frame moves y by 1/60.
    EXPECT_NEAR(part.transform().localScale().y, 0.5f, 0.03f);
    EXPECT_NEAR(part.transform().localScale().x, 1.0f, 1e-4f);
    // That makes 70 frames, past the 60 that "Push" lasts, so its next state has taken over.
    engine.RunFrames(40);  // back in "Idle": the part stays as the state left it
    EXPECT_EQ(animator.currentState(), "Idle");
    const vec3 left = part.transform().localScale();
    engine.RunFrames(10);
    EXPECT_EQ(part.transform().localScale(), left);
}

}  // namespace
