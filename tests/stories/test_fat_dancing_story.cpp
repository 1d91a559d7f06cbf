// FatDancingStory: the dancers dance from the start of the level; the story turns the marked ones to her,
// swings the camera round and calls the win at once.
#include <gtest/gtest.h>

#include "platform/engine/math.h"
#include "staged_story_fixture.h"
#include "stories/fat_dancing_story.h"

namespace staged_test {
namespace {

class FatDancingStoryTest : public StagedStoryTest {
protected:
    void SetUp() override {
        StagedStoryTest::SetUp();
        {
            rw::AwakeBatch batch(engine);
            turner = &Extra("Turner", {3, 0, 4}, {"Idle", "Dance_Sway"});
            stayer = &Extra("Stayer", {-3, 0, 4}, {"Idle", "Dance_Clap"});
            stayer->transform().SetEulerAngles({0, 90, 0});
            story = &engine.CreateObject("Stage").AddComponent<FatDancingStory>();
            story->animsToPlay = {
                {turner, "Dance_Sway", true}, {stayer, "Dance_Clap", false}, {{}, "Dance_Sway", true}};
        }
        engine.RunFrames(1);
    }
    rw::Animator* turner = nullptr;
    rw::Animator* stayer = nullptr;
    FatDancingStory* story = nullptr;
};

TEST_F(FatDancingStoryTest, TheExtrasDanceFromTheStartAndTheWinComesFourSecondsAfterTheStory) {
    EXPECT_EQ(turner->currentState(), "Dance_Sway");
    EXPECT_EQ(stayer->currentState(), "Dance_Clap");

    StartClock();
    story->DoStory();
    EXPECT_FALSE(camera->target);  // no longer following her
    EXPECT_EQ(PlayerState(), "Fat2");
    RunTo(1.05f);
    // The marked extra faces her, the other keeps his heading; the camera has turned.
    const rw::vec3 toHer = glm::normalize(player->transform().position() - turner->transform().position());
    EXPECT_GT(glm::dot(turner->transform().forward(), toHer), 0.999f);
    EXPECT_NEAR(stayer->transform().eulerAngles().y, 90, 1e-3f);
    const rw::vec3 e = camera->transform().eulerAngles();
    EXPECT_NEAR(rw::DeltaAngle(e.x, -3), 0, 0.01f);
    EXPECT_NEAR(e.y, 31, 0.01f);
    EXPECT_TRUE(winAt.empty());
    RunTo(10);
    ExpectOneWinAt(winAt, 4);
    EXPECT_EQ(turner->currentState(), "Dance_Sway");  // they dance on
}

}  // namespace
}  // namespace staged_test
