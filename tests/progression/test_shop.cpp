// The shop: the rows on a fresh store, adverts that own a skin, the interstitial cycle, the
// preview after switching pages, the stand model's animations and its turn by dragging.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_controller_state.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/prefab.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/pointer_events.h"
#include "player/player_animation.h"
#include "progression/shop_controller.h"
#include "progression/shop_item.h"
#include "progression/shop_model.h"
#include "progression_fixture.h"

namespace progression_test {
namespace {

// Puts together a shop of two pages with five skins each, then acts as the player through its
// rows: watching adverts, wearing a skin, changing pages. The shop makes its rows from the
// template given here, and the tests run a frame before they touch them. Results are read from
// both sides, the row's buttons and count on screen and the skin's record in the store. The stand
// model's turning and its choice of animation are tested apart from the shop, on a bare model
// object.
class ShopTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        rw::AwakeBatch batch(engine);
        rw::SceneObject& object = Rect("Shop");
        shop = &object.AddComponent<ShopController>();
        // Called for each row the shop makes, after SetUp has returned or at its end. It captures
        // the fixture, which outlives the shop's use of it in a test.
        shop->itemTemplate = rw::Prefab("Row", [this](rw::Transform* parent) -> rw::SceneObject& {
            rw::SceneObject& row = Rect("Row", parent);
            auto& item = row.AddComponent<ShopItem>();
            item.watchAdsBtn = &Rect("Watch", &row.transform()).AddComponent<rw::Button>();
            item.selectBtn = &Rect("Select", &row.transform()).AddComponent<rw::Button>();
            item.selectedLock = &Rect("Worn", &row.transform());
            item.adsCount = &Txt("Count", &row.transform());
            item.thumbnail = &Img("Thumb", &row.transform());
            return row;
        });
        for (int r = 0; r < 2; ++r) {
            ShopCategory category;
            category.categoryUI.categoryButton = &Rect("Tab" + std::to_string(r)).AddComponent<rw::Button>();
            category.categoryUI.categoryObject = &Rect("Page" + std::to_string(r));
            category.shopItemsContent = &category.categoryUI.categoryObject->transform();
            for (int s = 0; s < 5; ++s) {
                SkinProduct product;
                // The id equals the position in the list, so the skin number given to Row is also
                // the one the store knows it by.
                product.skinData.productId = s;
                product.skinOnScene = &Rect("Avatar" + std::to_string(r) + "." + std::to_string(s));
                category.skinProducts.push_back(product);
            }
            shop->shopCategories.push_back(std::move(category));
        }
    }
    // SetUp leaves shopItems empty and the shop fills it, so a test calls this only after the rows
    // have been made.
    ShopItem& Row(int rank, int skin) {
        return *shop->shopCategories[static_cast<size_t>(rank)].shopItems[static_cast<size_t>(skin)].Get();
    }
    // "A" advert button, "S" select button, "W" worn marker.
    std::string Look(int rank, int skin) {
        ShopItem& row = Row(rank, skin);
        std::string look;
        if (row.watchAdsBtn->sceneObject().activeSelf()) look += "A";
        if (row.selectBtn->sceneObject().activeSelf()) look += "S";
        if (row.selectedLock->activeSelf()) look += "W";
        // The space is added even when no marker is shown, so a row with everything hidden would
        // read " 0/5" and match none of the expected texts.
        return look + " " + row.adsCount->text;
    }
    bool Previewed(int rank, int skin) { return Row(rank, skin).PlayerAvatar()->activeSelf(); }
    // One advert watched to the end: the request, two frames, the reward, and two more frames
    // before the row is read.
    void WatchAd(int rank, int skin) {
        Row(rank, skin).OnWatchAds();
        engine.RunFrames(2);
        EarnReward();
        engine.RunFrames(2);
    }

    ShopController* shop = nullptr;
};

TEST_F(ShopTest, AFreshStoreShowsSkinZeroWornAndTheOthersAtZeroOfFive) {
    engine.RunFrames(1);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(Look(r, 0), "W 5/5");
        for (int s = 1; s < 5; ++s) EXPECT_EQ(Look(r, s), "A 0/5") << r << " " << s;
    }
    EXPECT_TRUE(Previewed(0, 0));
    EXPECT_FALSE(Previewed(0, 1));
    EXPECT_TRUE(shop->shopCategories[0].categoryUI.categoryObject->activeSelf());
    EXPECT_FALSE(shop->shopCategories[1].categoryUI.categoryObject->activeSelf());
}

TEST_F(ShopTest, TheFifthAdvertOwnsTheSkinAndSendsItsShopEvent) {
    engine.RunFrames(1);
    // Four adverts bring the row to 4/5 with no unlock sent. The skin is previewed already, so a
    // preview does not depend on owning it.
    for (int i = 0; i < 4; ++i) WatchAd(0, 2);
    EXPECT_EQ(Look(0, 2), "A 4/5");
    EXPECT_TRUE(Unlocks().empty());
    EXPECT_TRUE(Previewed(0, 2));
    WatchAd(0, 2);
    EXPECT_EQ(Look(0, 2), "S 5/5");
    EXPECT_EQ(Unlocks(), std::vector<std::string>{"0/2/shop"});
    EXPECT_EQ(StoredSkin(0, 2).adsWatched, 5);
}

