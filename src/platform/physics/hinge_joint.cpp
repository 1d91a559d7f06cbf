/*
 * Registers the joint with the current engine's Physics on enable and takes it out on disable or
 * destruction.
 */
#include "platform/physics/hinge_joint.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"

namespace rw {

HingeJoint::~HingeJoint() {
    if (physics_) physics_->RemoveJoint(*this);
}

void HingeJoint::OnEnable() { Engine::Current().System<Physics>().AddJoint(*this); }

void HingeJoint::OnDisable() {
    if (physics_) physics_->RemoveJoint(*this);
}

}  // namespace rw
