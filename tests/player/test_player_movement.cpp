// Running, steering by pointer and keys, the road's bounds, falling off it and slope paths.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_config.h"
#include "core/rotate_extension.h"
#include "player/player_fixture.h"

namespace player_test {
namespace {

// Steps the engine with queued pointer and key input and checks how the player runs, steers, falls
// and follows paths. Most steering tests tap to play first, because input is ignored until she
// walks; the others switch it on through IsStarting or check that it is off. A pointer press sets
// an anchor, later moves shift her target x relative to it, and the road's width bounds the
// result. The ground check turns running into falling where there is no road, unless a jump or a
// path is carrying her.
class PlayerMovementTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakeTestPlayer();
        road = &Road({0, -0.5f, 40}, {6, 1, 100});  // z -10 .. 90, clampRoadX 2.5
        engine.RunFrames(10);
    }
    float W() { return static_cast<float>(Input().screenWidth()); }
    float H() { return static_cast<float>(Input().screenHeight()); }
    rw::vec3 P() const { return player->transform().position(); }
    // The angle has to be signed: the tilt test bounds its size by 15, which a small negative tilt
    // reported as nearly 360 would break.
    float RotateExtensionTilt() const { return RotateExtension::LocalSingleAngle(player->transform()).z; }
    rw::SceneObject* road = nullptr;
};

TEST_F(PlayerMovementTest, SheRunsForwardAtRunningSpeedOnceWalking) {
    Seconds(1);
    EXPECT_NEAR(P().z, 0, 1e-4f);  // idle
    TapToPlay();
    // One frame lets the walking state take hold before the start position is read, so the
    // measured second holds only running.
    engine.RunFrames(1);
    const float z0 = P().z;
    Seconds(1);
    EXPECT_NEAR(P().z - z0, GameConfig::RUN_SPEED, 0.35f);
    // On glass she is still moving, but at the walking speed instead of the running one.
    player->SetPlayerState(PlayerState::MovingOnGlass);
    engine.RunFrames(1);
    const float z1 = P().z;
    Seconds(1);
    EXPECT_NEAR(P().z - z1, GameConfig::WALKING_SPEED, 0.35f);
}

TEST_F(PlayerMovementTest, SpeedTypes) {
    for (auto [type, speed] : {std::pair{SpeedType::None, 0.0f}, std::pair{SpeedType::Walking, GameConfig::WALKING_SPEED},
                               std::pair{SpeedType::Running, GameConfig::RUN_SPEED}}) {
        movement->SetSpeed(type);
        EXPECT_FLOAT_EQ(movement->Speed(), speed);
    }
}

TEST_F(PlayerMovementTest, AStillTouchKeepsHerWhereSheIs) {
    TapToPlay();
    engine.RunFrames(1);
    // Steering is relative to the press, so where the finger lands does not matter. If it were
    // absolute, a press at 90% of the width would pull her to the right.
    Input().QueuePointerDown(W() * 0.9f, H() / 2);  // far right of the screen
    Seconds(0.5f);
    EXPECT_NEAR(P().x, 0, 1e-3f);
    EXPECT_TRUE(movement->IsTouchScreen());
    EXPECT_FLOAT_EQ(movement->ClampRoadX(), 2.5f);
}

TEST_F(PlayerMovementTest, ADragMovesTheTargetByTheTrackWidthPerScreenWidth) {
    TapToPlay();
    engine.RunFrames(1);
    Input().QueuePointerDown(W() / 2, H() / 2);
    // The press needs a frame of its own before the move is queued, so that the drag is measured
    // from the middle of the screen. A tenth of the width then gives a tenth of WORLD_SPACE_MAX.
    engine.RunFrames(1);
    Input().QueuePointerMove(W() / 2 + W() * 0.1f, H() / 2);
    engine.RunFrames(1);
    EXPECT_NEAR(movement->TargetX(), GameConfig::WORLD_SPACE_MAX * 0.1f, 1e-3f);
    Seconds(1);
    EXPECT_NEAR(P().x, GameConfig::WORLD_SPACE_MAX * 0.1f, 0.05f);
    // Past the road's edge she stops at it.
    Input().QueuePointerMove(W(), H() / 2);
    Seconds(1);
    EXPECT_NEAR(P().x, 2.5f, 1e-3f);
    // Released, she keeps her x; the remembered target does nothing.
    Input().QueuePointerUp(W(), H() / 2);
    engine.RunFrames(1);
    EXPECT_FALSE(movement->CanHorizontalMove());
    EXPECT_FALSE(movement->IsTouchScreen());
    Seconds(0.5f);
    EXPECT_NEAR(P().x, 2.5f, 1e-3f);
    // A new touch starts from where she is.
    Input().QueuePointerDown(W() * 0.2f, H() / 2);
    Seconds(0.5f);
    EXPECT_NEAR(P().x, 2.5f, 1e-3f);
    // This drags to the left edge, a fifth of the screen from the press. The expected x counts
    // from 2.5, the bounded place where she stands, and not from the earlier target beyond the
    // edge.
    Input().QueuePointerMove(W() * 0.2f - W() * 0.2f, H() / 2);
    Seconds(1);
    EXPECT_NEAR(P().x, 2.5f - GameConfig::WORLD_SPACE_MAX * 0.2f, 0.05f);
}

