// LoverBetrayStory: set-up shows the stage with the pair standing together; the story runs her to her
// destination, takes the camera to the pair and back, and the win sequence begins at 5.5 s while the pair is
// still walking away (4 s to 11 s).
#include <gtest/gtest.h>

#include "platform/engine/math.h"
#include "staged_story_fixture.h"
#include "stories/lover_betray_story.h"

namespace staged_test {
namespace {

// Compares two positions within a thousandth of a unit; the text names the moment that failed,
// since several checks share this helper.
void ExpectAt(rw::vec3 a, rw::vec3 b, const char* what) { EXPECT_LT(glm::distance(a, b), 1e-3f) << what; }

// Builds a small stage along the z axis: her destination at 3, the pair at 6 and the point they
// leave for at 20. Lover and Girl are children of Pair, so moving that one transform carries both.
// The story component sits on an object of its own and not under Stage, which starts hidden and
// has to be shown by the story.
class LoverBetrayStoryTest : public StagedStoryTest {
protected:
    void SetUp() override {
        StagedStoryTest::SetUp();
        {
            rw::AwakeBatch batch(engine);
            stage = &Point("Stage", {0, 0, 0});
            pair = &Point("Pair", {0, 0, 6}, &stage->transform());
            lover = &Extra("Lover", {-0.3f, 0, 6}, {"Idle", "StandWithLover", "WalkingWithLover"});
            girl = &Extra("Girl", {0.3f, 0, 6}, {"Idle", "StandWithLover", "WalkingWithLover"});
            lover->transform().SetParent(&pair->transform(), true);
            girl->transform().SetParent(&pair->transform(), true);
            destination = &Point("Destination", {0, 0, 3}, &stage->transform());
            away = &Point("Away", {0, 0, 20}, &stage->transform());
            stage->SetActive(false);
            story = &engine.CreateObject("Story").AddComponent<LoverBetrayStory>();
            story->storyObject = stage;
            story->playerDestination = destination;
            story->lover = lover;
            story->theOtherGirl = girl;
            story->loverAndOtherTransform = pair;
            story->finalPos_loverAndOther = away;
            camera->transform().SetPosition({0, 1, -2});
        }
        engine.RunFrames(1);
    }
    rw::SceneObject* stage = nullptr;
    rw::SceneObject* pair = nullptr;
    rw::Animator* lover = nullptr;
    rw::Animator* girl = nullptr;
    rw::SceneObject* destination = nullptr;
    rw::SceneObject* away = nullptr;
    LoverBetrayStory* story = nullptr;
};

TEST_F(LoverBetrayStoryTest, SetUpShowsThePairStandingTogether) {
    story->SetupStory();
    EXPECT_TRUE(stage->activeSelf());
    EXPECT_EQ(lover->currentState(), "StandWithLover");
    EXPECT_EQ(girl->currentState(), "StandWithLover");
}

// Walks through the story's timeline, with most checks 0.05 s after a step is due so that frame
// rounding cannot matter. SetupStory is not called here, so DoStory must show the stage by itself.
TEST_F(LoverBetrayStoryTest, TheWinBeginsAtFiveAndAHalfSecondsWhileThePairWalksAway) {
    // P = 0, L = (0, 0, 6), D = (0, 0, 3); C is where the camera is when the story starts.
    const rw::vec3 C = camera->transform().position();
    StartClock();
    story->DoStory();
    EXPECT_TRUE(stage->activeSelf());
    EXPECT_EQ(PlayerState(), "RunExpandHands");
    EXPECT_EQ(lover->currentState(), "WalkingWithLover");
    EXPECT_EQ(girl->currentState(), "WalkingWithLover");

    RunTo(1.05f);
    ExpectAt(player->transform().position(), destination->transform().position(), "she has arrived");
    EXPECT_EQ(PlayerState(), "Idle");
    RunTo(2.05f);
    // The camera keeps its offset from its subject: moving from her at P to the pair at L shifts
    // it by L - P = (0, 0, 6). On the way back she stands at D, so the shift from C is then (0, 0,
    // 3).
    ExpectAt(camera->transform().position(), C + rw::vec3(0, 0, 6), "the camera frames the pair as it framed her");
    RunTo(3.05f);
    EXPECT_EQ(PlayerState(), "Suffering");
    RunTo(3.95f);
    // Checked just before 4 s, so a walk that began early would show.
    EXPECT_NEAR(pair->transform().position().z, 6, 1e-4f);  // they set off at 4 s
    RunTo(4.05f);
    ExpectAt(camera->transform().position(), C + rw::vec3(0, 0, 3), "the camera is back on her");

    RunTo(5.55f);
    ExpectOneWinAt(winAt, 5.5f);
    const float z = pair->transform().position().z;
    // At an even pace the pair would be near 6 + 14 * 1.55 / 7 = 9.1. The bounds are wide so that
    // they hold without fixing how the walk is eased.
    EXPECT_GT(z, 6.1f);
    EXPECT_LT(z, 20);  // still walking
    RunTo(11.05f);
    ExpectAt(pair->transform().position(), away->transform().position(), "the pair has gone");
    // The end of the walk must not call a second win.
    EXPECT_EQ(winAt.size(), 1u);
}

}  // namespace
}  // namespace staged_test
