// The horizontal bar with the real player: below 75 she crosses, at 75 the test 0.3 s after the
// grab kills her and the bar drops its fragments, food eaten while hanging is tested at once,
// and a revive puts her past the bar.
#include "obstacle_fixture.h"
#include "track/horizontal_bar.h"

namespace {

// The room ends at 72, which puts the revive point at 78; the bar is built from four fragments.
const char* kBar = R"({"kind": "HorizontalBar", "z": 30, "length": 42, "horizontalBar": {"fragments": 4}})";

// The bar's component sits on a child of the obstacle, not on the obstacle itself; null means that
// no child has it.
HorizontalBarController* Bar(const ObstacleBuild& b) {
    for (rw::Transform* child : b.obstacles.at(0)->transform().children()) {
        if (auto* bar = child->sceneObject().GetComponent<HorizontalBarController>()) return bar;
    }
    return nullptr;
}

// Hanging is read from the way her movement is steered, not from her PlayerState.
bool Hanging(PlayerController& p) { return p.Movement()->IsRotateMovementControl(); }

// 74 is the heaviest whole weight that still crosses. Bar mode and her jumping flag must both be
// cleared by the time she lets go, or the run after it would start in the wrong mode.
TEST_F(ObstacleTest, BelowTheLimitSheCrossesTheBarAndRunsOn) {
    Build(kBar, 78, 74);
    ASSERT_TRUE(RunUntil([&] { return Hanging(*player); }));
    EXPECT_TRUE(helper->IsHorizontalBarMode());
    EXPECT_FALSE(followers->follow);
    ASSERT_TRUE(RunUntil([&] { return !Hanging(*player); }));
    EXPECT_FALSE(helper->IsHorizontalBarMode());
    EXPECT_FALSE(player->Movement()->IsJumping());
    ASSERT_TRUE(RunUntil([&] { return Z() > 100; }, 5));
    EXPECT_EQ(player->State(), PlayerState::Walking);
    EXPECT_EQ(hubs->revive, 0);
    EXPECT_FALSE(Bar(obstacles)->IsBreck());
}

TEST_F(ObstacleTest, AtTheLimitTheBarBreaksAndTheReasonComesAfterTheLastFragment) {
    Build(kBar, 78, 75);
    HorizontalBarController* bar = Bar(obstacles);
    ASSERT_TRUE(RunUntil([&] { return Hanging(*player); }));
    // 17 frames are 0.28 s and 19 are 0.32 s, one check on each side of the weight test at 0.3 s.
    Frames(17);
    EXPECT_NE(player->State(), PlayerState::Dead);
    Frames(2);
    EXPECT_EQ(player->State(), PlayerState::Dead);
    EXPECT_TRUE(bar->IsBreck());
    // Death and the first falling fragment come at once, but the reason stays empty until the
    // other fragments have been let go too. A fragment falls once its body is no longer kinematic.
    EXPECT_TRUE(GameControllerState::failingReason.empty());
    EXPECT_FALSE(bar->frags[0]->body->isKinematic);
    ASSERT_TRUE(RunUntil([&] { return GameControllerState::failingReason == "DEAD_BAR"; }, 2));
    for (auto& frag : bar->frags) EXPECT_FALSE(frag->body->isKinematic);
    EXPECT_FALSE(bar->collider->enabled());
    EXPECT_EQ(hubs->revive, 1);
}

TEST_F(ObstacleTest, EatingOnTheBarTestsHerWeightAtOnce) {
    Build(kBar, 78, 60);
    ASSERT_TRUE(RunUntil([&] { return Hanging(*player); }));
    // Half a second takes her past the test at 0.3 s, which 60 passes, so only the food can kill
    // her now: 60 and 20 make 80, over the limit.
    Frames(30);
    ASSERT_NE(player->State(), PlayerState::Dead);
    Eat(20);
    // No frame runs between the meal and this check, so the weight is tested inside the DoEat
    // call.
    EXPECT_EQ(player->State(), PlayerState::Dead);
    EXPECT_TRUE(Bar(obstacles)->IsBreck());
}

TEST_F(ObstacleTest, ARevivedRunnerStartsPastTheBrokenBarAndRunsOn) {
    Build(kBar, 78, 90);
    ASSERT_TRUE(RunUntil([&] { return hubs->revive > 0; }, 10));
    player->GetPlayerInfo().weight = 90;  // the revive keeps her weight
    Revive();
    EXPECT_GE(Z(), 78);
    EXPECT_FALSE(Hanging(*player));
    ASSERT_TRUE(RunUntil([&] { return Z() > 110; }, 10));
    // At 90 she is still too heavy for the bar, so meeting it again would have opened the hub a
    // second time.
    EXPECT_EQ(hubs->revive, 1);
    EXPECT_EQ(player->State(), PlayerState::Walking);
}

}  // namespace
