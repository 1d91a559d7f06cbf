// Pickups on the track: what they hand the player through her small interfaces, that food and
// lipstick are gone afterwards, that mud stays, and the burst each leaves.
#include <gtest/gtest.h>

#include "fake_runner.h"
#include "platform/render/particle_preset.h"
#include "platform/render/particle_system.h"
#include "support/world.h"
#include "track/beauty_item.h"
#include "track/food_item.h"
#include "track/pickup_pop.h"
#include "track/slip_item.h"

namespace {

// Fixture for scenes with one body and pickups built in code. Bodies are teleported rather than
// walked, so a pickup only notices them during the physics steps that follow each move.
class PickupTest : public rw::test::WorldTest {
protected:
    // One physics step per call.
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Step(0.02f);
    }
    // Builds a trigger box at the position with a T on it. The component comes back with its
    // default data, so tests set foodInfo, beauty or popColor before the first Step.
    template <class T>
    T& Pickup(rw::vec3 position) {
        rw::SceneObject& o = engine.CreateObject("pickup");
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<rw::BoxCollider>();
        box.SetIsTrigger(true);
        return o.AddComponent<T>();
    }
    // Walks the object through the pickup at z = 5 and out again.
    void PassThrough(rw::SceneObject& body) {
        // Three steps inside the box against one handover expected by the tests: a pickup must act
        // per entry, not per step. The step at z = 9 lets the exit register, so a later pass
        // counts as a new entry. Both moves set x to 0, so this only suits pickups on the centre
        // line.
        body.transform().SetPosition({0, 0, 5});
        Step(3);
        body.transform().SetPosition({0, 0, 9});
        Step();
    }
};

TEST_F(PickupTest, FoodOfEachTypeIsEatenOnceAndThenGone) {
    // The values cover a gain in both fields, a negative calo (-15) and a key that carries zeros,
    // which must still be handed over.
    const Food foods[] = {{FoodType::FastFood, 10, 10}, {FoodType::HealthFood, 5, -15}, {FoodType::Key, 0, 0}};
    for (const Food& food : foods) {
        FoodItem& item = Pickup<FoodItem>({0, 0, 5});
        item.foodInfo = food;
        FakeRunner& runner = MakeRunner(engine, {0, 0, 0});
        Step();
        PassThrough(runner.sceneObject());
        // Stops the test before eaten[0] is read from an empty list, and prints the type to tell
        // which food failed.
        ASSERT_EQ(runner.eaten.size(), 1u) << static_cast<int>(food.type);
        EXPECT_EQ(runner.eaten[0].type, food.type);
        EXPECT_EQ(runner.eaten[0].energy, food.energy);
        EXPECT_EQ(runner.eaten[0].calo, food.calo);
        EXPECT_FALSE(item.sceneObject().activeSelf());
        // Back over the spot (a revive behind it): it stays gone.
        runner.transform().SetPosition({0, 0, 0});
        Step();
        PassThrough(runner.sceneObject());
        EXPECT_EQ(runner.eaten.size(), 1u);
        // Runner and item both go before the next round, so each food meets a fresh runner whose
        // eaten list starts empty.
        engine.Destroy(runner.sceneObject());
        engine.Destroy(item.sceneObject());
        Step();
    }
}

TEST_F(PickupTest, LipstickHandsItsBeautyOnceAndThenGone) {
    BeautyItem& item = Pickup<BeautyItem>({0, 0, 5});
    item.beauty = Beauty{2};
    FakeRunner& runner = MakeRunner(engine, {0, 0, 0});
    Step();
    PassThrough(runner.sceneObject());
    ASSERT_EQ(runner.beauties.size(), 1u);
    EXPECT_EQ(runner.beauties[0].beauty, 2);
    // The whole call list is compared, so an extra DoSlip or a second DoBeauty would fail too.
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"DoBeauty"}));
    EXPECT_FALSE(item.sceneObject().activeSelf());
}

TEST_F(PickupTest, MudSlipsOnEveryEntryAndStays) {
    SlipItem& mud = Pickup<SlipItem>({0, 0, 5});
    FakeRunner& runner = MakeRunner(engine, {0, 0, 0});
    Step();
    PassThrough(runner.sceneObject());
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"DoSlip"}));
    EXPECT_TRUE(mud.sceneObject().activeSelf());
    runner.transform().SetPosition({0, 0, 0});  // revived behind it
    // A step away from the mud separates the two passes, making the second a fresh entry.
    Step();
    PassThrough(runner.sceneObject());
    EXPECT_EQ(runner.calls, (std::vector<std::string>{"DoSlip", "DoSlip"}));
}

TEST_F(PickupTest, ABodyWithoutThePlayersInterfacesPassesEveryPickup) {
    // All three share one spot, so a single pass tests them together.
    FoodItem& food = Pickup<FoodItem>({0, 0, 5});
    BeautyItem& lipstick = Pickup<BeautyItem>({0, 0, 5});
    SlipItem& mud = Pickup<SlipItem>({0, 0, 5});
    rw::SceneObject& follower = MakeBody(engine, "Follower", {0, 0, 0});
    Step();
    PassThrough(follower);
    EXPECT_TRUE(food.sceneObject().activeSelf());
    EXPECT_TRUE(lipstick.sceneObject().activeSelf());
    EXPECT_TRUE(mud.sceneObject().activeSelf());
}

TEST_F(PickupTest, ATakenPickupLeavesABurstInItsColourThatCleansItselfUp) {
    rw::ParticlePreset pop;
    pop.name = "pickup_pop";
    pop.burstCount = 8;
    // White here and orange on the item, so the colour check below can only pass if popColor
    // replaces the preset's own.
    pop.startColor = {1, 1, 1, 1};
    rw::ParticlePresets::Shared().Add(pop);

    FoodItem& item = Pickup<FoodItem>({1, 0, 5});
    item.popColor = {1, 0.5f, 0, 1};
    FakeRunner& runner = MakeRunner(engine, {1, 0, 0});
    Step();
    // Set directly because PassThrough would move the runner to x = 0. The offset of 1 also tells
    // the pickup's position from the origin.
    runner.transform().SetPosition({1, 0, 5});
    Step();
    ASSERT_EQ(runner.eaten.size(), 1u);

    rw::ParticleSystem* burst = nullptr;
    // The burst is looked up among the root objects, apart from the pickup, which is named
    // "pickup".
    for (rw::SceneObject* o : engine.scenes().GetActiveScene()->GetRootObjects()) {
        if (o->name() == "pickup_pop") burst = o->GetComponent<rw::ParticleSystem>();
    }
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->startColor, (rw::vec4{1, 0.5f, 0, 1}));
    EXPECT_EQ(burst->burstCount, 8);
    EXPECT_NEAR(burst->transform().position().x, 1, 1e-5);
    EXPECT_TRUE(burst->isPlaying());
    // Taken while the burst still lives; it tests false once the object is destroyed, when the raw
    // pointer may no longer be used.
    rw::Ref<rw::ParticleSystem> kept(burst);
    // Turns seconds into frames at 60 per second, with 5 spare: a lifetime of 1 would run 65
    // frames.
    engine.RunFrames(static_cast<int>(PickupPop::kLifetime * 60) + 5);
    EXPECT_FALSE(kept);
}

}  // namespace
