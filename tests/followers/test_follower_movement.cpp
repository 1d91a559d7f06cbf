// A man's place behind the player and how he closes in on it.
#include <cmath>

#include "follower_fixture.h"

#include "core/event_dispatcher.h"
#include "platform/system/random.h"

namespace followers_test {
namespace {

TEST_F(FollowerTest, NoManTakesAPlaceWithinTwoTenthsOfHerLine) {
    MakePlayer();
    // Each man has a place of his own, so 400 men give a wide sample of draws from one start.
    MakeGroup(400);
    engine.RunFrames(1);
    for (int i = 0; i < 400; ++i) {
        const rw::vec3 offset = Man(i).followerMovement->offset;
        EXPECT_GT(std::fabs(offset.x), 0.2f) << i;
        EXPECT_LE(std::fabs(offset.x), 5.0f) << i;
        EXPECT_GE(offset.z, 1.5f) << i;
        EXPECT_LE(offset.z, 7.0f) << i;
        EXPECT_EQ(offset.y, 0) << i;
    }
}

TEST_F(FollowerTest, RedrawingRejectsEveryDrawNearHerLine) {
    MakePlayer();
    MakeGroup(1);
    engine.RunFrames(1);
    FollowerMovement& move = *Man(0).followerMovement;
    for (unsigned seed = 0; seed < 2000; ++seed) {
        // Seeding before each draw makes it repeatable, and the seed printed on failure is enough
        // to get the same bad draw back.
        rw::Random::InitState(seed);
        move.DrawOffset();
        ASSERT_GT(std::fabs(move.offset.x), 0.2f) << seed;
    }
}

TEST_F(FollowerTest, AFollowingManClosesInOnHisPlaceAndKeepsHisHeight) {
    Road({0, -0.5f, 0}, {8, 1, 400});
    MakePlayer({0, 0, 0}, 15);
    // He starts far behind her and 1.25 above the height she stands at, so both the approach and
    // the kept height can be seen.
    MakeGroup(1, {{2, 1.25f, -30}});
    engine.RunFrames(1);
    FollowerMovement& move = *Man(0).followerMovement;
    move.offset = {-1.5f, 0, 3};  // set by hand for exact numbers
    // The drag gives her movement the road's limits. His place at x = 0 - (-1.5) = 1.5 lies inside
    // them, so the clamp leaves it alone.
    DragOnRoad();
    EventDispatcher::Push(EventID::StartFollow);
    // A step covers a share of the way still left, not a fixed distance, so it takes many frames
    // to bring the rest under a thousandth.
    engine.RunFrames(300);
    const rw::vec3 p = Man(0).transform().position();
    EXPECT_NEAR(p.x, 1.5f, 1e-3);  // her x minus his offset: on her right
    EXPECT_NEAR(p.z, -3, 1e-3);
    EXPECT_FLOAT_EQ(p.y, 1.25f);
    EXPECT_EQ(Man(0).transform().rotation(), rw::quat(1, 0, 0, 0));
}

TEST_F(FollowerTest, OneStepMovesHimSpeedTimesTheStepOfTheWay) {
    Road({0, -0.5f, 0}, {8, 1, 400});
    MakePlayer({0, 0, 10}, 15);
    MakeGroup(1, {{0, 0, 0}});
    engine.RunFrames(1);
    FollowerMovement& move = *Man(0).followerMovement;
    move.offset = {1, 0, 2};
    move.speed = 5;
    DragOnRoad();
    // Called directly, with no StartFollow and no frame in between, so exactly one step is
    // measured.
    move.MoveWithPlayer();
    // Target (-1, 0, 8); t = 5 * 0.02 = 0.1.
    EXPECT_NEAR(Man(0).transform().position().x, -0.1f, 1e-5);
    EXPECT_NEAR(Man(0).transform().position().z, 0.8f, 1e-5);
    move.speed = 1000;  // t clamps to 1: he lands on his place, no overshoot
    move.MoveWithPlayer();
    // Without the clamp t would be 1000 * 0.02 = 20, and from z = 0.8 he would fly to 0.8 + 20 *
    // 7.2 = 144.8.
    EXPECT_NEAR(Man(0).transform().position().z, 8, 1e-5);
}

TEST_F(FollowerTest, AManFollowingAPlayerWhoLeavesTheRoadStaysWithinItsHalfWidth) {
    Road({0, -0.5f, 0}, {8, 1, 400});
    MakePlayer({0, 0, 0}, 20);
    MakeGroup(6);
    engine.RunFrames(1);
    DragOnRoad();
    // Half of the 8 wide road is 4; the limit she takes from it lies half a unit inside the edge.
    ASSERT_NEAR(movement->ClampRoadX(), 3.5f, 1e-4);
    EventDispatcher::Push(EventID::StartFollow);
    for (int frame = 0; frame < 120; ++frame) {
        // She is far off the road on the right for 60 frames, then as far off on the left, so both
        // limits are put to the test.
        player->transform().SetPosition({frame < 60 ? 30.0f : -30.0f, 0, 0.1f * frame});
        engine.RunFrames(1);
        for (int i = 0; i < 6; ++i) {
            // Checked after each frame and not just at the end. Man 4 starts at x = 4, outside the
            // limit, and must be inside it by the first check.
            const float x = Man(i).transform().position().x;
            ASSERT_LE(x, 3.5f + 1e-4f) << frame << " " << i;
            ASSERT_GE(x, -3.5f - 1e-4f) << frame << " " << i;
        }
    }
}

TEST_F(FollowerTest, BeforeHerFirstDragTheMenKeepTheirSidewaysPlaces) {
    Road({0, -0.5f, 0}, {8, 1, 400});
    MakePlayer({0, 0, 0}, 16);
    MakeGroup(2);
    engine.RunFrames(1);
    ASSERT_EQ(movement->ClampRoadX(), 0);  // she has not been steered yet
    EventDispatcher::Push(EventID::StartFollow);
    // A limit of 0 here means that no road has been measured yet. Taken as a real width, it would
    // press both men onto x = 0 instead of leaving them at minus their offsets.
    engine.RunFrames(300);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(Man(i).transform().position().x, -Man(i).followerMovement->offset.x, 1e-3) << i;
    }
}

}  // namespace
}  // namespace followers_test
