#pragma once
// A short straight road with one obstacle built from a level file's slot, the real player on it
// running, and a level context whose hubs count what opens.
#include <gtest/gtest.h>

#include <string>

#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "platform/engine/engine.h"
#include "player/player_controller.h"
#include "scenes/content_tables.h"
#include "scenes/level_file.h"
#include "scenes/obstacle_builder.h"
#include "scenes/prefabs/player_prefab.h"
#include "scenes/track_builder.h"
#include "support/world.h"

class CountingHubs : public rw::Component, public ILevelHubs {
public:
    int revive = 0, fail = 0, win = 0;
    void OpenWinHub() override { ++win; }
    void OpenFailHub() override { ++fail; }
    void OpenReviveHub() override { ++revive; }
};

// The follow flag as the obstacles switch it.
class FakeFollowers : public rw::Component, public IFollowerGroup {
public:
    bool follow = true;
    bool IsFollow() const override { return follow; }
    void PlayShake() override {}
    void PlayWalking() override {}
    void DisableFollow() override { follow = false; }
    void EnableFollow() override { follow = true; }
};

class ObstacleTest : public rw::test::WorldTest {
protected:
    // slot: the JSON of one obstacle slot, e.g. {"kind": "Hole", "z": 30, "length": 24}; the
    // revive point stands 6 past its room.
    void Build(const std::string& slot, float reviveZ, int weight) {
        ASSERT_EQ(LoadContentTables(RUNWAY_DATA_DIR), 0);  // the road's layer
        const std::string text = R"({"level": 4, "player": {"start": [0, 0, 0]},
            "road": {"sections": [{"length": 156}]}, "pickups": [],
            "obstacleSlots": [)" + slot + R"(], "revivePoints": [{"z": )" + std::to_string(reviveZ) + R"(}],
            "stopLine": {"z": 120}, "successLine": {"z": 130}})";
        std::string error;
        auto parsed = ParseLevel(text, "test.json", error);
        ASSERT_TRUE(parsed) << error;
        level = *parsed;
        helper = &engine.CreateObject("GameHelper").AddComponent<GameHelper>();
        hubs = &engine.CreateObject("Hubs").AddComponent<CountingHubs>();
        helper->hubs = hubs;
        followers = &engine.CreateObject("Followers").AddComponent<FakeFollowers>();
        helper->followerGroup = followers;
        track = BuildTrack(level);
        obstacles = BuildObstacles(level, track);
        player = &MakePlayer({});
        AddObstacleRunnerParts(*player);
        helper->player = player;
        helper->playerInfo = player;
        helper->flowPlayer = player;
        helper->revivePoint = track.startPoint;
        engine.RunFrames(1);
        player->EnableFallingEvent();
        player->GetPlayerInfo().weight = weight;
        player->SetPlayerState(PlayerState::Walking);
    }
    void Frames(int n) { engine.RunFrames(n); }
    // Runs until the condition holds, at most seconds of game time; whether it came.
    template <class F>
    bool RunUntil(F&& done, float seconds = 20) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine.RunFrames(1);
        }
        return done();
    }
    float Z() const { return player->transform().position().z; }
    int Weight() const { return player->GetPlayerInfo().weight; }
    void Eat(int calo) { player->DoEat(Food{.type = FoodType::FastFood, .energy = 0, .calo = calo}); }
    // The revive, as the flow does it after the advert: at the level's revive point, then the tap.
    void Revive() {
        ASSERT_TRUE(helper->revivePoint);
        player->ReviveAt(helper->revivePoint->transform().position());
        if (player->GetPlayerInfo().weight < 0) player->GetPlayerInfo().weight = 0;
        Frames(2);
        player->SetPlayerState(PlayerState::Walking);
    }

    LevelData level;
    GameHelper* helper = nullptr;
    CountingHubs* hubs = nullptr;
    FakeFollowers* followers = nullptr;
    TrackBuild track;
    ObstacleBuild obstacles;
    PlayerController* player = nullptr;
};
