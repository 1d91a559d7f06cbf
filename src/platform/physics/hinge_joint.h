#pragma once
// Hinge joint: pins an anchor of its object's rigid body to a point of another body (or of the
// world) and lets it turn about one axis only. The swing comes from gravity and from the
// anchor's acceleration, like a pendulum, with an optional spring and limits.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace rw {

class Physics;
class Rigidbody;

struct JointSpring {
    float spring = 0;          // N*m per radian towards targetPosition
    float damper = 0;          // N*m per radian/s
    float targetPosition = 0;  // degrees
};

struct JointLimits {
    float min = 0;  // degrees
    float max = 0;  // degrees
};

class HingeJoint : public Component {
public:
    ~HingeJoint() override;

    Ref<Rigidbody> connectedBody;        // none: hinged to the world
    vec3 anchor{0};                      // in this object's frame
    vec3 axis{1, 0, 0};                  // in this object's frame
    // Take connectedAnchor (and the rest pose) from where the bodies are when the joint starts.
    bool autoConfigureConnectedAnchor = true;
    vec3 connectedAnchor{0};             // in the connected body's frame; world when none
    bool useSpring = false;
    JointSpring spring;
    bool useLimits = false;
    JointLimits limits;
    bool enableCollision = false;        // contacts between the two bodies

    // Angle from the rest pose about the axis, degrees; its rate, degrees per second.
    float angle() const { return angle_; }
    float velocity() const { return angularSpeed_ * 57.29578f; }

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class Physics;

    bool configured_ = false;
    Ref<Rigidbody> configuredFor_;        // connected body the rest pose was taken for
    quat restRotation_{1, 0, 0, 0};       // body rotation relative to the connected frame at rest
    float angle_ = 0;                     // degrees
    float angularSpeed_ = 0;              // radians per second
    vec3 lastAnchor_{0}, lastAnchorVelocity_{0};
    int steps_ = 0;
    Physics* physics_ = nullptr;  // set while registered
};

}  // namespace rw
