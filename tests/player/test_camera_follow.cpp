// The level camera: smoothed following, standing still while she is dead, switching views.
#include <gtest/gtest.h>

#include <cmath>

#include "player/player_fixture.h"

namespace player_test {
namespace {

// Two views share one camera object below one rig, so a change of view can collide with the one
// before it. The rig starts 2 behind the player, and that distance becomes the follow offset.
class CameraFollowTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        MakeTestPlayer();
        rw::AwakeBatch batch(engine);
        rig = &engine.CreateObject("Rig");
        rig->transform().SetPosition({0, 0, -2});
        cam = &engine.CreateObject("Cam", &rig->transform());
        def = &rig->AddComponent<DownRoadCamera>();
        def->cameraTran = cam;
        def->camPos = {0, 5, -7};
        def->camEulerRot = {20, 0, 0};
        down = &rig->AddComponent<DownRoadCamera>();
        down->cameraTran = cam;
        down->camPos = {0, 8, -4};
        down->camEulerRot = {45, 0, 0};
        follow = &rig->AddComponent<CameraFollow>();
        follow->timeDelta = 2;
        follow->defaultCamera = def;
        follow->roadDownCamera = down;
        helper->cameraFollow = follow;
    }
    rw::SceneObject* rig = nullptr;
    rw::SceneObject* cam = nullptr;
    DownRoadCamera* def = nullptr;
    DownRoadCamera* down = nullptr;
    CameraFollow* follow = nullptr;
};

// A step covers distance * rate * 0.02: sideways 1 * 5 * 0.02 = 0.1, in depth (8 + 2) * 2 * 0.02 =
// 0.4. The offset is player minus rig at the start, 0 - (-2) = 2, so the rig comes to rest at z =
// 10 - 2 = 8.
TEST_F(CameraFollowTest, TheRigFollowsSidewaysAtFiveAndInDepthAtItsRate) {
    engine.RunFrames(1);
    EXPECT_EQ(follow->offset, (rw::vec3{0, 0, 2}));
    player->transform().SetPosition({1, 0, 10});
    const rw::vec3 before = rig->transform().position();
    engine.Step(0.02f);  // one physics step
    const rw::vec3 after = rig->transform().position();
    EXPECT_NEAR(after.x - before.x, 1 * 5 * 0.02f, 1e-4f);
    EXPECT_NEAR(after.z - before.z, (10 - 2 - before.z) * 2 * 0.02f, 1e-4f);
    Seconds(5);
    EXPECT_NEAR(rig->transform().position().x, 1, 1e-3f);  // centred on her, not offset
    EXPECT_NEAR(rig->transform().position().z, 8, 1e-3f);
}

// Two separate reasons to stand still are tried in turn. She is set back to Idle before UnFollow,
// or the second wait would prove nothing beyond her being dead.
TEST_F(CameraFollowTest, StandsStillWhileSheIsDeadAndAfterUnfollow) {
    engine.RunFrames(1);
    player->SetPlayerState(PlayerState::Dead);
    player->transform().SetPosition({0, 0, 30});
    Seconds(1);
    EXPECT_NEAR(rig->transform().position().z, -2, 1e-4f);
    player->SetPlayerState(PlayerState::Idle);
    follow->UnFollow();
    Seconds(1);
    EXPECT_NEAR(rig->transform().position().z, -2, 1e-4f);
    follow->FollowPlayer();
    // The gap of 30 shrinks by 2 * 0.02 = 4 percent a step; after 250 steps about 0.001 is left,
    // inside the tolerance of 0.01.
    Seconds(5);
    EXPECT_NEAR(rig->transform().position().z, 28, 0.01f);
}

TEST_F(CameraFollowTest, ViewsMoveTheCameraInsideTheRig) {
    engine.RunFrames(1);
    follow->CallRoadDownCamera();
    // A little more than the 1.5 s this view takes; the 1.1 s below does the same for the 1 s of
    // the default view.
    Seconds(1.6f);
    EXPECT_NEAR(cam->transform().localPosition().y, 8, 1e-3f);
    EXPECT_NEAR(cam->transform().localEulerAngles().x, 45, 0.01f);
    follow->CallDefaultCamera();
    Seconds(1.1f);
    EXPECT_NEAR(cam->transform().localPosition().z, -7, 1e-3f);
    EXPECT_NEAR(cam->transform().localEulerAngles().x, 20, 0.01f);
    follow->UnFollow();  // as the stories do before moving the rig themselves
    const float z0 = rig->transform().localPosition().z;
    // The first argument is a distance from where the rig stands, not a target, hence z0 + 3 at
    // the end.
    follow->MoveZFromCurrentTo(3, 0.5f);
    follow->RotateTo({0, 90, 0}, 0.5f);
    Seconds(0.6f);
    EXPECT_NEAR(rig->transform().localPosition().z, z0 + 3, 1e-3f);
    EXPECT_NEAR(rig->transform().localEulerAngles().y, 90, 0.01f);
}

// The second view ends at 0.3 + 1 = 1.3 s, the first would end at 1.5 s. If the first were left
// running it would write last and leave the camera at height 8 and 45 degrees.
TEST_F(CameraFollowTest, TheViewAskedForLastWins) {
    engine.RunFrames(1);
    follow->CallRoadDownCamera();  // 1.5 s
    Seconds(0.3f);
    follow->CallDefaultCamera();  // 1 s, ends first
    Seconds(2);
    EXPECT_NEAR(cam->transform().localPosition().y, 5, 1e-3f);
    EXPECT_NEAR(cam->transform().localEulerAngles().x, 20, 0.01f);
}

// The fail view comes round in front of her: all the way it keeps looking at her, and it turns the
// short way round (from behind to front-right it passes her right side, never her left).
TEST_F(CameraFollowTest, AnOrbitViewCirclesTheShortWayLookingAtItsPointThroughout) {
    engine.RunFrames(1);
    auto& orbit = rig->AddComponent<OrbitCamera>();
    orbit.cameraTran = cam;
    orbit.camPos = {3.5f, 5, 6.5f};
    orbit.lookAt = {0, 2, 0};
    follow->UnFollow();  // the rig stands still, as it does round her at rest
    def->DoChangeCamera(0.01f);
    Seconds(0.1f);
    orbit.DoChangeCamera(0.8f);
    for (int i = 0; i < 8; ++i) {
        Seconds(0.1f);
        const rw::Transform& t = cam->transform();
        const rw::vec3 toPoint = glm::normalize(orbit.lookAt - t.localPosition());
        EXPECT_GT(glm::dot(t.localRotation() * rw::kForward, toPoint), 0.999f) << "step " << i;
        EXPECT_GE(t.localPosition().x, -1e-3f) << "step " << i;
    }
    Seconds(0.1f);
    EXPECT_NEAR(glm::length(cam->transform().localPosition() - orbit.camPos), 0, 1e-3f);
    // Halfway: beside the point at the blended distance and height.
    const rw::vec3 half = orbit.PositionAt({0, 5, -7}, 0.5f);
    EXPECT_NEAR(std::hypot(half.x, half.z), (7 + std::hypot(3.5f, 6.5f)) / 2, 1e-3f);
    EXPECT_NEAR(half.y, 5, 1e-3f);
    orbit.rise = 2;  // and higher by its rise
    EXPECT_NEAR(orbit.PositionAt({0, 5, -7}, 0.5f).y, 7, 1e-3f);
    EXPECT_NEAR(orbit.PositionAt({0, 5, -7}, 1).y, 5, 1e-3f);
    EXPECT_GT(half.x, 0);
}

}  // namespace
}  // namespace player_test
