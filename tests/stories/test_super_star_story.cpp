// SuperStarStory: the camera takes her pose (there in 1 s, turning from 1.2 s), then turns 30 degrees round
// her; the boy takes the crown and it ends on her head.
#include <gtest/gtest.h>

#include "platform/engine/math.h"
#include "platform/render/bone_attachment.h"
#include "staged_story_fixture.h"
#include "stories/super_star_story.h"

namespace staged_test {
namespace {

// Sets up the pose she and the camera take, the boy with his hand point, the other girl and a
// loose crown, and wires them into the story. The crown's parent tells how far the story has come:
// first none of the two bones, then the boy's hand, then her head.
class SuperStarStoryTest : public StagedStoryTest {
protected:
    void SetUp() override {
        StagedStoryTest::SetUp();
        {
            // The batch closes with this scope, when the story has its references and before the
            // first frame runs.
            rw::AwakeBatch batch(engine);
            pose = &Point("PlayerRotation", {1, 0, 2});
            pose->transform().SetEulerAngles({0, 60, 0});
            boy = &Extra("Boy", {1.5f, 0, 3}, {"Idle", "Thin3_Idle", "GiveCrown"});
            hand = &Point("Hand", {0, 0, 0}, &boy->transform());
            // The hand point is tied to the boy's joint, so a crown parented to it is carried by
            // his animation.
            hand->AddComponent<rw::BoneAttachment>().joint = "hand.R";
            girl = &Extra("Girl", {-1, 0, 3}, {"Pose", "Sulk"});
            crown = &Point("Crown", {1.6f, 1.0f, 2.6f});
            story = &engine.CreateObject("Stage").AddComponent<SuperStarStory>();
            story->boy = boy;
            story->boyAnimName = "GiveCrown";
            story->anotherGirl = girl;
            story->anotherGirlAnimName = "Sulk";
            story->playerRotation = pose;
            story->boyhand = hand;
            story->crown = crown;
        }
        engine.RunFrames(1);
    }
    rw::SceneObject* pose = nullptr;
    rw::Animator* boy = nullptr;
    rw::SceneObject* hand = nullptr;
    rw::Animator* girl = nullptr;
    rw::SceneObject* crown = nullptr;
    SuperStarStory* story = nullptr;
};

TEST_F(SuperStarStoryTest, TheCameraTakesHerPoseAndTheCrownEndsOnHerHead) {
    // The story has already put him in his waiting pose; "GiveCrown" must not play before DoStory.
    EXPECT_EQ(boy->currentState(), "Thin3_Idle");
    StartClock();
    story->DoStory();
    // Checked before a frame has run: DoStory turns her and releases the camera at once, with no
    // tween.
    EXPECT_NEAR(player->transform().eulerAngles().y, 60, 1e-3f);
    EXPECT_FALSE(camera->target);
    RunTo(1.05f);
    // There before it turns.
    EXPECT_LT(glm::distance(camera->transform().position(), pose->transform().position()), 1e-4f);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 0, 1e-3f);
    RunTo(2.25f);
    // Turned to her pose; the 30 degree turn round her has just begun.
    EXPECT_GE(camera->transform().eulerAngles().y, 60 - 0.01f);
    // If the second turn starts at 2.2 s, a steady 30 degrees a second adds 1.5 by now; 66 leaves
    // room for an ease that starts faster.
    EXPECT_LT(camera->transform().eulerAngles().y, 66);
    EXPECT_EQ(PlayerState(), "Thin3");
    EXPECT_EQ(boy->currentState(), "GiveCrown");
    EXPECT_EQ(girl->currentState(), "Pose");
    RunTo(3.3f);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 90,
                0.01f);  // 30 more, in 1 s

    RunTo(4.75f);
    EXPECT_EQ(girl->currentState(), "Sulk");
    EXPECT_EQ(crown->transform().parent(), &hand->transform());
    EXPECT_TRUE(winAt.empty());

    RunTo(6.25f);
    EXPECT_EQ(crown->transform().parent(), &headBone->transform());
    const rw::vec3 local = crown->transform().localPosition();
    // The offset is in the head bone's space. These two parts come to about 0.0068, which is why
    // the distance checks below can ask for less than 0.01.
    EXPECT_NEAR(local.y, 0.00655f, 1e-6f);
    EXPECT_NEAR(local.z, -0.002f, 1e-6f);
    // Runs on past the expected 10.2 s so that a second win would be recorded too.
    RunTo(12);
    ExpectOneWinAt(winAt, 10.2f);
    // On her head, and it goes where she goes.
    EXPECT_LT(glm::distance(crown->transform().position(), headBone->transform().position()), 0.01f);
    player->transform().SetPosition({0, 0, 5});
    // A frame has to pass for the bone, and the crown under it, to take up her new place.
    engine.RunFrames(1);
    EXPECT_LT(glm::distance(crown->transform().position(), headBone->transform().position()), 0.01f);
}

}  // namespace
}  // namespace staged_test
