// PoorLoverStory: set-up shows his corner; she runs to him in 0.5 s after a 0.05 s beat, turns him down, and
// he walks off 1.55 s later while the camera turns; the win comes 5 s after.
#include <gtest/gtest.h>

#include "platform/engine/math.h"
#include "staged_story_fixture.h"
#include "stories/poor_lover_story.h"

namespace staged_test {
namespace {

// Sets out a corner along the z axis, with her place at 2, the lover at 3 and his exit at 9. He is
// a child of Stage, which starts hidden, so he appears when the story shows it. The story's
// references are filled in before the first frame runs.
class PoorLoverStoryTest : public StagedStoryTest {
protected:
    void SetUp() override {
        StagedStoryTest::SetUp();
        {
            rw::AwakeBatch batch(engine);
            stage = &Point("Stage", {0, 0, 0});
            lover = &Extra("Lover", {0, 0, 3}, {"Idle", "Boy_PoorIdle", "PoorLover"});
            lover->transform().SetParent(&stage->transform(), true);
            girlPosition = &Point("GirlPosition", {0, 0, 2}, &stage->transform());
            boyFinal = &Point("BoyFinal", {0, 0, 9}, &stage->transform());
            stage->SetActive(false);
            story = &engine.CreateObject("Story").AddComponent<PoorLoverStory>();
            story->storyObject = stage;
            story->girlPosition = girlPosition;
            story->loverAnimation = lover;
            story->boyFinalPos = boyFinal;
        }
        engine.RunFrames(1);
    }
    rw::SceneObject* stage = nullptr;
    rw::Animator* lover = nullptr;
    rw::SceneObject* girlPosition = nullptr;
    rw::SceneObject* boyFinal = nullptr;
    PoorLoverStory* story = nullptr;
};

TEST_F(PoorLoverStoryTest, SetUpShowsHimWaiting) {
    story->SetupStory();
    EXPECT_TRUE(stage->activeSelf());
    EXPECT_EQ(lover->currentState(), "Boy_PoorIdle");
}

// Times follow from one another: the 0.05 s beat and the 0.5 s run bring her to him at 0.55 s, he
// sets off 1.55 s later at 2.10 s, and the win comes 5 s after the meeting at 5.55 s.
TEST_F(PoorLoverStoryTest, SheTurnsHimDownAndHeWalksOff) {
    story->SetupStory();
    // Takes him out of the waiting pose that set-up gave him; without this the next check would
    // pass even if DoStory never played it.
    lover->Play("Idle");
    StartClock();
    story->DoStory();
    EXPECT_EQ(lover->currentState(),
              "Boy_PoorIdle");  // played again as the story starts
    EXPECT_EQ(PlayerState(), "Idle");
    // Still inside the 0.05 s beat, so she must not be running yet.
    RunTo(0.02f);
    EXPECT_EQ(PlayerState(), "Idle");
    RunTo(0.1f);
    EXPECT_EQ(PlayerState(), "RunExpandHands");
    RunTo(0.6f);
    EXPECT_LT(glm::distance(player->transform().position(), girlPosition->transform().position()), 1e-3f);
    EXPECT_EQ(PlayerState(), "PoorLover");
    EXPECT_EQ(lover->currentState(), "PoorLover");

    RunTo(2.05f);
    // At 2.05 s he is 0.05 s short of leaving and has not moved from z = 3, while the camera has
    // already reached its yaw of 30.
    EXPECT_NEAR(lover->transform().position().z, 3, 1e-3f);  // he waits 1.55 s
    EXPECT_NEAR(camera->transform().eulerAngles().y, 30, 0.01f);
    RunTo(5.15f);
    EXPECT_LT(glm::distance(lover->transform().position(), boyFinal->transform().position()), 1e-3f);
    // Runs well past the expected 5.55 s so that a late or repeated win would be recorded too.
    RunTo(7);
    ExpectOneWinAt(winAt, 5.55f);
}

}  // namespace
}  // namespace staged_test
