// The mattress jump, the bed's tap bar and the hentai man drawn in real levels. With
// RUNWAY_WRITE_DOCS set they go to docs/; RUNWAY_SHOTS_DIR=/tmp keeps them for a look.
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
#include "platform/render/particle_preset.h"
#include "player/player_controller.h"
#include "scenes/content_tables.h"
#include "scenes/level_scene.h"
#include "support/temp_dir.h"
#include "scenes/pictures/picture_test.h"
#include "support/world.h"
#include "track/bed_tap_tap.h"
#include "track/hentai_man.h"

namespace rw {
namespace {

// Plays a level up to a chosen moment and shoots a picture of it, of which the tests check the
// width and nothing of the content. Play has to come first, since it sets the player pointer that
// Until reads on each frame. Until then steps the game until a condition holds, and a short fixed
// run after it brings the pose to the point worth drawing. A state that is not reached ends the
// test before its picture is taken.
class MattressBedManPictures : public test::PictureTest {
protected:
    void Play(int level, int weight) {
        ASSERT_NO_FATAL_FAILURE(BuildLevel(level));
        GameController::Instance()->OnPlayBtnClick();
        engine.RunSeconds(0.6f);
        GameController::Instance()->OnTapToPlay();
        player = GameHelper::Instance()->Player();
        player->info.weight = weight;
        EventDispatcher::Push(EventID::UpdateWeight, static_cast<int32_t>(weight));
    }
    // Seconds are counted as 60 frames each, so the default of 60 allows 3600 frames. The
    // condition is tested before each frame and once more at the end, so one that comes true in
    // the last frame still counts.
    bool Until(const std::function<bool()>& done, float seconds = 60) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
            // What she eats on the way does not change the picture; the HUD shows her weight as in play.
            if (player->info.weight != weight) {
                // Set before the frame runs, and announced just when it differs, so an unchanged
                // weight pushes no event.
                player->info.weight = weight;
                EventDispatcher::Push(EventID::UpdateWeight, static_cast<int32_t>(weight));
            }
            engine.RunFrames(1);
        }
        return done();
    }
    // Searches the objects afresh on each call and gives null when none has the component, so
    // callers test the result first.
    HentaiManController* Man() {
        for (const auto& o : engine.objects()) {
            if (auto* m = o->GetComponent<HentaiManController>()) return m;
        }
        return nullptr;
    }
    PlayerController* player = nullptr;
    int weight = 25;
};

TEST_F(MattressBedManPictures, AMattressJump) {
    RW_BACKEND_OR_SKIP(backend);
    // Play's parameter hides this member, and Until holds the member, so it is set first and
    // passed on to keep the two equal.
    weight = 30;
    Play(9, weight);
    ASSERT_TRUE(Until([&] { return player->State() == PlayerState::Jumping; }));
    engine.RunSeconds(0.8f);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("mattress_jump.png")).width, 1080);
}

TEST_F(MattressBedManPictures, TheBedsTapBar) {
    RW_BACKEND_OR_SKIP(backend);
    Play(11, 25);
    BedTapTapController* panel = GameHelper::Instance()->BedTapController();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Until([&] { return panel->sceneObject().activeSelf(); }));
    // Nine taps at seven a second take about 1.3 seconds; the panel must still be open after them,
    // or there is no bar to draw.
    for (int i = 0; i < 9; ++i) {
        panel->OnTapTap();
        engine.RunSeconds(1.0f / 7);
    }
    ASSERT_TRUE(panel->sceneObject().activeSelf());
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("bed_tap_bar.png")).width, 1080);
}

TEST_F(MattressBedManPictures, TheHentaiMan) {
    RW_BACKEND_OR_SKIP(backend);
    Play(7, 40);
    ASSERT_TRUE(Until([&] { return Man() && Man()->isFaceRotate; }));
    engine.RunSeconds(0.45f);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("hentai_man.png")).width, 1080);
    // Goes on in the same run from the first picture, with at most 300 frames for the kick to
    // begin.
    ASSERT_TRUE(Until([&] { return player->State() == PlayerState::KickHentaiMan; }, 5));
    engine.RunSeconds(2.2f);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("hentai_man_kicked.png")).width, 1080);
}

}  // namespace
}  // namespace rw