TEST_F(PlayerMovementTest, ArrowsAndLettersSteerLikeADrag) {
    TapToPlay();
    engine.RunFrames(1);
    // The directions alternate so that each key steers her away from the side the previous one
    // took her to, and the road's bound does not swallow the movement.
    for (auto [key, sign] : {std::pair{rw::Key::Right, 1.0f}, std::pair{rw::Key::Left, -1.0f},
                             std::pair{rw::Key::D, 1.0f}, std::pair{rw::Key::A, -1.0f}}) {
        SCOPED_TRACE(rw::KeyName(key));
        const float x0 = P().x;
        Input().QueueKey(key, true);
        Seconds(0.25f);
        Input().QueueKey(key, false);
        Seconds(0.5f);
        // Multiplying by the sign lets one check serve both directions: a move from 1 to 0 with
        // sign -1 counts as 1.
        EXPECT_GT(sign * (P().x - x0), 0.5f);
        const float kept = P().x;
        Seconds(0.3f);
        EXPECT_NEAR(P().x, kept, 1e-3f);
    }
}

TEST_F(PlayerMovementTest, NoSteeringWithoutControlOrBeforePlay) {
    Input().QueuePointerDown(W() / 2, H() / 2);
    engine.RunFrames(1);
    Input().QueuePointerMove(W(), H() / 2);
    Seconds(0.5f);
    EXPECT_FALSE(movement->IsTouchScreen());  // input is off until she first walks
    EXPECT_NEAR(P().x, 0, 1e-4f);
}

// The press frame reports both down and drag, and the release frame reports up alone, so a handler
// can rely on its anchor being set before the first drag arrives.
TEST_F(PlayerMovementTest, DownComesBeforeDragInTheSameFrame) {
    std::vector<std::string> calls;
    input->onDownOutput = [&](rw::vec3, rw::vec3) { calls.push_back("down"); };
    input->onDragOutput = [&](rw::vec3, rw::vec3) { calls.push_back("drag"); };
    input->onUpOutput = [&] { calls.push_back("up"); };
    input->IsStarting(true);
    Input().QueuePointerDown(10, 10);
    engine.RunFrames(1);
    Input().QueuePointerUp(10, 10);
    engine.RunFrames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "drag", "up"}));
    // The handlers capture the local list by reference and the input component outlives this body,
    // so they are cleared before the list goes away.
    input->onDownOutput = nullptr;
    input->onDragOutput = nullptr;
    input->onUpOutput = nullptr;
}

TEST_F(PlayerMovementTest, ARoadOneUnitWideLeavesNoRoom) {
    // The scale brings the width from 6 to 1, and 1 / 2 - 0.5 leaves a bound of 0: even a drag to
    // the screen's edge cannot move her.
    road->transform().SetLocalScale({1.0f / 6, 1, 1});
    TapToPlay();
    engine.RunFrames(1);
    Input().QueuePointerDown(W() / 2, H() / 2);
    engine.RunFrames(1);
    Input().QueuePointerMove(W(), H() / 2);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(movement->ClampRoadX(), 0);
    EXPECT_NEAR(P().x, 0, 1e-4f);
}

TEST_F(PlayerMovementTest, OffTheRoadSheFalls) {
    TapToPlay();
    Seconds(6.5f);  // the road ends at z 90
    EXPECT_GT(P().z, 80);
    EXPECT_EQ(player->State(), PlayerState::Falling);
    EXPECT_LT(P().y, -5);
    EXPECT_FALSE(movement->isMoving);
    EXPECT_EQ(animator->currentState(), "FallDown");
}

