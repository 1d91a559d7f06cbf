#pragma once
// A small end of a level for the end line's and the stories' tests: the player of the player
// tests able to play every animation state, ten rank marks above the stop line, the two boards,
// the arc jump's landing point, and a template of bare men (no meshes).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "followers/follower_animation.h"
#include "followers/follower_line.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/prefab.h"
#include "player/camera_follow.h"
#include "player/player_fixture.h"

namespace end_line_test {

inline const std::vector<std::pair<AnimState, const char*>>& PlayerStates() {
    static const std::vector<std::pair<AnimState, const char*>> states = {
        {AnimState::Idle, "Idle"},           {AnimState::RunExpandHands, "RunExpandHands"},
        {AnimState::Sad, "Sad"},             {AnimState::Jump, "Jump"},
        {AnimState::StandTop, "StandTop"},   {AnimState::ButtShaking, "ButtShaking"},
        {AnimState::KickBoyFriend, "KickBoyFriend"}, {AnimState::Dancing, "Dancing"},
        {AnimState::Walking, "Walking"},
    };
    return states;
}

inline std::shared_ptr<rw::AnimatorController> ManController() {
    auto controller = std::make_shared<rw::AnimatorController>();
    for (const char* state : {"Walking", "Kneel", "Shake", "Support", "IsKickedByTheGirl"}) {
        controller->AddState({.name = state, .length = 1});
    }
    return controller;
}

// A bare man who plays every state of the men.
inline FollowerAnimation& MakeMan(rw::Engine& engine, const std::string& name, rw::Transform* parent = nullptr) {
    static const std::shared_ptr<rw::AnimatorController> controller = ManController();
    rw::AwakeBatch batch(engine);
    rw::SceneObject& man = engine.CreateObject(name, parent);
    man.AddComponent<rw::Animator>().SetController(controller);
    auto& animation = man.AddComponent<FollowerAnimation>();
    animation.anims = {{FollowAnimState::Walking, "Walking"},
                       {FollowAnimState::Kneel, "Kneel"},
                       {FollowAnimState::Shake, "Shake"},
                       {FollowAnimState::Support, "Support"},
                       {FollowAnimState::IsKickedByTheGirl, "IsKickedByTheGirl"}};
    return animation;
}

inline void ExpectNearVec(rw::vec3 a, rw::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline std::string StateOf(const FollowerAnimation& man) { return man.animator()->currentState(); }

// The beauty that gives each end-line score x (index x).
inline constexpr int kBeautyOfScore[] = {-1, 0, 4, 7, 10, 14, 18, 20, 24, 28, 30};

class EndLineTest : public player_test::PlayerTest {
protected:
    static constexpr rw::vec3 kStop{0, 0, 100};  // where she stands at the stop line

    void SetUp() override {
        PlayerTest::SetUp();
        MakeTestPlayer(kStop);
        movement->IsJumping(true);  // stays where the test puts her
        auto controller = std::make_shared<rw::AnimatorController>();
        animation->anims.clear();
        for (const auto& [state, name] : PlayerStates()) {
            controller->AddState({.name = name, .length = 1});
            animation->anims.push_back({state, name});
        }
        animator->SetController(controller);
        player->State(PlayerState::Endline);
        {
            rw::AwakeBatch batch(engine);
            rw::SceneObject& rig = engine.CreateObject("CameraRig");
            rig.transform().SetPosition(kStop + rw::vec3(0, 8, -12));
            camera = &rig.AddComponent<CameraFollow>();
            camera->target = &player->sceneObject();
            helper->cameraFollow = camera;
            helper->levelCamera = camera;
        }
        engine.RunFrames(1);  // her first frame is behind her, as at a real stop line
    }

    rw::SceneObject& Point(const std::string& name, rw::vec3 at, rw::Transform* parent = nullptr) {
        rw::SceneObject& o = engine.CreateObject(name, parent);
        o.transform().SetPosition(at);
        return o;
    }

    // The end line with `marks` rank marks, 12 apart in height, beside the tower.
    FollowerLine& MakeLine(int marks = 10) {
        rw::AwakeBatch batch(engine);
        rw::SceneObject& root = engine.CreateObject("EndLine");
        line = &root.AddComponent<FollowerLine>();
        tower = &Point("Tower", kStop, &root.transform());
        line->parent = tower;
        line->manTemplate = rw::Prefab("TowerMan", [this](rw::Transform* parent) -> rw::SceneObject& {
            return MakeMan(engine, "TowerMan", parent).sceneObject();
        });
        for (int i = 0; i < marks; ++i) {
            line->rankTrans.emplace_back(&Point("Rank" + std::to_string(i), kStop + rw::vec3(0, 12.0f * i, 30 + 4.0f * i)));
        }
        line->finalPosition = &Point("Final", kStop + rw::vec3(0, 0, 40));
        line->loseEndScreen = &Point("LoseBoard", kStop + rw::vec3(6, -20, 30));
        line->winEndScreen = &Point("WinBoard", kStop + rw::vec3(-6, 0, 30));
        return *line;
    }

    rw::vec3 MarkPosition(int i) const { return line->rankTrans[static_cast<size_t>(i)]->transform().position(); }
    rw::vec3 Her() const { return player->transform().position(); }
    std::string HerState() const { return animator->currentState(); }

    // Runs frame by frame until done() holds; the game seconds it took, or -1 after `limit`.
    float SecondsUntil(const std::function<bool()>& done, float limit = 60) {
        const float frame = engine.headlessFrameTime();
        for (int frames = 0; frames * frame <= limit; ++frames) {
            if (done()) return static_cast<float>(frames) * frame;
            engine.RunFrames(1);
        }
        return -1;
    }

    CameraFollow* camera = nullptr;
    FollowerLine* line = nullptr;
    rw::SceneObject* tower = nullptr;
};

}  // namespace end_line_test
