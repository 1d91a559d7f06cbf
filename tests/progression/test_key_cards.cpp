// The key cards: the skins dealt, the shuffle, opening with and without keys, keys for an
// advert, and a close that runs the win step once.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "progression/card_controller.h"
#include "progression/card_item.h"
#include "progression/key_system_effect.h"
#include "progression_fixture.h"

namespace progression_test {
namespace {

class KeyCardsTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // The batch lasts to the end of SetUp, so the fields are filled in and the panel is
        // switched off before it closes.
        rw::AwakeBatch batch(engine);
        rw::SceneObject& object = Rect("KeyCards");
        cards = &object.AddComponent<CardController>();
        cards->cardDataAssets = cloth::DefaultClothEntries();
        cards->emptyCardDataAsset = {0, 0, CardType::Empty, "empty", ""};
        rw::SceneObject& main = Rect("Main", &object.transform());
        cards->main = &main.transform();
        cards->keyNumTxt = &Txt("Keys", &main.transform());
        cards->watchAd = &Rect("Ad", &main.transform()).AddComponent<rw::Button>();
        for (int i = 0; i < 6; ++i) {
            rw::SceneObject& point = Rect("Point" + std::to_string(i), &main.transform());
            // Slots stand 100 apart, so a card's x divided by 100 gives its slot number.
            point.transform().SetLocalPosition({static_cast<float>(i) * 100, 0, 0});
            rw::SceneObject& card = Rect("Card" + std::to_string(i), &main.transform());
            auto& item = card.AddComponent<CardItem>();
            item.img = &card.AddComponent<rw::Image>();
            cards->cardData.push_back({&point.transform(), &item});
        }
        object.SetActive(false);
    }
    CardItem& Card(size_t i) { return *cards->cardData[i].card.Get(); }
    // Waits out the whole opening: the terms add up to 6.3 s, or 378 frames, with 0.1 s counted
    // for each of the six cards. Tests that tap cards call this first, because cards refuse taps
    // until the shuffle is over.
    void OpenAndDeal() {
        cards->Open();
        Seconds(1.1f + 2.5f + 0.5f + 1.0f + 0.1f * 6 + 0.6f);
    }
    CardController* cards = nullptr;
};

