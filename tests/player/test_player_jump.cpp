// The jump curve: height and depth along the curve, sideways after the finger, landings.
#include <gtest/gtest.h>

#include "player/player_fixture.h"

namespace player_test {
namespace {

// Puts the player through her jump and checks where the curve carries her, when the landing
// callback runs and what cuts a flight short. The fixture tests start with her on a road whose top
// is at y 0, call CurveMove with start, end, control point, seconds and callback, then step the
// engine and read her position. Height and depth come from the curve, while x follows the
// pointer's target within the road's bounds.
class PlayerJumpTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakeTestPlayer();
        Road({0, -0.5f, 40}, {6, 1, 100});
        engine.RunFrames(10);
    }
    rw::vec3 P() const { return player->transform().position(); }
};

TEST(PlayerJumpCurve, QuadraticCurveThroughItsEnds) {
    const rw::vec3 a{0, 0, 0}, b{0, 4, 5}, c{0, 0, 10};
    EXPECT_EQ(PlayerJump::QuadraticCurve(a, b, c, 0), a);
    EXPECT_EQ(PlayerJump::QuadraticCurve(a, b, c, 1), c);
    EXPECT_EQ(PlayerJump::QuadraticCurve(a, b, c, 0.5f), (rw::vec3{0, 2, 5}));
    EXPECT_EQ(PlayerJump::Lerp(a, c, 1.5f), (rw::vec3{0, 0, 15}));  // not clamped
}

TEST_F(PlayerJumpTest, SheFliesTheCurveAndLandsOnceWithTheCallback) {
    int landed = 0;
    // The control point comes after the end here, while QuadraticCurve takes it in the middle. Its
    // height of 6 gives a peak of 3.
    jump->CurveMove({0, 0, 0}, {0, 0, 10}, {0, 6, 5}, 1.0f, [&] { ++landed; });
    EXPECT_TRUE(movement->IsJumping());
    Seconds(0.5f);
    EXPECT_NEAR(P().y, 3, 0.2f);
    EXPECT_NEAR(P().z, 5, 0.3f);
    EXPECT_EQ(landed, 0);
    Seconds(0.6f);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(jump->IsStarted());
    EXPECT_NEAR(P().z, 10, 0.3f);
    EXPECT_TRUE(movement->IsJumping());  // cleared by the callback's owner, not the jump
    Seconds(0.5f);
    EXPECT_EQ(landed, 1);
}

TEST_F(PlayerJumpTest, AJumpWithoutDurationLandsAtOnce) {
    // Neither value can serve as a divisor for progress along the curve, so she must land exactly
    // on the end point within one frame.
    for (float time : {0.0f, -1.0f}) {
        int landed = 0;
        jump->CurveMove({0, 0, 0}, {0, 1, 12}, {0, 6, 6}, time, [&] { ++landed; });
        engine.RunFrames(1);
        EXPECT_EQ(landed, 1) << time;
        EXPECT_NEAR(P().z, 12, 1e-3f);
        EXPECT_NEAR(P().y, 1, 1e-3f);
        EXPECT_FALSE(std::isnan(P().x));
        EXPECT_FALSE(jump->IsStarted());
    }
}

TEST_F(PlayerJumpTest, DyingMidJumpDropsTheCallback) {
    int landed = 0;
    jump->CurveMove({0, 0, 0}, {0, 0, 10}, {0, 6, 5}, 1.0f, [&] { ++landed; });
    Seconds(0.4f);
    player->SetPlayerState(PlayerState::Dead);
    engine.RunFrames(1);
    const rw::vec3 at = P();
    Seconds(1.5f);
    EXPECT_EQ(landed, 0);
    EXPECT_FALSE(jump->IsStarted());
    EXPECT_EQ(P(), at);
}

TEST_F(PlayerJumpTest, TheHeldFingerSteersAtOnceWithinTheRoad) {
    TapToPlay();
    engine.RunFrames(1);
    const float w = static_cast<float>(Input().screenWidth()), h = static_cast<float>(Input().screenHeight());
    Input().QueuePointerDown(w / 2, h / 2);
    engine.RunFrames(1);
    Input().QueuePointerMove(w / 2 + w * 0.1f, h / 2);
    engine.RunFrames(1);
    const float z = P().z;
    jump->CurveMove({0, 0, z}, {0, 0, z + 10}, {0, 6, z + 5}, 1.0f, nullptr);
    engine.RunFrames(2);
    EXPECT_NEAR(P().x, movement->TargetX(), 1e-3f);
    Input().QueuePointerMove(w, h / 2);  // past the edge
    engine.RunFrames(2);
    // The road is 6 wide and half a unit is kept free at each edge: 6 / 2 - 0.5 = 2.5.
    EXPECT_NEAR(P().x, 2.5f, 1e-3f);
    Input().QueuePointerUp(w, h / 2);  // lifted: she keeps her x
    engine.RunFrames(3);
    EXPECT_NEAR(P().x, 2.5f, 1e-3f);
}

TEST_F(PlayerJumpTest, ANewJumpReplacesTheOneInFlight) {
    int first = 0, second = 0;
    jump->CurveMove({0, 0, 0}, {0, 0, 10}, {0, 6, 5}, 1.0f, [&] { ++first; });
    Seconds(0.3f);
    jump->CurveMove(P(), {0, 0, 20}, {0, 6, 15}, 0.5f, [&] { ++second; });
    Seconds(1.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(P().z, 20, 0.5f);
}

}  // namespace
}  // namespace player_test
