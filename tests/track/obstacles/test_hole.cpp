// Holes with the real player: at the limit she clears it keeping her place across the road, one
// heavier lands in the gap and falls, and a revive puts her past the hole.
#include "obstacle_fixture.h"
#include "track/hole_object.h"

namespace {

const char* kHole = R"({"kind": "Hole", "z": 30, "length": 24})";

HoleObject* Hole(const ObstacleBuild& b) {
    for (rw::Transform* child : b.obstacles.at(0)->transform().children()) {
        if (auto* h = child->sceneObject().GetComponent<HoleObject>()) return h;
    }
    return nullptr;
}

class HoleTest : public ObstacleTest {
protected:
    // Off the middle of the road, with no finger on the screen to steer her back.
    void Place(float x) {
        player->transform().SetPosition({x, 0, 0});
        player->Movement()->CanHorizontalMove(false);
    }
};

TEST_F(HoleTest, AWeightAtTheLimitClearsTheHoleAndKeepsHerOffset) {
    Build(kHole, 60, 10);
    Place(1.5f);
    HoleObject* hole = Hole(obstacles);
    ASSERT_TRUE(hole);
    ASSERT_TRUE(RunUntil([&] { return player->State() == PlayerState::Jumping; }));
    EXPECT_EQ(player->Movement()->Speed(), 0);
    // She is handed back 0.1 s before the jump ends: running again, still in the air.
    ASSERT_TRUE(RunUntil([&] { return player->State() == PlayerState::Walking; }, 2));
    EXPECT_TRUE(player->Movement()->IsJumping());
    ASSERT_TRUE(RunUntil([&] { return !player->Movement()->IsJumping(); }, 1));
    const rw::vec3 landed = player->transform().position();
    EXPECT_NEAR(landed.x, 1.5f, 0.05f);
    // On the road beyond the gap, which ends 3 short of the landing point.
    EXPECT_GT(landed.z, hole->stopJumpPosition->transform().position().z - 3);
    ASSERT_TRUE(RunUntil([&] { return Z() > 90; }, 5));
    EXPECT_EQ(hubs->revive, 0);
    EXPECT_TRUE(GameControllerState::failingReason.empty());
}

TEST_F(HoleTest, OneHeavierLandsInTheGapFallsAndDies) {
    Build(kHole, 60, 11);
    HoleObject* hole = Hole(obstacles);
    ASSERT_TRUE(RunUntil([&] { return player->State() == PlayerState::Jumping; }));
    ASSERT_TRUE(RunUntil([&] { return GameControllerState::failingReason == "DEAD_HOLE"; }, 2));
    const float s = hole->startJumpPosition->transform().position().z;
    const float e = hole->stopJumpPosition->transform().position().z;
    EXPECT_GT(Z(), s);
    EXPECT_LT(Z(), e - 3);
    ASSERT_TRUE(RunUntil([&] { return hubs->revive > 0; }, 5));
    EXPECT_EQ(player->State(), PlayerState::Dead);
}

TEST_F(HoleTest, ARevivedRunnerStartsPastTheHoleThatLetHerFall) {
    Build(kHole, 60, 40);
    ASSERT_TRUE(RunUntil([&] { return hubs->revive > 0; }, 10));
    Revive();
    EXPECT_GE(Z(), 60);
    ASSERT_TRUE(RunUntil([&] { return Z() > 100; }, 10));
    EXPECT_EQ(hubs->revive, 1);
    EXPECT_EQ(player->State(), PlayerState::Walking);
}

}  // namespace
