// The level bar and the shop through the real scenes: the next level moves the bar one marker; a
// replay and a visit to the shop and back leave it where it is; the shop hides it and the level
// shows it again; a skin worn in the shop is on her in the level the back button returns to.
#include <gtest/gtest.h>

#include <memory>

#include "core/db_controller.h"
#include "core/global_canvas.h"
#include "core/level_game.h"
#include "flow/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "player/player_controller.h"
#include "player/player_skin.h"
#include "core/game_helper.h"
#include "progression/level_bar_controller.h"
#include "progression/shop_controller.h"
#include "progression/shop_item.h"
#include "progression/state_level_item.h"
#include "scenes/content_tables.h"
#include "scenes/game_scenes.h"
#include "platform/engine/animation.h"
#include "platform/system/paths.h"
#include "services/ad/fake_ads.h"
#include "support/world.h"

namespace {

class ProgressionFlowTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::Services::SetAds(ads);
        // The real level files and content, as the game reads them.
        rw::Paths::SetContentDir(RUNWAY_DATA_DIR);
        rw::LoadAnimationContent(RUNWAY_DATA_DIR);
        LoadContentTables(RUNWAY_DATA_DIR);
        RegisterScenes(engine.scenes(), BootOptions{});
        engine.scenes().LoadScene(kBootSceneIndex);
        engine.RunSeconds(1.5f);
        ASSERT_EQ(Active(), "MapLevel1");
    }
    std::string Active() { return engine.scenes().GetActiveScene()->name(); }
    LevelBarController& Bar() { return dynamic_cast<LevelBarController&>(*GlobalCanvas::Instance()->LevelBar()); }
    int CurrentLevel() {
        StateLevelItem* current = Bar().CurrentState();
        return current ? current->Level() : -1;
    }
    void Settle() { engine.RunSeconds(1.5f); }
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
};

TEST_F(ProgressionFlowTest, OnlyTheNextLevelMovesTheBarAndTheShopComesBackToTheSameLevel) {
    Settle();
    EXPECT_EQ(CurrentLevel(), 1);
    GameController::Instance()->NextLevel();
    Settle();
    ASSERT_EQ(Active(), "MapLevel2");
    EXPECT_EQ(CurrentLevel(), 2);
    EXPECT_EQ(Bar().Items().size(), 7u);

    GameController::Instance()->Replay();
    Settle();
    EXPECT_EQ(Active(), "MapLevel2");
    EXPECT_EQ(CurrentLevel(), 2);

    GameController::Instance()->OpenShop();
    Settle();
    ASSERT_EQ(Active(), "Shop");
    EXPECT_FALSE(Bar().sceneObject().activeSelf());
    // Wear an owned skin of rank 0, then back.
    DBController::Instance()->ShopData().ranks[0].skins[2].adsWatched = 5;
    ShopController::ReLoadShopUI();
    ShopController::Instance()->shopCategories[0].shopItems[2]->OnSelect();
    ShopController::Instance()->BackBtn();
    Settle();
    ASSERT_EQ(Active(), "MapLevel2");
    EXPECT_TRUE(Bar().sceneObject().activeSelf());
    EXPECT_EQ(CurrentLevel(), 2);
    EXPECT_EQ(LevelGame::LEVEL, 2);

    PlayerController* player = GameHelper::Instance()->Player();
    ASSERT_NE(player, nullptr);
    PlayerSkin* skin = player->sceneObject().GetComponentInChildren<PlayerSkin>();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->WornSkin(), skin->skinsByRank[0].skins[2].Get());
    EXPECT_TRUE(skin->WornSkin()->sceneObject().activeInHierarchy());
}

}  // namespace
