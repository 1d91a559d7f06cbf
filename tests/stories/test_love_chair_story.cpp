// LoveChairStory: it cannot be set up; she turns to the stage and sits, the curtain opens while its shadow
// fades from 7.5 s to 8.5 s, the bat is in her hand from 5 s and flies at 12 s, and the win comes at 18 s.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/bone_attachment.h"
#include "staged_story_fixture.h"
#include "stories/love_chair_story.h"
#include "stories/story_staging.h"

namespace staged_test {
namespace {

class LoveChairStoryTest : public StagedStoryTest {
protected:
    void SetUp() override {
        StagedStoryTest::SetUp();
        {
            rw::AwakeBatch batch(engine);
            boy = &Extra("Boy", {-0.7f, 0, 0}, {"Wait", "Thin2"});
            rw::SceneObject& c = Point("Curtain", {0, 0, -4});
            curtain = &c.AddComponent<rw::SkinnedMeshRenderer>();
            curtain->model = rw::Models::kCurtain;
            rw::SceneObject& s = Point("Shadow", {0, 1, -3.9f});
            shadow = &s.AddComponent<rw::MeshRenderer>();
            shadow->material.color = {0.2f, 0.05f, 0.2f, 0.75f};
            bat = &Point("BatOnTheBench", {0.5f, 0.5f, 0});
            lookAt = &Point("LookAt", {0, 3, -4});  // behind her, raised
            story = &engine.CreateObject("Stage").AddComponent<LoveChairStory>();
            story->curtain = curtain;
            story->shadowOnCurtain = shadow;
            story->baseballBat = bat;
            story->boy = boy;
            story->playerLookAt = lookAt;
        }
        engine.RunFrames(1);
    }
    rw::Animator* boy = nullptr;
    rw::SkinnedMeshRenderer* curtain = nullptr;
    rw::MeshRenderer* shadow = nullptr;
    rw::SceneObject* bat = nullptr;
    rw::SceneObject* lookAt = nullptr;
    LoveChairStory* story = nullptr;
};

TEST_F(LoveChairStoryTest, SetUpIsNotSupported) {
    EXPECT_THROW(story->SetupStory(), std::logic_error);
    struct Row {
        const char* name;
        bool setup;
    };
    const Row rows[] = {{"LoveChairStory", false}, {"FatDancingStory", true},  {"SwimmingPoolStory", true},
                        {"SuperStarStory", true},  {"LoverBetrayStory", true}, {"PoorLoverStory", true},
                        {"FatBeautyStory", true}};
    for (const Row& r : rows) EXPECT_EQ(staging::StorySupportsSetup(r.name), r.setup) << r.name;
}

TEST_F(LoveChairStoryTest, TheCurtainOpensBeforeTheBatIsThrownAndTheWinComesAtTheEnd) {
    StartClock();
    story->DoStory();
    RunTo(0.55f);
    // Turned round to the stage, upright although the point is raised.
    const rw::vec3 f = player->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_LT(f.z, -0.9999f);
    EXPECT_EQ(story->baseballBatInPlayerHand.Get(), handBat);

    RunTo(1.05f);
    EXPECT_EQ(PlayerState(), "Thin2");
    EXPECT_EQ(boy->currentState(), "Thin2");

    RunTo(5.05f);
    EXPECT_FALSE(bat->activeSelf());
    EXPECT_TRUE(handBat->activeSelf());

    struct Moment {
        float t;
        float open;         // curtain blend shape 0
        float shadowAlpha;  // the default ease (out quad) fades it
    };
    const Moment moments[] = {{7.45f, 0, 0.75f}, {8.0f, 50, 0.1875f}, {8.55f, 100, 0}};
    for (const Moment& m : moments) {
        RunTo(m.t);
        EXPECT_NEAR(curtain->GetBlendShapeWeight(0), m.open, 2.5f) << "at " << m.t;
        EXPECT_NEAR(shadow->material.color.a, m.shadowAlpha, 0.03f) << "at " << m.t;
    }
    EXPECT_EQ(shadow->material.color, rw::vec4(1, 1, 1, 0));  // faded to clear white
    EXPECT_EQ(handBat->GetComponent<rw::Rigidbody>(), nullptr);

    RunTo(11.95f);
    const rw::vec3 inHand = handBat->transform().position();
    EXPECT_EQ(handBat->GetComponent<rw::Rigidbody>(), nullptr);
    RunTo(12.5f);
    // Thrown: out of her hand, flying off along -z under physics.
    auto* body = handBat->GetComponent<rw::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass, 1);
    EXPECT_EQ(handBat->transform().parent(), nullptr);
    EXPECT_LT(handBat->transform().position().z, inHand.z - 5);
    EXPECT_NEAR(body->velocity.z, -20,
                0.5f);  // 1000 N on 1 kg for one 0.02 s step
    EXPECT_TRUE(winAt.empty());

    RunTo(20);
    ExpectOneWinAt(winAt, 18);
}

}  // namespace
}  // namespace staged_test
