// The authored parts of the loop between levels: the persistent canvas's bar and reward, the
// level HUD's cards and key counter, the shop scene, and a skin worn in the shop seen on her in
// the next level.
#include <gtest/gtest.h>

#include <cmath>

#include "core/db_controller.h"
#include "core/global_canvas.h"
#include "flow/ui_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/input/input.h"
#include "platform/engine/scene_object.h"
#include "player/player_controller.h"
#include "player/player_skin.h"
#include "progression/card_controller.h"
#include "progression/level_reward_controller.h"
#include "progression/shop_controller.h"
#include "progression/shop_item.h"
#include "progression/shop_model.h"
#include "scenes/prefabs/level_flow_prefab.h"
#include "scenes/prefabs/player_prefab.h"
#include "scenes/prefabs/progression_prefab.h"
#include "scenes/ui_parts.h"
#include "support/world.h"

namespace {

// Builds the bar, reward, level HUD, shop and player through their prefab functions and checks
// that the parts are wired together and respond. The fixture creates the DBController first, since
// the shop's selection and the player's skin come from its data. Each test does its building
// inside an AwakeBatch scope, lets it close, and runs frames before it looks at the result. The
// drag test also feeds queued pointer events through the engine's input.
class ProgressionPrefabTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::AwakeBatch batch(engine);
        engine.CreateObject("DBController").AddComponent<DBController>();
    }
    DBController& db() { return *DBController::Instance(); }
};

TEST_F(ProgressionPrefabTest, TheShippedBarCoversEveryLevelAndTheCardsAndClothsEveryRewardableSkin) {
    // Both checks return a description of what is wrong, so an empty text and an empty optional
    // mean that the data passed.
    EXPECT_EQ(DefaultLevelBarData().Problem(), "");
    EXPECT_EQ(cloth::CheckClothEntries(cloth::DefaultClothEntries()), std::nullopt);
}

TEST_F(ProgressionPrefabTest, TheLevelHudOpensItsCardsAndThePersistentCanvasItsReward) {
    {
        rw::AwakeBatch batch(engine);
        rw::SceneObject& canvas = ui::MakeCanvas("GlobalCanvas", 10);
        GlobalCanvas& global = canvas.AddComponent<GlobalCanvas>();
        // The bar and the reward are assigned before the batch's scope closes, so the canvas has
        // both by the time the first frame runs.
        global.levelBar = &MakeLevelBar(canvas.transform());
        global.levelReward = &MakeLevelReward(canvas.transform());
        BuildLevelFlow();
    }
    engine.RunFrames(1);
    UIController& hud = *UIController::Instance();
    // The HUD holds the key system under a more general type. The cast gives access to the card
    // data, and yields null if something other than a CardController was wired in.
    auto* cards = dynamic_cast<CardController*>(hud.keySys.Get());
    ASSERT_NE(cards, nullptr);
    EXPECT_GE(cards->cardData.size(), 5u);
    EXPECT_EQ(cloth::CheckClothEntries(cards->cardDataAssets), std::nullopt);
    EXPECT_TRUE(hud.OpenKeySystem());
    EXPECT_TRUE(cards->sceneObject().activeSelf());

    bool closed = false;
    EXPECT_TRUE(hud.OpenLevelReward([&closed] { closed = true; }));
    auto* reward = dynamic_cast<LevelRewardController*>(GlobalCanvas::Instance()->LevelReward());
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->sceneObject().activeSelf());
    EXPECT_EQ(reward->ChooseClothIndex(), 0);
}

TEST_F(ProgressionPrefabTest, TheShopHasSevenPagesOfFiveRowsAndAStandModelThatDances) {
    {
        rw::AwakeBatch batch(engine);
        BuildShopScene();
    }
    engine.RunFrames(2);
    ShopController& shop = *ShopController::Instance();
    ASSERT_EQ(shop.shopCategories.size(), 7u);
    for (const ShopCategory& category : shop.shopCategories) {
        EXPECT_EQ(category.shopItems.size(), 5u);
        for (const SkinProduct& product : category.skinProducts) EXPECT_TRUE(product.skinOnScene);
    }
    EXPECT_TRUE(shop.shopCategories[0].categoryUI.categoryObject->activeSelf());
    // The worn skin of rank 0 is previewed, and only it.
    int shown = 0;
    for (const auto& row : shop.shopCategories[0].shopItems) shown += row->PlayerAvatar()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // Without this flag the test would pass even if no object in the scene carried the shop's
    // animation controller, because the loop would then check nothing.
    bool checked = false;
    for (const auto& object : engine.objects()) {
        if (auto* anim = object->GetComponent<AnimationControllerOnShop>()) {
            EXPECT_EQ(AnimationControllerOnShop::CheckStates(anim->animationStates), std::nullopt);
            checked = true;
        }
    }
    EXPECT_TRUE(checked);
}

TEST_F(ProgressionPrefabTest, DraggingAFingerOverTheShopModelTurnsHer) {
    // The pointer positions below are pixels on this screen: a y of 1400 is above the middle at
    // 960, and so in the upper half.
    engine.System<rw::Input>().SetScreenSize(1080, 1920);
    {
        rw::AwakeBatch batch(engine);
        BuildShopScene();
    }
    engine.RunFrames(2);
    rw::Transform& model = *ShopController::Instance()->skin.Get();
    const float before = model.localEulerAngles().y;
    auto& input = engine.System<rw::Input>();
    // Over her, in the upper half of the screen (y from the bottom).
    input.QueuePointerDown(400, 1400);
    engine.RunFrames(1);
    // Six moves of 15 pixels take the finger from 400 to 490, with a frame after each so that the
    // drag arrives in steps. The release is at 490 too and adds no movement.
    for (int i = 1; i <= 6; ++i) {
        input.QueuePointerMove(400 + 15.0f * static_cast<float>(i), 1400);
        engine.RunFrames(1);
    }
    input.QueuePointerUp(490, 1400);
    engine.RunFrames(1);
    // Yaw wraps at 360, so the plain difference can be off by a full turn. Going from 10 to 280
    // gives 270, which std::remainder folds to -90.
    const float turned = std::remainder(model.localEulerAngles().y - before, 360.0f);
    EXPECT_LT(turned, -30.0f);  // to the right: her yaw goes down
    // The drag is 90 pixels long, so this limits the turn to about one degree per pixel.
    EXPECT_GT(turned, -91.0f);
}

TEST_F(ProgressionPrefabTest, ASkinWornInTheShopIsWornInTheNextLevel) {
    // The ads watched and the selection are written before MakePlayer runs, so she is built with
    // the choice already stored, as when a level loads after the shop.
    db().ShopData().ranks[0].skins[3].adsWatched = 5;
    db().ShopData().ranks[0].selectedSkin = 3;
    PlayerController* player = nullptr;
    {
        rw::AwakeBatch batch(engine);
        player = &MakePlayer();
    }
    engine.RunFrames(2);
    PlayerSkin* skin = player->sceneObject().GetComponentInChildren<PlayerSkin>();
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->WornSkin(), nullptr);
    EXPECT_EQ(skin->WornSkin(), skin->skinsByRank[0].skins[3].Get());
    // activeInHierarchy also takes the parents into account, so a worn skin under a hidden parent
    // would fail here.
    EXPECT_TRUE(skin->WornSkin()->sceneObject().activeInHierarchy());
    // The rank's first skin has to be off, or she would show two outfits at once.
    EXPECT_FALSE(skin->skinsByRank[0].skins[0]->sceneObject().activeInHierarchy());
}

}  // namespace
