#pragma once
// A small level for the followers' tests: a level context, a player standing on a road box of
// the road layer, and a group of bare men (no meshes) under a FollowerController.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_helper.h"
#include "followers/follower.h"
#include "followers/follower_animation.h"
#include "followers/follower_controller.h"
#include "followers/follower_movement.h"
#include "followers/follower_skin.h"
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "support/world.h"

namespace followers_test {

inline constexpr int kRoadLayer = 8;

class FollowerTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::AwakeBatch batch(engine);
        helper = &engine.CreateObject("Level").AddComponent<GameHelper>();
    }

    // A solid box on the road layer, its top at y = 0.
    rw::SceneObject& Road(rw::vec3 center, rw::vec3 size) {
        rw::SceneObject& road = engine.CreateObject("Road");
        road.SetLayer(kRoadLayer);
        road.transform().SetPosition(center);
        road.AddComponent<rw::BoxCollider>().SetSize(size);
        return road;
    }

    PlayerController& MakePlayer(rw::vec3 at = {0, 0, 0}, int beauty = 0) {
        rw::AwakeBatch batch(engine);
        rw::SceneObject& root = engine.CreateObject("Player");
        root.transform().SetPosition(at);
        auto& rb = root.AddComponent<rw::Rigidbody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        movement = &root.AddComponent<PlayerMovement>();
        movement->roadLayer = rw::LayerMask::Layer(kRoadLayer);
        movement->IsJumping(true);  // stays where the test puts her
        player = &root.AddComponent<PlayerController>();
        player->movement = movement;
        player->info.beauty = beauty;
        helper->player = player;
        helper->playerInfo = player;
        helper->flowPlayer = player;
        return *player;
    }

    // A drag while she stands on a road: her movement takes its half width and centre.
    void DragOnRoad() {
        const rw::vec3 p = player->transform().position();
        movement->OnDragOutput(p, {540, 960, 0});
    }

    // count bare men at the given places (default: in a row at z = 0), in joining order.
    FollowerController& MakeGroup(int count, std::vector<rw::vec3> places = {}) {
        rw::AwakeBatch batch(engine);
        auto controller = std::make_shared<rw::AnimatorController>();
        controller->name = "Follower";
        for (const char* state : {"Walking", "Kneel", "Shake", "Support", "IsKickedByTheGirl"}) {
            controller->AddState({.name = state, .length = 1});
        }
        group = &engine.CreateObject("Followers").AddComponent<FollowerController>();
        for (int i = 0; i < count; ++i) {
            rw::SceneObject& man = engine.CreateObject("Man" + std::to_string(i));
            const size_t at = static_cast<size_t>(i);
            man.transform().SetPosition(at < places.size() ? places[at] : rw::vec3{static_cast<float>(i % 5), 0, 0});
            man.AddComponent<rw::Animator>().SetController(controller);
            auto& animation = man.AddComponent<FollowerAnimation>();
            animation.anims = {{FollowAnimState::Walking, "Walking"},
                               {FollowAnimState::Shake, "Shake"},
                               {FollowAnimState::Support, "Support"}};
            auto& move = man.AddComponent<FollowerMovement>();
            auto& skin = man.AddComponent<FollowerSkin>();
            auto& follower = man.AddComponent<Follower>();
            follower.followerMovement = &move;
            group->followers.push_back(&follower);
            group->followerSkins.push_back(&skin);
            group->followerAnimations.push_back(&animation);
        }
        helper->follower = group;
        helper->followerGroup = group;
        return *group;
    }

    Follower& Man(int i) const { return *group->followers[static_cast<size_t>(i)].Get(); }
    rw::Animator& AnimatorOf(int i) const { return *Man(i).GetComponent<rw::Animator>(); }

    // The indices of the men now following.
    std::vector<int> Following() const {
        std::vector<int> out;
        for (size_t i = 0; i < group->followers.size(); ++i) {
            if (group->followers[i]->isMoving) out.push_back(static_cast<int>(i));
        }
        return out;
    }

    GameHelper* helper = nullptr;
    PlayerController* player = nullptr;
    PlayerMovement* movement = nullptr;
    FollowerController* group = nullptr;
};

inline std::vector<int> Indices(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) out.push_back(i);
    return out;
}

}  // namespace followers_test
