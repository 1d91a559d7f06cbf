// Real levels drawn in play: a level scene built from its file, the run started through the flow
// as a tap does, frames taken along the run. With RUNWAY_WRITE_DOCS set the README's pictures go
// to docs/; RUNWAY_SHOTS_DIR=/tmp keeps the rest for a look.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_helper.h"
#include "core/level_game.h"
#include "flow/game_controller.h"
#include "flow/tutorial_panel.h"
#include "flow/ui_controller.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_preset.h"
#include "platform/render/text_style.h"
#include "player/player_controller.h"
#include "scenes/prefabs/player_prefab.h"
#include "player/player_skin.h"
#include "player/player_animation.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/camera.h"
#include "player/camera_follow.h"
#include "scenes/content_tables.h"
#include "scenes/level_scene.h"
#include "support/temp_dir.h"
#include "scenes/pictures/picture_test.h"
#include "support/world.h"

namespace rw {
namespace {

class LevelPictures : public test::PictureTest {
protected:
    // Play and the tap, as a player presses them.
    void Run() {
        if (UIController* ui = UIController::Instance(); ui && ui->tutorialGuide && ui->tutorialGuide->sceneObject().activeSelf()) {
            ui->tutorialGuide->Close();
            engine.RunSeconds(0.5f);
        }
        GameController::Instance()->OnPlayBtnClick();
        engine.RunSeconds(0.6f);
        GameController::Instance()->OnTapToPlay();
    }
    // Seconds of running before the HUD picture: RUNWAY_HUD_AT to try others.
    static float HudAt() {
        const char* at = std::getenv("RUNWAY_HUD_AT");
        return at && *at ? std::stof(at) : 7.0f;
    }
};

TEST_F(LevelPictures, AlongTheRunOfLevels) {
    RW_BACKEND_OR_SKIP(backend);
    const char* levelEnv = std::getenv("RUNWAY_SHOT_LEVEL");
    const int level = levelEnv && *levelEnv ? std::atoi(levelEnv) : 1;
    BuildLevel(level);
    const std::string prefix = "level" + std::to_string(level) + "_";
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path((prefix + "start.png").c_str(), false)).width, 1080);
    Run();
    // Seconds after the tap to take a frame at: RUNWAY_SHOT_AT="16,18.5".
    std::vector<float> times = {1.5f, 4.0f};
    if (const char* at = std::getenv("RUNWAY_SHOT_AT"); at && *at) {
        times.clear();
        std::stringstream list(at);
        for (std::string item; std::getline(list, item, ',');) times.push_back(std::stof(item));
    }
    float now = 0;
    for (float t : times) {
        engine.RunSeconds(t - now);
        now = t;
        const std::string name = prefix + std::to_string(static_cast<int>(t * 10)) + ".png";
        if (const PlayerController* p = GameHelper::Instance()->Player()) {
            const vec3 at = p->transform().position();
            std::printf("level %d at %.1f s: state %d at (%.2f, %.2f, %.2f), weight %d, beauty %d\n", level, t,
                        static_cast<int>(p->State()), at.x, at.y, at.z, p->info.weight, p->info.beauty);
        }
        EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path(name.c_str(), false)).width, 1080);
    }
}

// The README's pictures, each from a real level: the start screen, the run with the HUD and the
// revive hub after a fall; the tutorial at the first start; a heavy and a thin runner on the track.
TEST_F(LevelPictures, StartScreenRunAndReviveHub) {
    RW_BACKEND_OR_SKIP(backend);
    BuildLevel(2);
    engine.RunSeconds(1.2f);  // the logo and the buttons are in
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("start_screen.png", true)).width, 1080);

    Run();
    engine.RunSeconds(HudAt());
    PlayerController* player = GameHelper::Instance()->Player();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->State(), PlayerState::Walking);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("hud.png", true)).width, 1080);

    // What a fall into the water ends in.
    player->SetPlayerState(PlayerState::Dead);
    GameHelper::Instance()->ShowReviveHub();
    engine.RunSeconds(4.5f);  // the no-thanks has come in
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("revive_hub.png", true)).width, 1080);
}

TEST_F(LevelPictures, TutorialAtTheFirstStart) {
    RW_BACKEND_OR_SKIP(backend);
    BuildLevel(1);
    engine.RunSeconds(1.2f);
    ASSERT_TRUE(UIController::Instance()->tutorialGuide->sceneObject().activeSelf());
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("tutorial.png", true)).width, 1080);
}

// A runner of this weight in the outfit of this rank, held in her run pose where she stands.
void Pose(PlayerController& p, int weight, int beauty, float phase) {
    p.SetPlayerState(PlayerState::Endline);  // no state animation over the one played here
    p.info.weight = 0;
    p.DoEat({FoodType::FastFood, 0, weight});
    p.info.beauty = 0;
    p.DoBeauty({beauty});
    p.Animation()->animator()->Play("RunExpandHands", -1, phase);
}

TEST_F(LevelPictures, AHeavyAndAThinRunnerOnTheTrack) {
    RW_BACKEND_OR_SKIP(backend);
    BuildLevel(1);
    UIController::Instance()->tutorialGuide->Close();
    GameHelper& level = *GameHelper::Instance();
    PlayerController& heavy = *level.Player();
    heavy.transform().SetPosition({-1.1f, 0, 18});
    // A second runner beside her; the level keeps the first as its player.
    PlayerController& thin = MakePlayer({.position = {1.1f, 0, 18.4f}});
    level.player = &heavy;
    level.playerInfo = &heavy;
    level.flowPlayer = &heavy;
    engine.RunFrames(10);  // past the first frame's start weight and the title's fade
    Pose(heavy, 100, 22, 0);     // rank 4: party dress
    Pose(thin, 0, 32, 0.5f);     // rank 6: gala gown
    // The level camera, held low behind them, towards the food ahead.
    CameraFollow& follow = *level.CameraFollower();
    follow.target = nullptr;
    follow.transform().SetPosition({0, 0, 18});
    rw::Transform& camera = Camera::main()->transform();
    camera.SetLocalPosition({0, 2.1f, -5.2f});
    camera.SetLocalEulerAngles({9, 0, 0});
    // The HUD is not part of this picture.
    UIController::Instance()->sceneObject().SetActive(false);
    engine.RunFrames(10);
    EXPECT_FLOAT_EQ(heavy.Skin()->WornSkin()->skinMesh->GetBlendShapeWeight(0), 100);
    EXPECT_FLOAT_EQ(thin.Skin()->WornSkin()->skinMesh->GetBlendShapeWeight(1), 100);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 810}, Path("characters_track.png", true)).width, 1080);
}

}  // namespace
}  // namespace rw
