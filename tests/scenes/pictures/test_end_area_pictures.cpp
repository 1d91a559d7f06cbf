// A real level's end, drawn for docs/ with RUNWAY_WRITE_DOCS set (RUNWAY_SHOTS_DIR=/tmp keeps
// them for a look otherwise), through the level camera as a player sees it: the tower of men under
// her, her landing on a rank of the staircase,
// the wheel over the beauty stories, and a story with its men.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/event_dispatcher.h"
#include "core/game_helper.h"
#include "core/level_game.h"
#include "flow/game_controller.h"
#include "flow/tutorial_panel.h"
#include "flow/ui_controller.h"
#include "followers/follower_controller.h"
#include "followers/follower_line.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/particle_preset.h"
#include "platform/system/random.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "scenes/content_tables.h"
#include "scenes/level_file.h"
#include "scenes/level_scene.h"
#include "stories/choose_story_hub.h"
#include "stories/end_screen_story_controller.h"
#include "support/temp_dir.h"
#include "scenes/pictures/picture_test.h"
#include "support/world.h"

namespace rw {
namespace {

class EndAreaPictures : public test::PictureTest {
protected:
    // Level 1 started and run to just before its stop line with this beauty and weight.
    PlayerController& RunToTheEnd(int beauty, int weight) {
        BuildLevel(1);
        UIController::Instance()->tutorialGuide->Close();
        engine.RunSeconds(0.5f);
        GameController::Instance()->OnPlayBtnClick();
        engine.RunSeconds(0.6f);
        GameController::Instance()->OnTapToPlay();
        PlayerController& her = *GameHelper::Instance()->Player();
        const vec3 at = her.transform().position();
        her.Movement()->OnDowmOutput(at, {540, 1400, 0});
        her.Movement()->OnDragOutput(at, {540, 1400, 0});
        her.Movement()->OnUpOutput();
        her.info.beauty = 0;
        her.DoBeauty({beauty});
        her.info.weight = weight;
        EventDispatcher::Push(EventID::UpdateWeight, static_cast<int32_t>(weight));  // the HUD shows it as in play
        EventDispatcher::Push(EventID::StartFollow);
        engine.RunSeconds(3);
        // The men in tow, she is put a little before the stop line.
        const float stop = prepared.data->stopLineZ;
        const vec3 p = her.transform().position();
        her.transform().SetPosition({p.x, p.y, stop - 14});
        for (const auto& man : GameHelper::Instance()->Follower()->followers) {
            if (!man->isMoving) continue;
            const vec3 m = man->transform().position();
            man->transform().SetPosition({m.x, m.y, m.z - p.z + stop - 14});
        }
        return her;
    }
    void HideHud() { UIController::Instance()->sceneObject().SetActive(false); }
};

TEST_F(EndAreaPictures, TheTowerAndTheJumpToARank) {
    RW_BACKEND_OR_SKIP(backend);
    PlayerController& her = RunToTheEnd(15, 30);  // score 5: a tower of 19 and the jump to mark 3
    HideHud();
    for (int i = 0; i < 600 && her.State() != PlayerState::Endline; ++i) engine.RunFrames(1);
    ASSERT_EQ(her.State(), PlayerState::Endline);
    auto* line = dynamic_cast<FollowerLine*>(GameHelper::Instance()->Follower()->followerLine.Get());
    ASSERT_NE(line, nullptr);
    // Stacked man by man, until she leaves the top for her rank.
    const float stopZ = her.transform().position().z;
    for (int i = 0; i < 120 && her.transform().position().z < stopZ + 0.2f; ++i) engine.RunFrames(1);
    EXPECT_EQ(line->followLines.size(), 19u);

    // As a player sees it: the level camera's tower view, the column under her, the staircase ahead.
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("end_tower.png")).width, 1080);

    // Landing on her rank, the camera closing in behind her, the platforms above it rising away.
    engine.RunSeconds(1.2f);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("end_staircase.png")).width, 1080);
}

TEST_F(EndAreaPictures, TheWheelAndABeautyStory) {
    RW_BACKEND_OR_SKIP(backend);
    PlayerController& her = RunToTheEnd(35, 95);  // score 10, fat: the arc jump and the fat way
    for (int i = 0; i < 600 && her.State() != PlayerState::Endline; ++i) engine.RunFrames(1);
    ASSERT_EQ(her.State(), PlayerState::Endline);
    auto* wheel = dynamic_cast<ChooseStoryHub*>(GameHelper::Instance()->shooseStoryHub.Get());
    ASSERT_NE(wheel, nullptr);
    for (int i = 0; i < 60 * 20 && !wheel->isRotating; ++i) engine.RunFrames(1);
    ASSERT_TRUE(wheel->isRotating);
    engine.RunSeconds(0.4f);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("end_wheel.png")).width, 1080);

    Random::InitState(1);  // a draw that gives the admirers' story, whose men kneel around her
    wheel->OnClick();
    // Stopped, closed, her walk to the story and the story itself, as the level camera shows it.
    EndScreenStoryController& stories = *GameHelper::Instance()->GetEndStoriesController();
    for (int i = 0; i < 60 * 30 && stories.playedStory.empty(); ++i) engine.RunFrames(1);
    ASSERT_FALSE(stories.playedStory.empty());
    EXPECT_EQ(stories.playedStory, "FatBeautyStory");
    engine.RunSeconds(4.6f);
    HideHud();
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("end_story.png")).width, 1080);
}

}  // namespace
}  // namespace rw
