#pragma once
// A small level scene built from a level text as the game builds one (track, player, HUD, the
// obstacles of its slots), played frame by frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/game_helper.h"
#include "flow/game_controller.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "player/player_controller.h"
#include "scenes/content_tables.h"
#include "scenes/level_file.h"
#include "scenes/level_scene.h"
#include "support/world.h"

class ObstacleLevelTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        LoadContentTables(RUNWAY_DATA_DIR);
        rw::LoadAnimationContent(RUNWAY_DATA_DIR);
    }

    // A straight road of 300 with the slots given (JSON objects, comma separated) and a revive
    // point at each z of revives.
    static std::string Level(const std::string& slots, const std::string& revives) {
        return R"({"level": 9, "player": {"start": [0, 0, 0]}, "road": {"sections": [{"length": 312}]},
                   "deadZone": {"y": -10}, "pickups": [], "obstacleSlots": [)" +
               slots + R"(], "revivePoints": [)" + revives + R"(],
                   "stopLine": {"z": 280}, "successLine": {"z": 290}})";
    }

    void Build(const std::string& text) {
        std::string error;
        auto data = ParseLevel(text, "obstacles.json", error);
        ASSERT_TRUE(data) << error;
        level = *data;
        BuildLevelScene(level.level, PreparedLevel{std::make_shared<const LevelData>(level), ""});
        engine.RunFrames(1);
        helper = GameHelper::Instance();
        ASSERT_NE(helper, nullptr);
        player = helper->Player();
        ASSERT_NE(player, nullptr);
    }

    // Tap to play, with her weight set.
    void Play(int weight = 25) {
        player->GetPlayerInfo().weight = weight;
        player->SetPlayerState(PlayerState::Walking);
        player->EnableFallingEvent();
    }

    // Frames until done() or the game seconds run out; whether done() held.
    bool Until(const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames && !done(); ++i) engine.RunFrames(1);
        return done();
    }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60)); }

    rw::vec3 Her() const { return player->transform().position(); }

    // The revive the revive hub's advert pays for, then tap to play.
    void ReviveAndPlay() {
        GameController* flow = nullptr;
        for (const auto& o : engine.objects()) {
            if (auto* g = o->GetComponent<GameController>()) flow = g;
        }
        ASSERT_NE(flow, nullptr);
        flow->Revive();
        engine.RunFrames(2);
        flow->OnTapToPlay();
    }

    LevelData level;
    GameHelper* helper = nullptr;
    PlayerController* player = nullptr;
};
