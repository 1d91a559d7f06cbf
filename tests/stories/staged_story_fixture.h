#pragma once
// A small level for the staged stories: the player of the player's tests with every story animation and her
// two special bones, the level camera, and extras with controllers of their own. Time runs from the moment a
// story starts (Clock), so checks read as the story's timeline.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/scene_object.h"
#include "platform/render/bone_attachment.h"
#include "player/camera_follow.h"
#include "player/player_fixture.h"

namespace staged_test {

class StagedStoryTest : public player_test::PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakeTestPlayer({0, 0, 0});
        // At the end of the track, as the stories find her: the end line holds her, scripts move her.
        player->SetPlayerState(PlayerState::Endline);
        movement->isJumping = true;
        movement->isMoving = false;
        movement->isEnableControlling = false;
        // Every state a story asks of her.
        auto controller = std::make_shared<rw::AnimatorController>();
        const std::pair<AnimState, const char*> states[] = {
            {AnimState::Idle, "Idle"},           {AnimState::RunExpandHands, "RunExpandHands"},
            {AnimState::Fat2, "Fat2"},           {AnimState::Fat3, "Fat3"},
            {AnimState::Thin2, "Thin2"},         {AnimState::Thin3, "Thin3"},
            {AnimState::Suffering, "Suffering"}, {AnimState::PoorLover, "PoorLover"},
        };
        animation->anims.clear();
        for (const auto& [state, name] : states) {
            controller->AddState({.name = name});
            animation->anims.push_back({state, name});
        }
        animator->SetController(controller);
        // Special bones: 0 a bat in her right hand (hidden), 1 her head.
        rw::SceneObject& body = animator->sceneObject();
        rw::SceneObject& bat = engine.CreateObject("Bat", &body.transform());
        bat.AddComponent<rw::BoneAttachment>().joint = "hand.R";
        bat.SetActive(false);
        rw::SceneObject& head = engine.CreateObject("Head", &body.transform());
        head.AddComponent<rw::BoneAttachment>().joint = "headTop";
        animation->specialBones = {&bat, &head};
        handBat = &bat;
        headBone = &head;

        {
            rw::AwakeBatch batch(engine);
            rw::SceneObject& rig = engine.CreateObject("CameraRig");
            camera = &rig.AddComponent<CameraFollow>();
            helper->cameraFollow = camera;
            helper->levelCamera = camera;
        }
        hubs->onResult = [this] { winAt.push_back(Now()); };
        engine.RunFrames(1);
    }

    // An extra whose controller has these states (the first plays first).
    rw::Animator& Extra(const char* name, rw::vec3 at, std::initializer_list<const char*> states) {
        auto controller = std::make_shared<rw::AnimatorController>();
        controller->name = name;
        for (const char* s : states) controller->AddState({.name = s, .length = 1});
        rw::SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        auto& a = o.AddComponent<rw::Animator>();
        a.SetController(controller);
        // A body for bones of his to follow.
        engine.CreateObject("Body", &o.transform()).AddComponent<rw::SkinnedMeshRenderer>().model = rw::Models::kMan;
        return a;
    }

    rw::SceneObject& Point(const char* name, rw::vec3 at, rw::Transform* parent = nullptr) {
        rw::SceneObject& o = engine.CreateObject(name, parent);
        o.transform().SetPosition(at);
        return o;
    }

    // The story's clock: seconds since Start().
    void StartClock() { startedAt = engine.time().time; }
    float Now() const { return engine.time().time - startedAt; }
    // Runs frames until the story's clock reads at least t.
    void RunTo(float t) {
        while (Now() < t - 1e-4f) engine.RunFrames(1);
    }
    // She plays the state of that name now.
    std::string PlayerState() const { return animator->currentState(); }

    CameraFollow* camera = nullptr;
    rw::SceneObject* handBat = nullptr;
    rw::SceneObject* headBone = nullptr;
    float startedAt = 0;
    std::vector<float> winAt;  // story clock readings at which the win hub opened
};

// The win sequence starts once, `delay` after the win call: with no keys and no reward panel, the win hub
// opens at that moment (within a frame or two of frame steps).
inline void ExpectOneWinAt(const std::vector<float>& winAt, float seconds) {
    ASSERT_EQ(winAt.size(), 1u);
    EXPECT_GE(winAt[0], seconds - 1e-3f);
    EXPECT_LE(winAt[0], seconds + 0.05f);
}

}  // namespace staged_test
