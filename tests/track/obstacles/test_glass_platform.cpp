// The glass floor with the real player: she walks it slowly while the men wait, it cracks above
// 50 and shatters above 80 (never at exactly either), eating on it counts at once, and a revive
// after a shatter puts her past it.
#include "obstacle_fixture.h"
#include "track/glass_platform.h"

namespace {

// The room starts at 30 and is 36 long, so it ends at 66; the tests pass 72 as the revive point, 6
// past it.
const char* kGlass = R"({"kind": "GlassPlatform", "z": 30, "length": 36})";

// Looks only at the direct children of the first obstacle and gives null when none carries the
// glass; with no obstacle built, at(0) throws.
GlassPlatfom* Glass(const ObstacleBuild& b) {
    for (rw::Transform* child : b.obstacles.at(0)->transform().children()) {
        if (auto* g = child->sceneObject().GetComponent<GlassPlatfom>()) return g;
    }
    return nullptr;
}

struct GlassCase {
    int weight;
    // cracks tells whether a crack has been spawned by half a second after she steps on. At 81 it
    // is false although the glass breaks, since the shatter comes before the first crack is due.
    bool cracks, shatters;
};

class GlassOutcome : public ObstacleTest, public ::testing::WithParamInterface<GlassCase> {};

TEST_P(GlassOutcome, FollowsFromHerWeight) {
    const GlassCase c = GetParam();
    Build(kGlass, 72, c.weight);
    GlassPlatfom* glass = Glass(obstacles);
    ASSERT_TRUE(glass);
    ASSERT_TRUE(RunUntil([&] { return glass->isPlayerOnGlass; }));
    EXPECT_EQ(player->State(), PlayerState::MovingOnGlass);
    EXPECT_FALSE(followers->follow);
    // 30 frames are 0.5 s: late enough for the crack due at 0.3 s, too early for the one due at
    // 0.8 s.
    Frames(30);
    EXPECT_EQ(glass->IsBroken(), c.shatters);
    EXPECT_EQ(!glass->BreakingFxSpawned().empty(), c.cracks);
    if (c.shatters) {
        EXPECT_EQ(GameControllerState::failingReason, "DEAD_GLASS");
        EXPECT_FALSE(glass->glassCollision->enabled());
        // The hub opens some time after the shatter, so the test waits for it before it reads her
        // state.
        ASSERT_TRUE(RunUntil([&] { return hubs->revive > 0; }, 5));
        EXPECT_EQ(player->State(), PlayerState::Dead);
    } else {
        ASSERT_TRUE(RunUntil([&] { return !glass->isPlayerOnGlass; }));
        EXPECT_EQ(player->State(), PlayerState::Walking);
        EXPECT_TRUE(followers->follow);
        EXPECT_TRUE(GameControllerState::failingReason.empty());
    }
}

// Both limits are "greater than".
INSTANTIATE_TEST_SUITE_P(Glass, GlassOutcome,
                         ::testing::Values(GlassCase{50, false, false}, GlassCase{51, true, false},
                                           GlassCase{80, true, false}, GlassCase{81, false, true}));

// The checks fall 17, 20, 48 and 52 frames after contact, which is 0.28, 0.33, 0.80 and 0.87 s at
// 60 frames a second, and so close in on the first and the second crack from both sides.
TEST_F(ObstacleTest, CracksComeEveryHalfSecondFromThreeTenthsInAndStayWhenSheLeaves) {
    Build(kGlass, 72, 60);
    GlassPlatfom* glass = Glass(obstacles);
    ASSERT_TRUE(RunUntil([&] { return glass->isPlayerOnGlass; }));
    Frames(17);  // 0.28 s
    EXPECT_TRUE(glass->BreakingFxSpawned().empty());
    Frames(3);
    EXPECT_EQ(glass->BreakingFxSpawned().size(), 1u);
    Frames(28);
    EXPECT_EQ(glass->BreakingFxSpawned().size(), 1u);
    Frames(4);
    EXPECT_EQ(glass->BreakingFxSpawned().size(), 2u);
    ASSERT_TRUE(RunUntil([&] { return !glass->isPlayerOnGlass; }));
    // Counted once she is off the glass; the 60 frames that follow span two crack intervals, so a
    // timer still running would add to it.
    const size_t cracks = glass->BreakingFxSpawned().size();
    Frames(60);
    EXPECT_EQ(glass->BreakingFxSpawned().size(), cracks);
    for (auto& crack : glass->BreakingFxSpawned()) EXPECT_TRUE(crack->activeSelf());
}

// At 70 the glass cracks but holds; the 20 she eats brings her to 90, above the limit of 80.
TEST_F(ObstacleTest, EatingPastTheFallWeightOnTheGlassShattersItThere) {
    Build(kGlass, 72, 70);
    GlassPlatfom* glass = Glass(obstacles);
    ASSERT_TRUE(RunUntil([&] { return glass->isPlayerOnGlass; }));
    Frames(40);
    ASSERT_FALSE(glass->IsBroken());
    const size_t cracks = glass->BreakingFxSpawned().size();
    EXPECT_GT(cracks, 0u);
    Eat(20);
    Frames(2);
    EXPECT_TRUE(glass->IsBroken());
    // The shatter switches the cracks already laid off, unlike her walking off the glass, which
    // leaves them showing.
    for (auto& crack : glass->BreakingFxSpawned()) EXPECT_FALSE(crack->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return hubs->revive > 0; }, 5));
}

TEST_F(ObstacleTest, ARevivedRunnerStartsPastTheShatteredGlassAndRunsOn) {
    Build(kGlass, 72, 90);
    ASSERT_TRUE(RunUntil([&] { return hubs->revive > 0; }, 10));
    Revive();
    EXPECT_GE(Z(), 72);
    ASSERT_TRUE(RunUntil([&] { return Z() > 110; }, 10));
    // Still 1 after the run to 110: the broken glass behind her has not killed her a second time.
    EXPECT_EQ(hubs->revive, 1);
    EXPECT_EQ(player->State(), PlayerState::Walking);
}

}  // namespace
