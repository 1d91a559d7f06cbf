// The staged stories on a real level's look, each at its best moment: with RUNWAY_WRITE_DOCS set
// the pictures go to docs/ (story_<name>.png); RUNWAY_SHOTS_DIR=/tmp keeps them for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/game_helper.h"
#include "core/level_game.h"
#include "flow/ui_controller.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_preset.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "player/player_skin.h"
#include "scenes/content_tables.h"
#include "scenes/level_scene.h"
#include "scenes/prefabs/staged_story_prefab.h"
#include "stories/i_story.h"
#include "support/temp_dir.h"
#include "scenes/pictures/picture_test.h"
#include "support/world.h"

namespace rw {
namespace {

struct Shot {
    const char* story;
    float yaw;   // of the stage
    int weight;  // hers: the fat stories want her heavy
    float at;    // seconds after the story starts
};

class StagedStoryPictures : public test::PictureTest {
protected:

    // Level 1's look, her at the end of a walk onto the stage, the story played to its moment.
    void Take(const Shot& shot) {
        RW_BACKEND_OR_SKIP(backend);
        ASSERT_NO_FATAL_FAILURE(BuildLevel(1));
        UIController::Instance()->sceneObject().SetActive(false);

        GameHelper& level = *GameHelper::Instance();
        PlayerController& her = *level.Player();
        her.SetPlayerState(PlayerState::Endline);
        her.Movement()->isJumping = true;
        her.Movement()->isMoving = false;
        her.Movement()->isEnableControlling = false;
        her.info.weight = shot.weight;
        her.info.beauty = 34;
        if (PlayerSkin* skin = her.skin.Get()) {
            skin->ChooseCloth(6);  // the gala gown
            skin->SetSkinBlendShape(static_cast<float>(her.info.weight));
        }

        // A stage beside the track (it has a floor of its own), where she has just walked in.
        const vec3 at = her.transform().position() + vec3(24, 0.4f, 40);
        her.transform().SetPosition(at);
        her.transform().SetEulerAngles({0, shot.yaw, 0});
        CameraFollow& camera = *level.CameraFollower();
        camera.transform().SetPosition(at);
        camera.transform().SetEulerAngles({0, shot.yaw, 0});
        StagedStage stage;
        {
            AwakeBatch batch(engine);
            stage = MakeStagedStory(shot.story, {.position = at, .yaw = shot.yaw});
        }
        ASSERT_NE(stage.story, nullptr);
        engine.RunFrames(2);
        stage.story->DoStory();
        engine.RunFrames(static_cast<int>(shot.at * 60));
        const std::string name = std::string("story_") + shot.story + ".png";
        EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path(name)).width, 1080);
    }
};

TEST_F(StagedStoryPictures, FatDancing) { Take({"FatDancingStory", 0, 80, 1.3f}); }
TEST_F(StagedStoryPictures, SwimmingPool) { Take({"SwimmingPoolStory", 0, 85, 2.5f}); }
TEST_F(StagedStoryPictures, SuperStar) { Take({"SuperStarStory", 0, 30, 6.6f}); }
TEST_F(StagedStoryPictures, LoveChair) { Take({"LoveChairStory", 180, 30, 12.1f}); }
TEST_F(StagedStoryPictures, LoverBetray) { Take({"LoverBetrayStory", 0, 40, 5.4f}); }
TEST_F(StagedStoryPictures, PoorLover) { Take({"PoorLoverStory", 0, 40, 1.3f}); }

}  // namespace
}  // namespace rw
