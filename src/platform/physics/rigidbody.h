#pragma once
// Rigid body: moves its object (and the colliders on it and below it) under forces and gravity.
// The transform stays the truth: scripts may move it, the step integrates from where it is.
#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace rw {

class Physics;

enum class ForceMode {
    Force,           // N, over the next step: dv = F / m * dt
    Acceleration,    // m/s^2, over the next step, mass ignored: dv = a * dt
    Impulse,         // N*s, at once: dv = F / m
    VelocityChange,  // m/s, at once, mass ignored
};

// Per-axis locks, world axes. The step neither moves nor turns the body along a locked axis.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
inline RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
inline RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a & b; }
// True when every flag of `flags` is set in c.
constexpr bool HasConstraint(RigidbodyConstraints c, RigidbodyConstraints flags) { return (c & flags) == flags; }

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Read by every step.
    float mass = 1;            // kg
    float drag = 0;            // linear damping, 1/s
    float angularDrag = 0.05f; // angular damping, 1/s
    bool useGravity = true;
    // Moved only by scripts (and MovePosition); still makes its colliders' trigger pairs count.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    vec3 velocity{0};          // m/s, world
    vec3 angularVelocity{0};   // rad/s, world axes
    // Centre of mass in the object's frame; automatic: the mean centre of its own colliders.
    bool automaticCenterOfMass = true;
    vec3 centerOfMass{0};

    vec3 position() const;
    quat rotation() const;
    vec3 worldCenterOfMass() const;

    void AddForce(vec3 force, ForceMode mode = ForceMode::Force);
    // Torque about the centre of mass, with a unit inertia scaled by mass.
    void AddTorque(vec3 torque, ForceMode mode = ForceMode::Force);
    // Puts the body there at the next step (a kinematic body gets the velocity of that move).
    void MovePosition(vec3 position);
    void MoveRotation(quat rotation);

    void OnEnable() final;
    void OnDisable() final;
    // Trigger messages go to the other components of the object, never to this one.
    void OnTriggerEnter(Collider&) final {}
    void OnTriggerStay(Collider&) final {}
    void OnTriggerExit(Collider&) final {}

private:
    friend class Physics;
    friend class Collider;

    Physics* physics_ = nullptr;  // set while registered
    int32_t slot_ = -1;
    vec3 force_{0};        // accumulated acceleration for the next step (already divided by mass)
    vec3 torque_{0};
    bool hasMove_ = false, hasTurn_ = false;
    vec3 movePosition_{0};
    quat moveRotation_{1, 0, 0, 0};
    vec3 lastPosition_{0};  // for a kinematic body's velocity
    bool jointDriven_ = false;
    std::vector<int32_t> colliders_;  // slots of the colliders moving with it
};

}  // namespace rw
