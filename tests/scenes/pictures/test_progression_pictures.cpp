// The loop between levels drawn: the level bar over a level's start screen, the cloth reward,
// the key cards and the shop. With RUNWAY_WRITE_DOCS set they go to docs/.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/db_controller.h"
#include "core/global_canvas.h"
#include "core/level_game.h"
#include "flow/ui_controller.h"
#include "platform/backend/gl_test_util.h"
#include "platform/engine/animation.h"
#include "platform/engine/engine.h"
#include "platform/render/particle_preset.h"
#include "progression/card_controller.h"
#include "progression/card_item.h"
#include "progression/level_bar_controller.h"
#include "progression/level_reward_controller.h"
#include "progression/shop_controller.h"
#include "scenes/content_tables.h"
#include "scenes/level_scene.h"
#include "scenes/prefabs/progression_prefab.h"
#include "scenes/ui_parts.h"
#include "support/temp_dir.h"
#include "scenes/pictures/picture_test.h"
#include "support/world.h"

namespace rw {
namespace {

class ProgressionPictures : public test::PictureTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PictureTest::SetUp());
        AwakeBatch batch(engine);
        engine.CreateObject("DBController").AddComponent<DBController>().dontDestroyOverload = true;
        SceneObject& object = ui::MakeCanvas("GlobalCanvas", 10);
        GlobalCanvas& global = object.AddComponent<GlobalCanvas>();
        global.dontDestroyOverload = true;
        global.levelBar = &MakeLevelBar(object.transform());
        global.levelReward = &MakeLevelReward(object.transform());
        bar = &dynamic_cast<LevelBarController&>(*global.levelBar.Get());
        reward = dynamic_cast<LevelRewardController*>(global.levelReward.Get());
    }
    // A level opened as the boot scene opens the one the player has reached.
    void BuildLevel(int level) {
        DBController::Instance()->REAL_LEVEL(level);
        PictureTest::BuildLevel(level);
    }
    LevelBarController* bar = nullptr;
    LevelRewardController* reward = nullptr;
};

TEST_F(ProgressionPictures, TheLevelBarTheClothRewardAndTheCards) {
    RW_BACKEND_OR_SKIP(backend);
    DBController& db = *DBController::Instance();
    db.ShopData().ranks[0].skins[1].adsWatched = 3;
    db.NUM_OF_KEY(3);
    BuildLevel(3);
    engine.RunSeconds(1.5f);
    ASSERT_TRUE(bar->IsInitialzed());
    ASSERT_EQ(bar->Items().size(), 7u);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("level_bar.png")).width, 1080);

    bool closed = false;
    reward->Open([&closed] { closed = true; });
    engine.RunSeconds(2.6f);  // filled to 80 %, the close button in
    EXPECT_EQ(reward->CurrentPer(), 80);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("cloth_reward.png")).width, 1080);
    reward->Close();
    engine.RunSeconds(0.8f);
    EXPECT_TRUE(closed);
    // The next win owns it: the burst at 100 %.
    reward->Open([] {});
    engine.RunSeconds(1.75f);
    EXPECT_EQ(reward->CurrentPer(), 100);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("cloth_reward_won.png")).width, 1080);
    reward->Close();
    engine.RunSeconds(0.8f);

    ASSERT_TRUE(UIController::Instance()->OpenKeySystem());
    engine.RunSeconds(7.0f);  // shown, hidden, gathered and dealt
    CardController* cards = dynamic_cast<CardController*>(UIController::Instance()->keySys.Get());
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(cards->IsDealt());
    for (int i : {0, 4}) cards->cardData[static_cast<size_t>(i)].card->OpenCard();
    engine.RunSeconds(0.8f);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("key_cards.png")).width, 1080);
}

TEST_F(ProgressionPictures, TheShop) {
    RW_BACKEND_OR_SKIP(backend);
    DBController& db = *DBController::Instance();
    // The party page: one dress won and worn, one on its way.
    db.ShopData().ranks[4].skins[2].adsWatched = 5;
    db.ShopData().ranks[4].skins[3].adsWatched = 2;
    db.ShopData().ranks[4].selectedSkin = 2;
    bar->Hide();  // as the shop button does
    {
        AwakeBatch batch(engine);
        BuildShopScene();
    }
    engine.RunFrames(1);
    ShopController::Instance()->OpenCategory(4);
    engine.RunSeconds(1.0f);
    EXPECT_EQ(testing::Shoot(*backend, engine, {1080, 1920}, Path("shop.png")).width, 1080);
}

}  // namespace
}  // namespace rw
