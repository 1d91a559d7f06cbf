// The cloth reward: the fill from the stored counter, the unlock at 100 %, the close rules, and
// the walk over every rewardable skin.
#include <gtest/gtest.h>

#include "core/game_config.h"
#include "platform/engine/transform.h"
#include "progression/level_reward_controller.h"
#include "progression_fixture.h"

namespace progression_test {
namespace {

// Builds the reward panel by hand, then plays wins against it in game time and compares what the
// player sees with what the store holds. A win is Open, a timed fill and Close: Open shows the
// stored count, the fill adds one to it, and Close runs the callback given to Open, which the
// fixture counts in closed. The tests must advance engine time between these calls, because a
// Close that comes during the fill does nothing.
class LevelRewardTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        rw::AwakeBatch batch(engine);
        rw::SceneObject& panel = Rect("LevelReward");
        reward = &panel.AddComponent<LevelRewardController>();
        reward->clothData = cloth::DefaultClothEntries();
        reward->main = &Rect("Main", &panel.transform()).transform();
        reward->bodyImg = &Img("Body", &panel.transform());
        reward->percentTxt = &Txt("Percent", &panel.transform());
        reward->effect = &Rect("Effect", &panel.transform());
        reward->notiTxt = &Rect("Noti", &panel.transform());
        reward->closeBtn = &Rect("Close", &panel.transform()).transform();
        // Hidden from the start, so an active panel in a test can only be the work of Open, and
        // one still inactive shows that Open skipped it.
        panel.SetActive(false);
    }
    void OpenCounting() {
        reward->Open([this] { ++closed; });
    }
    // Open, fill, close: one win.
    void Win() {
        OpenCounting();
        // Long enough for the fill to end and the close button to arrive. With a shorter wait
        // Close would be ignored and closed would fall behind the wins.
        Seconds(3);
        reward->Close();
        Seconds(1);
    }
    std::string Percent() const { return reward->percentTxt->text; }

    LevelRewardController* reward = nullptr;
    int closed = 0;
};

TEST_F(LevelRewardTest, FromEightyToAHundredPercentOwnsTheSkin) {
    // Four of the five adverts a skin costs, so the panel opens at 4 / 5 = 80 % and this one win
    // completes it.
    StoredSkin(0, 1).adsWatched = 4;
    OpenCounting();
    EXPECT_TRUE(reward->sceneObject().activeSelf());
    EXPECT_EQ(Percent(), "80%");
    EXPECT_FLOAT_EQ(reward->bodyImg->fillAmount(), 0.8f);
    Seconds(0.6f);
    // Stored when the fill starts, before its animation.
    EXPECT_EQ(StoredSkin(0, 1).adsWatched, 5);
    EXPECT_EQ(Unlocks(), std::vector<std::string>{"0/1/reward"});
    EXPECT_FALSE(reward->effect->activeSelf());
    // 1.8 s after Open: the label, the fill amount and the effect catch up with the count that was
    // stored earlier.
    Seconds(1.2f);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_FLOAT_EQ(reward->bodyImg->fillAmount(), 1.0f);
    EXPECT_TRUE(reward->effect->activeSelf());
    EXPECT_TRUE(reward->notiTxt->activeSelf());
}

TEST_F(LevelRewardTest, FromZeroTheClothFillsToTwentyPercent) {
    OpenCounting();
    EXPECT_EQ(Percent(), "0%");
    EXPECT_FLOAT_EQ(reward->bodyImg->fillAmount(), 0.0f);
    Seconds(2.5f);
    EXPECT_EQ(Percent(), "20%");
    EXPECT_NEAR(reward->bodyImg->fillAmount(), 0.2f, 1e-5);
    EXPECT_FALSE(reward->effect->activeSelf());
    EXPECT_EQ(StoredSkin(0, 1).adsWatched, 1);
    EXPECT_TRUE(Unlocks().empty());
}

TEST_F(LevelRewardTest, CloseIsIgnoredDuringTheFillAndRunsTheCallbackOnce) {
    OpenCounting();
    Seconds(1.0f);
    reward->Close();
    Seconds(1.0f);
    EXPECT_TRUE(reward->sceneObject().activeSelf());
    EXPECT_EQ(closed, 0);
    // The button shows 0.5 s after the fill ends.
    EXPECT_LT(reward->closeBtn->localScale().x, 0.5f);
    Seconds(1.0f);
    EXPECT_NEAR(reward->closeBtn->localScale().x, 1.0f, 1e-3);
    reward->Close();
    // Three calls to Close reach the panel once the fill is over, yet closed must end at 1, or one
    // win would run its follow-up more than once.
    reward->Close();  // a second tap while it scales out
    Seconds(0.3f);
    reward->Close();
    Seconds(0.5f);
    EXPECT_FALSE(reward->sceneObject().activeSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(StoredSkin(0, 1).adsWatched, 1);
}

TEST_F(LevelRewardTest, EveryClothOwnedSkipsThePanel) {
    OwnAllBut({});
    OpenCounting();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(reward->sceneObject().activeSelf());
    EXPECT_EQ(reward->ChooseClothIndex(), -1);
}

TEST_F(LevelRewardTest, EveryRewardableSkinIsReachedInOrderAndNoneIsCreditedPastOwned) {
    std::vector<std::pair<int, int>> order;
    // 7 ranks with 4 rewardable skins each, at 5 wins a skin: 140 wins use up everything there is
    // to give.
    for (int win = 0; win < 28 * 5; ++win) {
        const int index = reward->ChooseClothToReward();
        ASSERT_GE(index, 0) << "win " << win;
        const CardDataAsset& e = reward->clothData[static_cast<size_t>(index)];
        // Five wins in a row on one skin leave one entry. A skin left early and returned to later
        // would be entered twice and push the size past 28.
        if (order.empty() || order.back() != std::make_pair(e.beautyLevelId, e.skinOfLevel)) {
            order.emplace_back(e.beautyLevelId, e.skinOfLevel);
        }
        Win();
    }
    ASSERT_EQ(order.size(), 28u);
    for (int c = 0; c < 7; ++c) {
        // Skin 0 of a rank is not a reward, hence s - 1: rank 2, skin 3 is expected at 4 * 2 + 3 -
        // 1 = 10.
        for (int s = 1; s < 5; ++s) EXPECT_EQ(order[static_cast<size_t>(4 * c + s - 1)], std::make_pair(c, s));
    }
    for (const auto& rank : db->ShopData().ranks) {
        for (const auto& s : rank.skins) EXPECT_EQ(s.adsWatched, 5);
    }
    EXPECT_EQ(Unlocks().size(), 28u);
    EXPECT_EQ(closed, 28 * 5);
    // And after the last one the panel is skipped.
    OpenCounting();
    EXPECT_EQ(closed, 28 * 5 + 1);
}

TEST(ClothEntries, TheShippedEntriesNameTheirOwnSkinAndAShortListIsRefused) {
    EXPECT_EQ(cloth::CheckClothEntries(cloth::DefaultClothEntries()), std::nullopt);
    auto shortList = cloth::DefaultClothEntries();
    shortList.resize(16);
    EXPECT_TRUE(cloth::CheckClothEntries(shortList).has_value());
    auto swapped = cloth::DefaultClothEntries();
    // The length stays right here, so only the check of each entry against its place can refuse
    // the list.
    std::swap(swapped[2], swapped[4]);
    EXPECT_TRUE(cloth::CheckClothEntries(swapped).has_value());
}

}  // namespace
}  // namespace progression_test
