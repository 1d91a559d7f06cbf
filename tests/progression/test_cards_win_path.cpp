// The cards in the win sequence: three keys and a locked skin open them at a win; closing them
// goes on to the level reward and the win hub, once, however often close is tapped.
#include <gtest/gtest.h>

#include "platform/engine/transform.h"
#include "player/player_fixture.h"
#include "progression/card_controller.h"
#include "progression/card_item.h"
#include "platform/ui/rect_transform.h"

namespace player_test {
namespace {

class CardsWinPathTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakeTestPlayer();
        {
            rw::AwakeBatch batch(engine);
            rw::SceneObject& object = engine.CreateObject("KeyCards");
            object.AddComponent<rw::RectTransform>();
            cards = &object.AddComponent<CardController>();
            cards->cardDataAssets = cloth::DefaultClothEntries();
            for (int i = 0; i < 5; ++i) {
                rw::SceneObject& card = engine.CreateObject("Card", &object.transform());
                cards->cardData.push_back({&card.transform(), &card.AddComponent<CardItem>()});
            }
            object.SetActive(false);
        }
        hubs->hasKeySystem = true;
        hubs->hasReward = true;
        engine.RunFrames(1);
    }
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 60 + 0.5f)); }
    CardController* cards = nullptr;
};

TEST_F(CardsWinPathTest, ClosingTheCardsLeadsToTheRewardAndTheWinHubOnce) {
    db->NUM_OF_KEY(3);
    player->ShowWinPopup(0, false);
    Seconds(0.1f);
    ASSERT_EQ(hubs->events, std::vector<std::string>{"keys"});
    cards->Open();  // what the HUD's keySys does
    Seconds(6.5f);
    cards->Close();
    Seconds(0.4f);
    cards->Close();  // a second tap while it scales out
    Seconds(2.0f);
    EXPECT_EQ(hubs->events, (std::vector<std::string>{"keys", "reward"}));
    ASSERT_TRUE(hubs->rewardClosed);
    hubs->rewardClosed();
    Seconds(0.2f);
    EXPECT_EQ(hubs->events, (std::vector<std::string>{"keys", "reward", "win"}));
    EXPECT_EQ(hubs->Count("win"), 1);
}

}  // namespace
}  // namespace player_test
