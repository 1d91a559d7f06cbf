// Heavy walls with the real player: the push costs her weight one step after contact, a wall
// she can push bursts, one she cannot kills her, and a revive does not meet it again.
#include "obstacle_fixture.h"
#include "track/heavy_wall.h"

namespace {

const char* kOneWall = R"({"kind": "HeavyWall", "z": 30, "length": 24, "heavyWall": {"walls": [{"x": 0, "weight": 10}]}})";

HeavyWall* FirstWall(const ObstacleBuild& b) {
    auto* group = b.obstacles.at(0)->GetComponent<WallGroup>();
    return group ? group->walls.at(0).wall.Get() : nullptr;
}

TEST_F(ObstacleTest, TheWallsFirstLossComesOneStepAfterContact) {
    Build(kOneWall, 60, 30);
    HeavyWall* wall = FirstWall(obstacles);
    ASSERT_TRUE(wall);
    ASSERT_TRUE(RunUntil([&] { return player->State() == PlayerState::PushingWall; }));
    EXPECT_EQ(Weight(), 30);
    Frames(27);  // 0.45 s
    EXPECT_EQ(Weight(), 30);
    EXPECT_EQ(wall->weight, 10);
    Frames(6);
    EXPECT_EQ(Weight(), 28);
    EXPECT_EQ(wall->weight, 8);
    EXPECT_FALSE(player->Movement()->IsEnableControlling());
}

struct WallCase {
    int wall, weight;
    bool passes;
    int weightAfter;
    float seconds;  // from contact to the burst or the death
};

class WallOutcome : public ObstacleTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallOutcome, FollowsFromTheNumberAndHerWeight) {
    const WallCase c = GetParam();
    Build(R"({"kind": "HeavyWall", "z": 30, "length": 24, "heavyWall": {"walls": [{"x": 0, "weight": )" +
              std::to_string(c.wall) + "}]}}",
          60, c.weight);
    HeavyWall* wall = FirstWall(obstacles);
    ASSERT_TRUE(wall);
    // A wall of 0 bursts in the frame she touches it: she is never seen pushing it.
    ASSERT_TRUE(RunUntil([&] { return player->State() == PlayerState::PushingWall || wall->IsSpent(); }));
    const float contact = engine.time().time;
    ASSERT_TRUE(RunUntil([&] { return wall->IsSpent(); }));
    EXPECT_NEAR(engine.time().time - contact, c.seconds, 0.05f);
    EXPECT_EQ(Weight(), c.weightAfter);
    if (c.passes) {
        EXPECT_EQ(player->State(), PlayerState::Walking);
        EXPECT_EQ(hubs->revive, 0);
        EXPECT_TRUE(player->Movement()->IsEnableControlling());
    } else {
        EXPECT_EQ(player->State(), PlayerState::Dead);
        EXPECT_EQ(GameControllerState::failingReason, "DEAD_WALL");
        EXPECT_EQ(hubs->revive, 1);
    }
}

// Exactly 0 on the last step passes; wall 10 against 9 dies at the fifth step, at -1.
INSTANTIATE_TEST_SUITE_P(Walls, WallOutcome,
                         ::testing::Values(WallCase{10, 10, true, 0, 2.5f}, WallCase{10, 9, false, -1, 2.5f},
                                           WallCase{10, 30, true, 20, 2.5f}, WallCase{0, 5, true, 5, 0}));

TEST_F(ObstacleTest, TheWallNumberShowsOnItsFaceAndCountsDown) {
    Build(kOneWall, 60, 40);
    HeavyWall* wall = FirstWall(obstacles);
    ASSERT_TRUE(wall && wall->heavyText);
    EXPECT_EQ(wall->heavyText->text(), "10");
    ASSERT_TRUE(RunUntil([&] { return wall->weight == 6; }));
    EXPECT_EQ(wall->heavyText->text(), "6");
}

TEST_F(ObstacleTest, ARevivedRunnerStartsPastTheWallThatBeatHerAndRunsOn) {
    Build(R"({"kind": "HeavyWall", "z": 30, "length": 24, "heavyWall": {"walls": [{"x": 0, "weight": 40}], "decreasedWeight": 10}})",
          60, 10);
    HeavyWall* wall = FirstWall(obstacles);
    ASSERT_TRUE(RunUntil([&] { return player->State() == PlayerState::Dead; }));
    EXPECT_EQ(wall->weight, 30);  // it stays where it beat her, with its number
    Revive();
    EXPECT_GE(Z(), 60);
    EXPECT_LT(wall->transform().position().z, Z());
    const int revives = hubs->revive;
    ASSERT_TRUE(RunUntil([&] { return Z() > 100; }, 10));
    EXPECT_EQ(hubs->revive, revives);
    EXPECT_EQ(player->State(), PlayerState::Walking);
}

}  // namespace
