// The men following her along a real level: drawn for docs/followers.png with RUNWAY_WRITE_DOCS
// set; RUNWAY_SHOTS_DIR=/tmp keeps it for a look otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/event_dispatcher.h"
#include "core/game_helper.h"
#include "core/level_game.h"
#include "flow/game_controller.h"
#include "flow/tutorial_panel.h"
#include "flow/ui_controller.h"
#include "followers/follower_controller.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_preset.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "scenes/content_tables.h"
#include "scenes/level_scene.h"
#include "support/temp_dir.h"
#include "scenes/pictures/picture_test.h"
#include "support/world.h"

namespace rw {
namespace {

class FollowerPictures : public test::PictureTest {
protected:
};

TEST_F(FollowerPictures, TheMenFollowingHer) {
    RW_BACKEND_OR_SKIP(backend);
    ASSERT_NO_FATAL_FAILURE(BuildLevel(1));
    UIController::Instance()->tutorialGuide->Close();
    engine.RunSeconds(0.5f);
    GameController::Instance()->OnPlayBtnClick();
    engine.RunSeconds(0.6f);
    GameController::Instance()->OnTapToPlay();

    GameHelper& level = *GameHelper::Instance();
    PlayerController& her = *level.Player();
    // A touch and a drag where she is, as a person's first steer: her movement learns the road.
    const vec3 at = her.transform().position();
    her.Movement()->OnDowmOutput(at, {540, 1400, 0});
    her.Movement()->OnDragOutput(at, {540, 1400, 0});
    her.Movement()->OnUpOutput();
    her.info.beauty = 0;
    her.DoBeauty({34});  // rank 6, and twenty of the men within reach
    EventDispatcher::Push(EventID::StartFollow);
    engine.RunSeconds(6);
    FollowerController& group = *level.Follower();
    int following = 0;
    for (const auto& man : group.followers) following += man->isMoving ? 1 : 0;
    // Twenty at beauty 34, and one more for each point of the lipstick she ran over since: the
    // level follows from its start.
    EXPECT_GE(her.GetPlayerInfo().beauty, 34);
    EXPECT_EQ(following, std::min(25, her.GetPlayerInfo().beauty - 14));

    // Held where they are, seen from ahead of her and to the side, looking back down the road.
    her.SetPlayerState(PlayerState::Endline);
    CameraFollow& follow = *level.CameraFollower();
    follow.target = nullptr;
    follow.transform().SetPosition(her.transform().position());
    Transform& camera = Camera::main()->transform();
    camera.SetLocalPosition({-4.5f, 5.5f, 9.5f});
    camera.SetLocalEulerAngles({24, 158, 0});
    UIController::Instance()->sceneObject().SetActive(false);
    engine.RunFrames(2);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1080}, Path("followers.png")).width, 1080);
}

}  // namespace
}  // namespace rw
