// SwimmingPoolStory: she turns to the float (her heading only), plunges, the float goes under 1.5 s later and
// bobs back up while the win comes.
#include <gtest/gtest.h>

#include "platform/engine/math.h"
#include "staged_story_fixture.h"
#include "stories/swimming_pool_story.h"

namespace staged_test {
namespace {

class SwimmingPoolStoryTest : public StagedStoryTest {
protected:
    void SetUp() override {
        StagedStoryTest::SetUp();
        {
            rw::AwakeBatch batch(engine);
            ring = &Point("Float", {4, -1.5f, 4});  // down in the water, to her right
            boy = &Extra("Boy", {4, -1.5f, 4}, {"Idle", "NewBoyIdle", "Fat3"});
            boy->transform().SetParent(&ring->transform(), true);
            story = &engine.CreateObject("Pool").AddComponent<SwimmingPoolStory>();
            story->boyAnimator = boy;
            story->swimmingFloat = ring;
        }
        engine.RunFrames(1);
    }
    rw::SceneObject* ring = nullptr;
    rw::Animator* boy = nullptr;
    SwimmingPoolStory* story = nullptr;
};

TEST_F(SwimmingPoolStoryTest, SheTurnsToTheFloatPlungesAndTheFloatDipsAndComesBack) {
    EXPECT_EQ(story->player.Get(), player);
    EXPECT_EQ(story->canmera.Get(), camera);
    EXPECT_EQ(boy->currentState(), "NewBoyIdle");

    StartClock();
    story->DoStory();
    RunTo(0.5f);
    EXPECT_EQ(PlayerState(), "Idle");  // still turning
    RunTo(1.05f);
    // She faces the float seen from above, upright although it lies below her.
    const rw::vec3 f = player->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_GT(glm::dot(f, glm::normalize(rw::vec3(1, 0, 1))), 0.9999f);
    // The camera looks straight at it.
    EXPECT_GT(glm::dot(camera->transform().forward(), glm::normalize(ring->transform().position())), 0.999f);
    EXPECT_EQ(PlayerState(), "Fat3");
    EXPECT_EQ(boy->currentState(), "Fat3");

    struct Moment {
        float t;
        float height;
    };
    const Moment moments[] = {{2.45f, -1.5f}, {2.99f, -11.5f}, {5.6f, -1.5f}, {9, -1.5f}};
    for (const Moment& m : moments) {
        RunTo(m.t);
        EXPECT_NEAR(ring->transform().position().y, m.height, 0.02f) << "at " << m.t;
        EXPECT_NEAR(boy->transform().position().y, m.height, 0.02f) << "the boy rides it, at " << m.t;
    }
    ExpectOneWinAt(winAt, 7);
}

}  // namespace
}  // namespace staged_test
