/*
 * Stands in for the player behind the two interfaces that the flow and the hubs use. Requests are
 * recorded for the tests, while state, beauty and position really change, because they are read
 * back later. Join must run before the flow reaches for the player, as it fills both player slots
 * of the helper.
 */
#pragma once
// A stand-in player for the level flow's tests: records what the flow and the hubs ask of her.
#include <string>
#include <vector>

#include "core/game_helper.h"
#include "core/player_types.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

class StubRunner : public rw::Component, public ILevelFlowPlayer, public IPlayerInfo {
public:
    PlayerInfo info;
    PlayerState state = PlayerState::Idle;
    std::vector<std::string> calls;
    std::vector<rw::vec3> revivedAt;
    std::vector<std::pair<float, bool>> failPopups;

    PlayerInfo& Info() override { return info; }
    PlayerState State() const override { return state; }
    void SetPlayerState(PlayerState s) override { state = s; }
    void EnableFallingEvent() override { calls.push_back("EnableFallingEvent"); }
    rw::Routine UpgradeLevelBeauty(int beauty) override {
        calls.push_back("UpgradeLevelBeauty " + std::to_string(beauty));
        // Beauty changes only after this half second, so tests must wait before reading it.
        co_await rw::WaitForSeconds(0.5f);
        // Capped at 39: 37 plus 5 gives 39, not 42.
        info.beauty = std::min(39, info.beauty + beauty);
    }
    void ReviveAt(rw::vec3 position) override {
        revivedAt.push_back(position);
        transform().SetPosition(position);
        // Idle, so the run goes on only after a new tap.
        state = PlayerState::Idle;
    }
    void TurnOffIsJumping() override { calls.push_back("TurnOffIsJumping"); }
    void ShowFailPopup(float delay, bool isDead) override { failPopups.emplace_back(delay, isDead); }

    // Hooks her into the level context.
    void Join(GameHelper& helper) {
        helper.flowPlayer = this;
        helper.playerInfo = this;
    }
};
