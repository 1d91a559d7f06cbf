// The player's interfaces are found on her object by the pickups and obstacles; the flow's
// counters are shared through one record.
#include <gtest/gtest.h>

#include "core/game_controller_state.h"
#include "platform/engine/engine.h"
#include "player/player_interfaces.h"

namespace {

class Eater : public rw::Component, public IEatFood, public ISlip {
public:
    void DoEat(Food food) override { eaten += food.calo; }
    void DoSlip() override { ++slips; }
    int eaten = 0, slips = 0;
};

TEST(PlayerTypes, InterfacesAreFoundOnTheObjectAndHeldByRef) {
    rw::Engine engine;
    auto& object = rw::SceneObject::Create("Player");
    object.AddComponent<Eater>();
    IEatFood* eat = object.GetComponent<IEatFood>();
    ASSERT_NE(eat, nullptr);
    eat->DoEat({FoodType::FastFood, 0, 7});
    ASSERT_NE(object.GetComponent<ISlip>(), nullptr);
    EXPECT_EQ(object.GetComponent<IBeauty>(), nullptr);

    rw::Ref<ISlip> slip = object.GetComponent<ISlip>();
    EXPECT_TRUE(slip);
    engine.Destroy(object);
    engine.RunFrames(1);
    EXPECT_FALSE(slip);  // the interface reads as absent with its object
}

TEST(PlayerTypes, CurrentLevelIsTheSceneLevel) {
    const int before = LevelGame::sceneLevel;
    GameControllerState::currentLevel = 7;
    EXPECT_EQ(LevelGame::sceneLevel, 7);
    LevelGame::sceneLevel = before;

    GameControllerState::hamburger = 3;
    GameControllerState::startTime = 9;
    GameControllerState::gamePlayNum = 2;
    GameControllerState::ResetLevelCounters();
    EXPECT_EQ(GameControllerState::hamburger, 0);
    EXPECT_EQ(GameControllerState::startTime, 0);
    EXPECT_EQ(GameControllerState::gamePlayNum, 2);  // counts plays over the run
    GameControllerState::gamePlayNum = 0;
}

}  // namespace