TEST_F(KeyCardsTest, TwoLockedSkinsAreDealtToTheFirstTwoSlotsThenShuffled) {
    // With only two skins locked there are fewer prizes than cards, so the other four must be
    // filled with the empty card.
    OwnAllBut({{2, 3}, {5, 1}});
    db->NUM_OF_KEY(3);
    cards->Open();
    EXPECT_FALSE(cards->watchAd->interactable());
    EXPECT_EQ(cards->keyNumTxt->text, "x 3");
    // Contents are already set at this point, before the shuffle has ended, so they can be checked
    // in dealing order.
    Seconds(1.1f);
    EXPECT_EQ(Card(0).Data().beautyLevelId, 2);
    EXPECT_EQ(Card(0).Data().skinOfLevel, 3);
    EXPECT_EQ(Card(1).Data().beautyLevelId, 5);
    EXPECT_EQ(Card(1).Data().skinOfLevel, 1);
    for (size_t i = 2; i < 6; ++i) EXPECT_EQ(Card(i).Data().type, CardType::Empty);
    Seconds(5);
    EXPECT_TRUE(cards->IsDealt());
    EXPECT_TRUE(cards->watchAd->interactable());
    // Every card lies on a slot of its own.
    std::set<int> slots;
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(Card(i).isCanOpen);
        // Rounding absorbs small errors left by the movement. The set drops duplicates: two cards
        // both at x = 200 would leave five numbers and fail the comparison below.
        slots.insert(static_cast<int>(std::lround(Card(i).transform().localPosition().x / 100)));
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

// Two seconds in, the cards already have contents, so OpenCard does not throw as it does on an
// undealt card. It must simply refuse, leaving both the keys and the cards as they were.
TEST_F(KeyCardsTest, TapsDuringTheShuffleCostNothing) {
    db->NUM_OF_KEY(3);
    cards->Open();
    Seconds(2);
    for (size_t i = 0; i < 6; ++i) Card(i).OpenCard();
    EXPECT_EQ(db->NUM_OF_KEY(), 3);
    for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(Card(i).IsOpen());
}

TEST_F(KeyCardsTest, ACardOpenedWithAKeyGivesItsSkinAndWithoutKeysNothingHappens) {
    db->NUM_OF_KEY(1);
    OpenAndDeal();
    CardItem* skinCard = nullptr;
    CardItem* other = nullptr;
    // The card is found by its contents, not by a fixed index. Nothing was marked as owned here,
    // and skin 1 of rank 0 is expected among the cards dealt; the first card that differs serves
    // as the one to try without a key.
    for (size_t i = 0; i < 6; ++i) {
        if (Card(i).Data().beautyLevelId == 0 && Card(i).Data().skinOfLevel == 1) skinCard = &Card(i);
        else if (!other) other = &Card(i);
    }
    ASSERT_TRUE(skinCard && other);
    skinCard->OpenCard();
    // The key is spent at the tap itself, while the skin and its event are checked after the 0.7 s
    // wait.
    EXPECT_EQ(db->NUM_OF_KEY(), 0);
    EXPECT_EQ(cards->keyNumTxt->text, "x 0");
    Seconds(0.7f);
    EXPECT_EQ(StoredSkin(0, 1).adsWatched, 5);
    EXPECT_EQ(Unlocks(), std::vector<std::string>{"0/1/flip_card"});
    skinCard->OpenCard();  // already open
    other->OpenCard();     // no key left
    Seconds(0.7f);
    EXPECT_FALSE(other->IsOpen());
    EXPECT_EQ(db->NUM_OF_KEY(), 0);
}

// Starts from zero keys, so the total of 2 can come only from the reward. The frames before
// EarnReward let the request go through first, and those after it let the reward reach the store
// and the label.
TEST_F(KeyCardsTest, AnAdvertWatchedToTheEndGivesTwoKeys) {
    db->NUM_OF_KEY(0);
    OpenAndDeal();
    cards->RewardAd();
    engine.RunFrames(2);
    EarnReward();
    engine.RunFrames(2);
    EXPECT_EQ(db->NUM_OF_KEY(), 2);
    EXPECT_EQ(cards->keyNumTxt->text, "x 2");
}

// The panel was never opened, so no contents were dealt; the card throws instead of passing for an
// empty one.
TEST_F(KeyCardsTest, ACardWithoutContentRaises) {
    EXPECT_THROW(Card(0).OpenCard(), std::runtime_error);
}

// The second call lands 0.5 s into the closing and must not start it over: the panel is still
// closing then, and is switched off by 1.1 s.
TEST_F(KeyCardsTest, CloseIsIgnoredWhileClosing) {
    OpenAndDeal();
    cards->Close();
    Seconds(0.5f);
    cards->Close();
    EXPECT_TRUE(cards->IsClosing());
    Seconds(0.6f);
    EXPECT_FALSE(cards->sceneObject().activeSelf());
}

TEST_F(KeyCardsTest, TheKeyTotalChangesWhenTheFlightEnds) {
    // Held in an optional so that it can be ended by hand halfway through the test, once the
    // effect's fields are wired and before the first frame runs.
    std::optional<rw::AwakeBatch> batch(std::in_place, engine);
    rw::SceneObject& container = Rect("KeyContainer");
    auto& effect = container.AddComponent<KeySystemEffect>();
    effect.keyContainer = container.GetComponent<rw::RectTransform>();
    rw::SceneObject& icon = Rect("Icon", &container.transform());
    effect.key = &icon.transform();
    effect.totalKey = &Txt("Total", &icon.transform());
    rw::SceneObject& flying = Rect("Flying", &container.transform());
    effect.rect = flying.GetComponent<rw::RectTransform>();
    batch.reset();
    engine.RunFrames(1);
    EXPECT_EQ(effect.totalKey->text, "x0");
    db->NUM_OF_KEY(1);
    // The store already holds the new key when the event is pushed, but the label keeps the old
    // total during the flight: still x0 at 0.4 s, x1 by 0.6 s.
    EventDispatcher::Push(EventID::ShowKeyUserHas);
    EXPECT_EQ(effect.totalKey->text, "x0");
    Seconds(0.4f);
    EXPECT_EQ(effect.totalKey->text, "x0");
    Seconds(0.2f);
    EXPECT_EQ(effect.totalKey->text, "x1");
}

}  // namespace
}  // namespace progression_test
