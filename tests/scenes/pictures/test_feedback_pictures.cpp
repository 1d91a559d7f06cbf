// The feedback panel over a real level's start screen, and the no-network pop-up over a run.
// With RUNWAY_WRITE_DOCS set they go to docs/ for the README; RUNWAY_SHOTS_DIR=/tmp keeps them.
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "platform/ui/input_field.h"
#include "scenes/content_tables.h"
#include "scenes/level_scene.h"
#include "scenes/prefabs/network_checker_hub_prefab.h"
#include "scenes/ui_parts.h"
#include "services/in_app_review_hub.h"
#include "services/network_checker_hub.h"
#include "support/temp_dir.h"
#include "scenes/pictures/picture_test.h"
#include "support/world.h"

namespace rw {
namespace {

// Draws two pop-ups over a real level 2, one after the other in the same scene. The feedback panel
// is opened from the start screen, given stars and a text, and shot; it is then closed, the run is
// started, and the network pop-up is raised by an event. The order matters, as the play button is
// pressed only after the panel has gone.
class FeedbackPictures : public test::PictureTest {
protected:
    void SetUp() override {
        // An ASSERT that fails in the base SetUp only returns from that function. The wrapper
        // stops this one as well, before it builds a level without its content.
        ASSERT_NO_FATAL_FAILURE(PictureTest::SetUp());
        prepared = PrepareLevelFile(std::string(RUNWAY_DATA_DIR) + "/levels/MapLevel2.json");
        ASSERT_TRUE(prepared.data) << prepared.error;
        // Both are set before the scene is built, so that code run by the build finds level 2 in
        // them.
        LevelGame::LEVEL = LevelGame::sceneLevel = 2;
        AwakeBatch batch(engine);
        BuildLevelScene(2, prepared);
    }
};

TEST_F(FeedbackPictures, TheFeedbackPanelAndTheNoNetworkPopup) {
    RW_BACKEND_OR_SKIP(backend);

    engine.RunSeconds(1.2f);
    InAppReviewHub* hub = GameHelper::Instance()->GetInAppReviewHub();
    ASSERT_NE(hub, nullptr);
    hub->Open();
    engine.RunSeconds(0.5f);
    hub->OnStarClick(3);
    hub->feedback->SetText("Love the dresses! More levels please");
    engine.RunFrames(1);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("feedback_panel.png")).width, 1080);

    hub->Close();
    engine.RunSeconds(0.5f);
    GameController::Instance()->OnPlayBtnClick();
    engine.RunSeconds(0.6f);
    GameController::Instance()->OnTapToPlay();
    engine.RunSeconds(3.0f);
    // The persistent canvas's pop-up, as the boot scene builds it.
    NetworkCheckerHub& popup = BuildNetworkCheckerHub(ui::MakeCanvas("GlobalCanvas", 10).transform());
    // The pop-up has to be listening before the event is pushed on the next line, or there is
    // nothing to show it.
    popup.Register();
    EventDispatcher::Push(EventID::ShowNetworkError);
    engine.RunSeconds(1.0f);
    // Only the width is checked. Whether the picture looks right is left to whoever opens it.
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("no_network.png")).width, 1080);
}

}  // namespace
}  // namespace rw