TEST_F(ShopTest, AnAdvertNotWatchedToTheEndChangesNothing) {
    engine.RunFrames(1);
    Row(0, 1).OnWatchAds();
    engine.RunFrames(2);
    // The advert is hidden without a reward event before it, which is what tells this apart from
    // WatchAd.
    adController->OnRewardedAdHiddenEvent("reward", rw::AdInfo{});
    engine.RunFrames(2);
    EXPECT_EQ(Look(0, 1), "A 0/5");
}

TEST_F(ShopTest, WearingThenSwitchingPagesPreviewsTheSkinWornAtTheStart) {
    // Written before the first frame, so the row comes up as owned and can be worn without
    // adverts.
    StoredSkin(0, 3).adsWatched = 5;
    engine.RunFrames(1);
    EXPECT_EQ(Look(0, 3), "S 5/5");
    Row(0, 3).OnSelect();
    EXPECT_EQ(Look(0, 3), "W 5/5");
    EXPECT_EQ(Look(0, 0), "S 5/5");
    EXPECT_EQ(db->ShopData().ranks[0].selectedSkin, 3);
    // Opening the other page must also take down the avatar of the page left behind, or two would
    // stand there at once.
    shop->OpenCategory(1);
    EXPECT_FALSE(Previewed(0, 3));
    EXPECT_TRUE(Previewed(1, 0));
    shop->OpenCategory(0);
    EXPECT_TRUE(Previewed(0, 0));
    EXPECT_FALSE(Previewed(0, 3));
    EXPECT_EQ(Look(0, 3), "W 5/5");
}

TEST_F(ShopTest, ASkinNotInTheStoreChangesNothing) {
    engine.RunFrames(1);
    // A copy, not a reference: compared as text with the whole store afterwards, it shows a stray
    // write to any skin, not only to the one asked for.
    const ShopData before = db->ShopData();
    ShopController::SelectSkin(0, 9);
    ShopController::WatchAdsForSkin(0, 9);
    ShopController::SaveSkinInfo(0, Skin{9, 5});
    EXPECT_EQ(rw::ToJsonText(db->ShopData()), rw::ToJsonText(before));
}

TEST(ShopInterstitial, EveryThirdVisitShowsOne) {
    struct Case { int64_t visit, n, event; bool inter; };
    // The event value counts from 1 to n and starts again, and the interstitial comes when it
    // reaches n: with n = 3, visit 3 gives 3 and shows one, visit 4 gives 1. An n of 0 turns the
    // cycle off, and an n of 1 shows one at each visit.
    for (const Case& c : {Case{1, 3, 1, false}, Case{2, 3, 2, false}, Case{3, 3, 3, true}, Case{4, 3, 1, false},
                          Case{5, 0, 0, false}, Case{2, 1, 1, true}}) {
        const auto step = ShopController::ShopInterStep(c.visit, c.n);
        EXPECT_EQ(step.eventValue, c.event) << c.visit << " " << c.n;
        EXPECT_EQ(step.showInterstitial, c.inter) << c.visit << " " << c.n;
    }
}

TEST_F(ShopTest, TheModelTurnsAgainstTheDrag) {
    rw::SceneObject& model = engine.CreateObject("Model");
    auto& rotate = Rect("DragArea").AddComponent<RotateShopModel>();
    rotate.player = &model.transform();
    rw::PointerEventData drag;
    drag.delta = {90, 0};
    rotate.OnDrag(drag);
    // Folds the angle into -180 to 180, so a yaw kept as 270 still reads as -90.
    auto yaw = [&] { return std::remainder(model.transform().localEulerAngles().y, 360.0f); };
    EXPECT_NEAR(yaw(), -90, 1e-3);
    // Turns add up, one degree per unit of drag with the sign reversed: -90 + 120 = 30.
    drag.delta = {-120, 0};
    rotate.OnDrag(drag);
    EXPECT_NEAR(yaw(), 30, 1e-3);
}

TEST_F(ShopTest, AModelWithoutAnimationStatesPlaysIdle) {
    EXPECT_TRUE(AnimationControllerOnShop::CheckStates({}).has_value());
    EXPECT_FALSE(AnimationControllerOnShop::CheckStates({AnimState::Dancing}).has_value());
    rw::SceneObject& model = engine.CreateObject("Model");
    auto& anim = model.AddComponent<AnimationControllerOnShop>();
    // With an empty list there is nothing to take a remainder by, so Idle is the answer whatever
    // the number.
    EXPECT_EQ(anim.Pick(7), AnimState::Idle);
    anim.animationStates = {AnimState::Dancing, AnimState::Sad};
    // The number wraps around the list: 7 % 2 = 1 is Sad, 8 % 2 = 0 is Dancing.
    EXPECT_EQ(anim.Pick(7), AnimState::Sad);
    EXPECT_EQ(anim.Pick(8), AnimState::Dancing);
    engine.RunFrames(3);  // with no states and no model: no division, no crash
}

}  // namespace
}  // namespace progression_test