TEST_F(PlayerMovementTest, WhileJumpingTheGroundCheckNeitherDropsNorReports) {
    int reports = 0;
    movement->fallingAction = [&](bool, rw::vec3) { ++reports; };
    engine.RunFrames(5);
    EXPECT_GT(reports, 0);  // every step, on the road
    // The flag is set by hand, without a CurveMove, so nothing but the skipped ground check can
    // explain her staying at y 0 past the road's end.
    movement->isJumping = true;
    player->transform().SetPosition({0, 0, 200});  // over nothing
    reports = 0;
    Seconds(0.5f);
    EXPECT_EQ(reports, 0);
    EXPECT_NEAR(P().y, 0, 1e-4f);
    movement->isJumping = false;
    engine.RunFrames(3);
    EXPECT_GT(reports, 0);
    EXPECT_LT(P().y, 0);
    movement->fallingAction = nullptr;
}

TEST_F(PlayerMovementTest, SlopePathsCarryHerDownAndAnEmptyPathIsIgnored) {
    movement->DoMovePath({});
    EXPECT_FALSE(movement->IsFollowingPath());
    TapToPlay();
    engine.RunFrames(1);
    PathPoints path;
    for (rw::vec3 p : {rw::vec3{0, -1, 6}, rw::vec3{0, -2, 10}}) {
        rw::SceneObject& point = engine.CreateObject("PathPoint");
        point.transform().SetPosition(p);
        path.push_back(&point);
    }
    movement->DoMovePath(path);
    // She and both points move 200 further along z, which keeps the legs the same: 6 forward and 1
    // down, then 4 forward and 1 down.
    player->transform().SetPosition({0, 0, 200});  // over nothing: the path holds her
    path[0]->transform().SetPosition({0, -1, 206});
    path[1]->transform().SetPosition({0, -2, 210});
    EXPECT_TRUE(movement->IsFollowingPath());
    engine.RunFrames(9);
    EXPECT_NE(player->State(), PlayerState::Falling);  // no road, but the path holds her
    EXPECT_TRUE(movement->IsFollowingPath());
    // The points lie at y -1 and -2, so -1.2 is about a fifth of the way along the second leg.
    EXPECT_NEAR(P().y, -1.2f, 0.1f);  // past the first point, on the way to the second
    Seconds(1);
    EXPECT_FALSE(movement->IsFollowingPath());
    EXPECT_LT(P().y, -1.5f);
}

// The camera is created without a position and the test never switches to the view itself, so a
// local height of 5 can only come from the default view being applied when the path ends.
TEST_F(PlayerMovementTest, PathEndBringsBackTheDefaultView) {
    rw::SceneObject& rig = engine.CreateObject("Rig");
    rw::SceneObject& cam = engine.CreateObject("Cam", &rig.transform());
    auto& view = rig.AddComponent<DownRoadCamera>();
    view.cameraTran = &cam;
    view.camPos = {0, 5, -7};
    auto& follow = rig.AddComponent<CameraFollow>();
    follow.defaultCamera = &view;
    helper->cameraFollow = &follow;
    TapToPlay();
    engine.RunFrames(1);
    rw::SceneObject& point = engine.CreateObject("PathPoint");
    point.transform().SetPosition({0, 0, P().z + 3});
    movement->DoMovePath({&point});
    Seconds(1.5f);
    EXPECT_NEAR(cam.transform().localPosition().y, 5, 1e-3f);
}

TEST_F(PlayerMovementTest, BarTiltFollowsTheDragAndEasesBack) {
    movement->isRotateMovementControl = true;
    // Input is switched on directly, without a tap to play, so the tilt is tested without her
    // running.
    input->IsStarting(true);
    Input().QueuePointerDown(W() / 2, H() / 2);
    engine.RunFrames(1);
    for (int i = 0; i < 20; ++i) {
        // The finger moves 20 pixels left per frame. The drag has to go on over several frames,
        // and the tilt must still stay within 15 degrees, with a little room for rounding.
        Input().QueuePointerMove(W() / 2 - 20.0f * i, H() / 2);
        engine.RunFrames(1);
    }
    const float tilt = RotateExtensionTilt();
    EXPECT_NE(tilt, 0);
    EXPECT_LE(std::fabs(tilt), 15.01f);
    Input().QueuePointerUp(0, H() / 2);
    Seconds(1);
    EXPECT_NEAR(RotateExtensionTilt(), 0, 0.1f);
}

}  // namespace
}  // namespace player_test
