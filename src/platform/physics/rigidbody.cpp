/*
 * Registers a body with the physics system while it is enabled, and gathers what scripts ask of it
 * for the next step. Forces and torques add up as accelerations in force_ and torque_, while
 * impulses change the velocities at once. Move requests are stored as a target plus a flag, and
 * the transform is not touched here.
 */
#include "platform/physics/rigidbody.h"

#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace rw {

Rigidbody::~Rigidbody() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody::OnEnable() { Engine::Current().System<Physics>().AddBody(*this); }

void Rigidbody::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
}

vec3 Rigidbody::position() const { return transform().position(); }
quat Rigidbody::rotation() const { return transform().rotation(); }

vec3 Rigidbody::worldCenterOfMass() const {
    vec3 local = centerOfMass;
    if (automaticCenterOfMass) {
        local = vec3(0);
        int count = 0;
        for (auto& c : sceneObject().components()) {
            if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->enabled()) {
                local += collider->center();
                ++count;
            }
        }
        // A plain mean, not weighted by size: centres at x = 0 and x = 2 give 1. With no enabled
        // collider, local stays zero, which is the object's origin.
        if (count > 0) local /= static_cast<float>(count);
    }
    return transform().TransformPoint(local);
}

void Rigidbody::AddForce(vec3 force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps a zero or negative mass from dividing by zero or reversing the push. With
    // mass 2, a Force of 10 adds 5 to force_.
    float inverseMass = 1.0f / (mass > 1e-6f ? mass : 1e-6f);
    switch (mode) {
        case ForceMode::Force: force_ += force * inverseMass; break;
        case ForceMode::Acceleration: force_ += force; break;
        case ForceMode::Impulse: velocity += force * inverseMass; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::AddTorque(vec3 torque, ForceMode mode) {
    if (isKinematic) return;
    float inverseMass = 1.0f / (mass > 1e-6f ? mass : 1e-6f);
    switch (mode) {
        case ForceMode::Force: torque_ += torque * inverseMass; break;
        case ForceMode::Acceleration: torque_ += torque; break;
        case ForceMode::Impulse: angularVelocity += torque * inverseMass; break;
        case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
}

void Rigidbody::MovePosition(vec3 position) {
    // The flag marks a pending target, since any position, even the origin, is a valid one. A
    // later call before the step replaces it.
    hasMove_ = true;
    movePosition_ = position;
}

void Rigidbody::MoveRotation(quat rotation) {
    hasTurn_ = true;
    moveRotation_ = glm::normalize(rotation);
}

}  // namespace rw
