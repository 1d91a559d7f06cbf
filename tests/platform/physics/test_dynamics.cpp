// Rigid bodies: gravity, forces, locks, kinematic moves, resting on floors, hinge joints.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "support/world.h"

namespace rw {
namespace {

// Moves rigid bodies with a fixed step of 0.02 seconds, so 50 steps are one second, and compares
// the result with values worked out by hand. The fixture's helpers put a body or a floor into the
// test world and return the component; tests then set velocities, forces or constraints and
// advance the steps themselves. The hinge fixture builds on this with a kinematic runner carrying
// a jointed body, which swings when the test moves the runner. Tests that loop over cases destroy
// their bodies after each pass, so that these cannot touch the next ones.
constexpr float kDt = 0.02f;

class DynamicsTest : public test::WorldTest {
protected:
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) engine.Step(kDt);
    }
    Rigidbody& Body(const std::string& name, vec3 position, bool sphere = false) {
        SceneObject& o = engine.CreateObject(name);
        o.transform().SetPosition(position);
        if (sphere) o.AddComponent<SphereCollider>();
        else o.AddComponent<BoxCollider>();
        return o.AddComponent<Rigidbody>();
    }
    // The position is the centre, so a floor of height 1 at y = -0.5 has its top at 0. Walls are
    // made with it too.
    BoxCollider& Floor(vec3 position, vec3 size = {20, 1, 20}) {
        SceneObject& o = engine.CreateObject("floor");
        o.transform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
};

TEST_F(DynamicsTest, GravityAcceleratesAFreeBody) {
    Rigidbody& body = Body("ball", {0, 0, 0});
    // Velocity is updated before position, so the fall is 9.81 * 0.0004 * 1275 = 5.003, where the
    // continuous formula gives 4.905; the tolerance of 0.001 tells the two apart.
    Step(50);  // one second
    EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f);
    // Semi-implicit Euler: y = -g dt^2 n(n+1)/2.
    EXPECT_NEAR(body.position().y, -9.81f * kDt * kDt * 50 * 51 / 2, 1e-3f);
    EXPECT_NEAR(body.position().x, 0, 1e-6f);

    Physics::SetGravity({0, 0, 0});
    float y = body.position().y;
    Step(5);
    EXPECT_NEAR(body.position().y, y - 9.81f * 5 * kDt, 1e-3f) << "keeps its velocity without gravity";
}

TEST_F(DynamicsTest, BodiesComeToRestOnAFloorAndFallWhenItGoes) {
    for (bool sphere : {false, true}) {
        BoxCollider& floor = Floor({0, -0.5f, 0});  // top at y = 0
        Rigidbody& body = Body(sphere ? "sphere" : "box", {0, 3, 0}, sphere);
        Step(150);
        EXPECT_NEAR(body.position().y, 0.5f, 0.02f) << (sphere ? "sphere" : "box");
        // One step of gravity adds 0.196 to the speed, so the limit of 0.25 lets a resting body
        // carry that much.
        EXPECT_NEAR(body.velocity.y, 0, 0.25f);
        Step(100);
        EXPECT_NEAR(body.position().y, 0.5f, 0.02f) << "stays, does not sink";
        floor.SetEnabled(false);
        // Half a second of falling is 9.81 * 0.0004 * 325 = 1.275, which takes the centre from 0.5
        // to about -0.78.
        Step(25);
        EXPECT_LT(body.position().y, -0.5f) << "falls through once the floor is off";
        engine.DestroyImmediate(floor.sceneObject());
        engine.DestroyImmediate(body.sceneObject());
    }
}

TEST_F(DynamicsTest, SideContactStopsTheBodyAtAWall) {
    Floor({0, -0.5f, 0});
    Floor({3, 1, 0}, {1, 3, 10});  // wall face at x = 2.5
    Rigidbody& body = Body("runner", {0, 0.5f, 0});
    body.velocity = {5, 0, 0};
    // The box is one unit wide, so its centre stops half a unit before the face, at 2.0;
    // unhindered it would reach 5.
    Step(50);
    EXPECT_NEAR(body.position().x, 2.0f, 0.02f);
    EXPECT_NEAR(body.velocity.x, 0, 1e-3f);
}

