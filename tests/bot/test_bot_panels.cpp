// The bot between levels, with the real panels: it turns cards while it has keys and closes the
// panel, closes the cloth reward once it can, and in the shop wears an owned skin and goes back.
#include <gtest/gtest.h>

#include "bot/bot.h"
#include "core/db_controller.h"
#include "core/game_helper.h"
#include "core/global_canvas.h"
#include "flow/ui_controller.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "progression/card_controller.h"
#include "progression/card_item.h"
#include "progression/level_reward_controller.h"
#include "progression/shop_controller.h"
#include "platform/engine/scene_manager.h"
#include "scenes/prefabs/level_flow_prefab.h"
#include "scenes/prefabs/progression_prefab.h"
#include "scenes/ui_parts.h"
#include "support/world.h"

namespace {

class BotPanelsTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        engine.System<rw::Input>().SetScreenSize(1080, 1920);
        rw::AwakeBatch batch(engine);
        // Kept across scene loads, as the boot scene's is.
        engine.CreateObject("DBController").AddComponent<DBController>().dontDestroyOverload = true;
    }
    void Frames(Bot& bot, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            bot.Frame();
            engine.RunFrames(1);
        }
    }
    DBController& db() { return *DBController::Instance(); }
};

TEST_F(BotPanelsTest, TurnsACardPerKeyThenClosesTheCards) {
    {
        rw::AwakeBatch batch(engine);
        BuildLevelFlow({}, &engine.CreateObject("Level").AddComponent<GameHelper>());
    }
    engine.RunFrames(1);
    db().NUM_OF_KEY(2);
    auto* cards = dynamic_cast<CardController*>(UIController::Instance()->keySys.Get());
    ASSERT_NE(cards, nullptr);
    cards->Open();
    Bot bot(engine);
    Frames(bot, 12);
    int open = 0;
    for (const auto& slot : cards->cardData) open += slot.card->IsOpen() ? 1 : 0;
    EXPECT_EQ(open, 2);
    EXPECT_EQ(db().NUM_OF_KEY(), 0);
    EXPECT_TRUE(cards->IsClosing());
}

TEST_F(BotPanelsTest, ClosesTheClothRewardOnceItCan) {
    LevelRewardController* reward = nullptr;
    {
        rw::AwakeBatch batch(engine);
        engine.CreateObject("Level").AddComponent<GameHelper>();
        rw::SceneObject& canvas = ui::MakeCanvas("GlobalCanvas", 10);
        reward = &MakeLevelReward(canvas.transform());
    }
    engine.RunFrames(1);
    int closed = 0;
    reward->Open([&closed] { ++closed; });
    Bot bot(engine);
    Frames(bot, 1.5f);
    EXPECT_EQ(closed, 0);  // still filling: nothing to press
    Frames(bot, 3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(bot.lastPress(), "RewardCloseBtn");
}

TEST_F(BotPanelsTest, InTheShopWearsAnOwnedSkinAndGoesBack) {
    db().ShopData().ranks[2].skins[4].adsWatched = 5;
    bool levelLoaded = false;
    engine.scenes().Register({"MapLevel1", nullptr, [&levelLoaded](rw::Scene&, std::any&) { levelLoaded = true; }});
    {
        rw::AwakeBatch batch(engine);
        BuildShopScene();
    }
    // The bot is there before the shop's first frame, as it is when the scene loads in play.
    Bot bot(engine, BotConfig{.visitShop = true});
    Frames(bot, 10);
    EXPECT_EQ(db().ShopData().ranks[2].selectedSkin, 4);
    EXPECT_EQ(bot.lastPress(), "ShopBackBtn");
    EXPECT_TRUE(levelLoaded);
    EXPECT_EQ(ShopController::Instance(), nullptr);
}

}  // namespace
