// The weight obstacles in play on real levels: glass cracking under her, a wall being pushed,
// a hole jump and the bar over water. Drawn for docs/ with RUNWAY_WRITE_DOCS set;
// RUNWAY_SHOTS_DIR=/tmp keeps them for a look otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/event_dispatcher.h"
#include "core/game_helper.h"
#include "core/level_game.h"
#include "flow/game_controller.h"
#include "flow/tutorial_panel.h"
#include "flow/ui_controller.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_preset.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "scenes/content_tables.h"
#include "scenes/level_file.h"
#include "scenes/level_scene.h"
#include "support/temp_dir.h"
#include "scenes/pictures/picture_test.h"
#include "support/world.h"

namespace rw {
namespace {

class ObstaclePictures : public test::PictureTest {
protected:
    // The level started as a tap does, with her put down `before` units ahead of its first
    // obstacle slot of `kind`, at x, weighing `weight`.
    PlayerController& Play(int levelNumber, const std::string& kind, float before, float x, int weight) {
        BuildLevel(levelNumber);
        if (auto* tutorial = UIController::Instance()->tutorialGuide.Get()) tutorial->Close();
        engine.RunSeconds(0.5f);
        GameController::Instance()->OnPlayBtnClick();
        engine.RunSeconds(0.6f);
        GameController::Instance()->OnTapToPlay();
        engine.RunFrames(2);

        GameHelper& level = *GameHelper::Instance();
        PlayerController& her = *level.Player();
        float z = 0;
        for (const auto& slot : prepared.data->obstacleSlots) {
            if (slot.kind == kind) {
                z = slot.z;
                break;
            }
        }
        const vec3 at{x, prepared.data->road.HeightAt(z - before), z - before};
        her.transform().SetPosition(at);
        her.Movement()->OnDowmOutput(at, {540, 1400, 0});
        her.Movement()->OnDragOutput(at, {540, 1400, 0});
        her.Movement()->OnUpOutput();
        her.info.weight = weight;
        EventDispatcher::Push(EventID::UpdateWeight, static_cast<int32_t>(weight));  // the HUD shows it as in play
        her.SetSkin();
        her.info.beauty = 0;
        her.DoBeauty({12});
        CameraFollow& follow = *level.CameraFollower();
        follow.transform().SetPosition(at - follow.offset);
        return her;
    }
    bool RunUntil(const std::function<bool()>& done, float seconds = 6) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            engine.RunFrames(1);
        }
        return done();
    }
    void Shoot(Backend& backend, const std::string& name) {
        EXPECT_EQ(testing::Shoot(backend, engine, {1080, 1350}, Path(name)).width, 1080) << name;
    }
};

struct Shot {
    const char* name;
    int level;
    const char* kind;
    float before, x;
    int weight;
    PlayerState until;  // the moment of the obstacle shown ...
    float after;        // ... and this long after it
};

class ObstacleShot : public ObstaclePictures, public ::testing::WithParamInterface<Shot> {};

TEST_P(ObstacleShot, InPlay) {
    const Shot c = GetParam();
    RW_BACKEND_OR_SKIP(backend);
    PlayerController& her = Play(c.level, c.kind, c.before, c.x, c.weight);
    ASSERT_TRUE(RunUntil([&] { return her.State() == c.until; }));
    engine.RunSeconds(c.after);
    Shoot(*backend, c.name);
}

// The bar's hanging keeps her state Walking; she is shown just past the bar's start.
INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleShot,
                         ::testing::Values(Shot{"obstacle_glass.png", 4, "GlassPlatform", 4, 0, 70, PlayerState::MovingOnGlass, 1.5f},
                                           Shot{"obstacle_wall.png", 5, "HeavyWall", 3, 0, 80, PlayerState::PushingWall, 0.6f},
                                           Shot{"obstacle_hole.png", 6, "Hole", 2, 0, 5, PlayerState::Jumping, 0.15f},
                                           Shot{"obstacle_bar.png", 8, "HorizontalBar", 2, 0, 40, PlayerState::Walking, 1.2f}));

}  // namespace
}  // namespace rw