TEST_F(DynamicsTest, StackedDynamicBodiesRest) {
    Floor({0, -0.5f, 0});
    Rigidbody& lower = Body("lower", {0, 0.5f, 0});
    Rigidbody& upper = Body("upper", {0, 2, 0});
    Step(150);
    EXPECT_NEAR(lower.position().y, 0.5f, 0.05f);
    EXPECT_NEAR(upper.position().y, 1.5f, 0.08f);
}

TEST_F(DynamicsTest, ForceModesChangeVelocityAsDocumented) {
    Physics::SetGravity({0, 0, 0});
    struct Case {
        ForceMode mode;
        float expected;
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        // With mass 2 and a push of 10 the expected speeds are 0.1, 0.2, 5 and 10: Force and
        // Acceleration scale with the step, Force and Impulse divide by the mass.
        Rigidbody& body = Body("b", {0, 0, 0});
        body.mass = 2;
        body.AddForce({10, 0, 0}, c.mode);
        Step();
        EXPECT_NEAR(body.velocity.x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        Step();
        EXPECT_NEAR(body.velocity.x, c.expected, 1e-5f) << "applied once";
        engine.DestroyImmediate(body.sceneObject());
    }
}

TEST_F(DynamicsTest, BodyAddedAtRunTimeFliesOffWithOneStepOfForce) {
    SceneObject& bat = engine.CreateObject("bat");
    bat.AddComponent<BoxCollider>();
    // One step with a collider but no body, so that the body joins a collider which has already
    // been through a step as a static one.
    Step();
    auto& body = bat.AddComponent<Rigidbody>();
    body.mass = 1;
    body.AddForce({-10, 0, -1000});
    Step();
    EXPECT_NEAR(body.velocity.z, -20, 1e-3f);
    EXPECT_NEAR(body.velocity.x, -0.2f, 1e-4f);
    Step(10);
    EXPECT_NEAR(body.velocity.z, -20, 1e-3f);
    // Eleven steps at 20 units a second come to 4.4, just past the limit.
    EXPECT_LT(body.position().z, -4.0f);
}

TEST_F(DynamicsTest, ConstraintsLockAxes) {
    using C = RigidbodyConstraints;
    struct Case {
        const char* what;
        C constraints;
        vec3 moves;  // 1 where the position may change
    };
    const Case cases[] = {
        {"none", C::None, {1, 1, 1}},
        {"freeze y", C::FreezePositionY, {1, 0, 1}},
        {"freeze x and z", C::FreezePositionX | C::FreezePositionZ, {0, 1, 0}},
        {"freeze all", C::FreezeAll, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Rigidbody& body = Body("b", {0, 0, 0});
        body.constraints = c.constraints;
        body.velocity = {1, 1, 1};
        body.angularVelocity = {1, 2, 3};
        Step(10);
        vec3 p = body.position();
        // Compared exactly, because a locked axis must not move at all. A free y nearly cancels
        // out: 10 steps at speed 1 give 0.2, and gravity takes away 9.81 * 0.0004 * 55 = 0.216,
        // leaving about -0.016. Other speeds or step counts could bring it closer to zero.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(p[i] != 0, c.moves[i] != 0) << c.what << " axis " << i;
        // The dot product with the identity rotation is the cosine of half the turned angle; the
        // absolute value is needed because q and -q are the same rotation. Turning at 3.74 radians
        // a second for 0.2 seconds gives about 0.93, well below the limit.
        bool turns = glm::abs(glm::dot(body.rotation(), quat(1, 0, 0, 0))) < 0.9999f;
        EXPECT_EQ(turns, !HasConstraint(c.constraints, C::FreezeRotation)) << c.what;
        engine.DestroyImmediate(body.sceneObject());
    }
    // A single rotation lock keeps only that axis still.
    Rigidbody& body = Body("b", {0, 0, 0});
    body.useGravity = false;
    body.constraints = C::FreezeRotationZ;
    body.angularVelocity = {0, 0, 3};
    Step(10);
    EXPECT_NEAR(glm::abs(glm::dot(body.rotation(), quat(1, 0, 0, 0))), 1, 1e-6f);
}

TEST_F(DynamicsTest, KinematicBodyIgnoresGravityAndTakesMovePosition) {
    Rigidbody& body = Body("k", {0, 0, 0});
    body.isKinematic = true;
    Step(10);
    EXPECT_EQ(body.position(), vec3(0));
    body.MovePosition({0, 0, 1});
    EXPECT_EQ(body.position(), vec3(0)) << "moves at the step";
    Step();
    EXPECT_EQ(body.position(), vec3(0, 0, 1));
    // The speed comes from the move itself: 1 unit in 0.02 seconds is 50. It is not carried on, as
    // the next step leaves the body at z = 1.
    EXPECT_NEAR(body.velocity.z, 1 / kDt, 1e-3f);
    body.AddForce({0, 100, 0});
    Step();
    EXPECT_EQ(body.position(), vec3(0, 0, 1));
}

class HingeTest : public DynamicsTest {
protected:
    // A kinematic runner with a body hanging one unit below an anchor at her origin + (0, 1, 0).
    void SetUp() override {
        SceneObject& root = engine.CreateObject("runner");
        runner = &root.AddComponent<Rigidbody>();
        runner->isKinematic = true;
        // The body is a child of the runner, so moving the runner's transform moves it as well;
        // the swing has to come out of the joint in spite of that.
        SceneObject& b = engine.CreateObject("body", &root.transform());
        b.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
        body = &b.AddComponent<Rigidbody>();
        hinge = &b.AddComponent<HingeJoint>();
        hinge->connectedBody = runner;
        hinge->anchor = {0, 1, 0};
        hinge->axis = {0, 0, 1};  // sways sideways
    }
    float AnchorGap() const {
        vec3 own = body->transform().TransformPoint(hinge->anchor);
        // The tests do not set connectedAnchor themselves. Both anchors are taken to world space,
        // where they coincide as long as the joint holds.
        vec3 theirs = runner->transform().TransformPoint(hinge->connectedAnchor);
        return glm::length(own - theirs);
    }
    Rigidbody* runner = nullptr;
    Rigidbody* body = nullptr;
    HingeJoint* hinge = nullptr;
};

TEST_F(HingeTest, HangsStillAndFollowsTheRunner) {
    Step(10);
    EXPECT_NEAR(hinge->angle(), 0, 1e-3f);
    runner->transform().SetPosition({0, 0, 5});  // straight ahead: no sideways swing
    Step(3);
    EXPECT_NEAR(body->position().z, 5, 1e-4f);
    EXPECT_NEAR(body->position().y, 0, 1e-4f);
    EXPECT_LT(AnchorGap(), 1e-4f);
}

TEST_F(HingeTest, SwaysAgainstASidewaysAccelerationAndSettlesWithASpring) {
    Step(2);
    float x = 0, v = 0;
    for (int i = 0; i < 10; ++i) {  // accelerate right at 10 m/s^2
        v += 10 * kDt;
        x += v * kDt;
        runner->transform().SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_LT(hinge->angle(), -5) << "lags behind, to the left";
    EXPECT_LT(body->position().x, x);
    EXPECT_LT(AnchorGap(), 1e-4f);

    hinge->useSpring = true;
    hinge->spring = {20, 2, 0};
    Step(400);
    EXPECT_NEAR(hinge->angle(), 0, 0.5f);
}

TEST_F(HingeTest, LimitsAndARotationLockHoldTheSwing) {
    hinge->useLimits = true;
    hinge->limits = {-3, 3};
    Step(2);
    float x = 0, v = 0;
    for (int i = 0; i < 20; ++i) {
        v += 20 * kDt;
        x += v * kDt;
        runner->transform().SetPosition({x, 0, 0});
        Step();
        // Checked after each step, since an overshoot corrected later would escape the final
        // check; the 0.001 is for rounding.
        EXPECT_GE(hinge->angle(), -3.001f);
    }
    // An acceleration of 20 against a gravity of 9.81 would hold a free body at about 64 degrees,
    // so this one stays pressed against its limit.
    EXPECT_NEAR(hinge->angle(), -3, 0.01f);

    body->constraints = RigidbodyConstraints::FreezeRotationZ;
    // Brings the body back from the limit to 0 with the lock already on. The runner's x and v are
    // kept, so it goes on accelerating without a jump.
    body->transform().SetLocalRotation(quat(1, 0, 0, 0));
    for (int i = 0; i < 20; ++i) {
        v += 20 * kDt;
        x += v * kDt;
        runner->transform().SetPosition({x, 0, 0});
        Step();
    }
    EXPECT_NEAR(hinge->angle(), 0, 1e-3f) << "locked at the rotation the script set";
}

}  // namespace
}  // namespace rw
