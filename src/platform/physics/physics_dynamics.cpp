// Motion: integration of rigid bodies, hinge joints, and pushing bodies out of solid colliders.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"

namespace rw {
namespace {

using C = RigidbodyConstraints;

// Zeroes the world-axis components that are frozen. It filters both velocities and contact pushes,
// so neither integration nor ResolveContacts shifts a body along a frozen axis; a MovePosition
// target does not pass through it.
vec3 LockPosition(vec3 v, C c) {
    if (HasConstraint(c, C::FreezePositionX)) v.x = 0;
    if (HasConstraint(c, C::FreezePositionY)) v.y = 0;
    if (HasConstraint(c, C::FreezePositionZ)) v.z = 0;
    return v;
}

// The same for angular velocity. Integrate multiplies the turn on the left of the rotation, so
// these components are about world axes, not the body's own.
vec3 LockRotation(vec3 w, C c) {
    if (HasConstraint(c, C::FreezeRotationX)) w.x = 0;
    if (HasConstraint(c, C::FreezeRotationY)) w.y = 0;
    if (HasConstraint(c, C::FreezeRotationZ)) w.z = 0;
    return w;
}

// The floor on mass keeps a zero or negative mass from dividing by zero or flipping the sign of an
// impulse.
float InverseMass(const Rigidbody& b) { return 1.0f / std::max(b.mass, 1e-6f); }

// Twist of q about the unit axis, radians in (-pi, pi].
float TwistAngle(quat q, vec3 axis) {
    // The axis must be unit length, or s would no longer be the sine of the half angle. Since q
    // and -q are the same turn, the doubled angle can leave the range and is wrapped: s = sin 175°
    // with w = cos 175° gives 350°, which becomes -10°.
    float s = glm::dot(vec3(q.x, q.y, q.z), axis);
    float angle = 2.0f * std::atan2(s, q.w);
    if (angle > glm::pi<float>()) angle -= glm::two_pi<float>();
    if (angle <= -glm::pi<float>()) angle += glm::two_pi<float>();
    return angle;
}

}  // namespace

void Physics::Integrate(float dt) {
    const vec3 g = settings_.gravity;
    for (Rigidbody* b : bodies_) {
        Transform& t = b->transform();
        // Move targets apply to every body, kinematic or not, and last one step because the flags
        // are cleared. lastPosition_ still holds the old place here, so the kinematic branch below
        // sees the move as velocity.
        if (b->hasMove_) t.SetPosition(b->movePosition_);
        if (b->hasTurn_) t.SetRotation(b->moveRotation_);
        b->hasMove_ = b->hasTurn_ = false;
        // Both sums enter as accelerations, with no division by mass here. They are cleared before
        // the kinematic and hinge exits, so input to such a body does not pile up and burst out
        // when it becomes free.
        vec3 accel = b->force_, angularAccel = b->torque_;
        b->force_ = b->torque_ = vec3(0);
        if (b->isKinematic) {
            vec3 p = t.position();
            // A kinematic body's velocity is measured from where it went, whether by MovePosition
            // or a direct transform write: 0.1 units in a step of 0.02 s reads as 5 units per
            // second.
            b->velocity = dt > 0 ? (p - b->lastPosition_) / dt : vec3(0);
            b->lastPosition_ = p;
            continue;
        }
        // SolveJoints sets the pose and velocities of these bodies; integrating them as well would
        // apply gravity twice.
        if (b->jointDriven_) continue;

        if (b->useGravity) accel += g;
        // Velocity is updated first and the position then uses the new value. Dividing by 1 + drag
        // * dt slows the body without ever reversing it, however large the drag: speed 10 with
        // drag 5 and dt 0.02 becomes 10 / 1.1, about 9.09.
        vec3 v = LockPosition((b->velocity + accel * dt) / (1.0f + std::max(b->drag, 0.0f) * dt), b->constraints);
        vec3 w = LockRotation((b->angularVelocity + angularAccel * dt) / (1.0f + std::max(b->angularDrag, 0.0f) * dt),
                              b->constraints);
        b->velocity = v;
        b->angularVelocity = w;
        // A body at rest skips the write, so the colliders watching its transform have no move to
        // report.
        if (v != vec3(0)) t.SetPosition(t.position() + v * dt);
        float speed = glm::length(w);
        // The direction of w is the turning axis and its length the speed in radians per second.
        // The threshold guards the division by speed, and normalizing stops rounding from building
        // up over many steps.
        if (speed > 1e-9f) t.SetRotation(glm::normalize(glm::angleAxis(speed * dt, w / speed) * t.rotation()));
        b->lastPosition_ = t.position();
    }
}

// A hinge keeps the anchor on the connected frame and turns the body about the axis like a
// pendulum driven by gravity and by the anchor's own acceleration, so a body hanging from a
// runner sways as she steers. The angle is read back from the transform each step, so a script
// that sets the rotation is obeyed.
void Physics::SolveJoints(float dt) {
    if (dt <= 0) return;
    for (HingeJoint* j : joints_) {
        if (!j->enabled()) continue;
        Rigidbody* b = j->GetComponent<Rigidbody>();
        if (!b || !b->jointDriven_) continue;
        Transform& bt = b->transform();
        Rigidbody* connected = j->connectedBody.Get();
        // An inactive connected body counts as none, so the hinge is configured again against the
        // world, and once more when the body returns.
        if (connected && !connected->transform().sceneObject().activeInHierarchy()) connected = nullptr;
        quat qc = connected ? connected->transform().rotation() : quat(1, 0, 0, 0);
        vec3 axis = glm::length(j->axis) > 1e-6f ? glm::normalize(j->axis) : kRight;

        // Takes the current pose as angle zero, relative to the connected frame. The counters
        // restart too, because anchor history from another frame would look like a sudden jump.
        // Without auto configuration connectedAnchor is kept as given: local to the connected
        // body, or a world point if there is none.
        if (!j->configured_ || !(j->configuredFor_ == connected)) {
            j->restRotation_ = glm::normalize(glm::inverse(qc) * bt.rotation());
            vec3 anchorWorld = bt.TransformPoint(j->anchor);
            if (j->autoConfigureConnectedAnchor) {
                j->connectedAnchor = connected ? connected->transform().InverseTransformPoint(anchorWorld) : anchorWorld;
            }
            j->angle_ = 0;
            j->angularSpeed_ = 0;
            j->steps_ = 0;
            j->configured_ = true;
            j->configuredFor_ = connected;
        }
        vec3 a = connected ? connected->transform().TransformPoint(j->connectedAnchor) : j->connectedAnchor;
        // Velocity needs one earlier anchor and acceleration two, hence the step counts. With dt
        // 0.02 and anchors at 0, 0.02 and 0.06, the second step gives va = 1, the third va = 2 and
        // aa = 50.
        vec3 va = j->steps_ >= 1 ? (a - j->lastAnchor_) / dt : vec3(0);
        vec3 aa = j->steps_ >= 2 ? (va - j->lastAnchorVelocity_) / dt : vec3(0);
        j->lastAnchor_ = a;
        j->lastAnchorVelocity_ = va;
        ++j->steps_;

        quat rest = qc * j->restRotation_;
        vec3 n = rest * axis;  // the hinge axis in the world
        float theta = TwistAngle(glm::normalize(glm::inverse(rest) * bt.rotation()), axis);
        float omega = j->angularSpeed_;

        // Constraints name world axes, so the one nearest the hinge axis decides: n = (0.1, 0.9,
        // 0.4) checks FreezeRotationY. A locked hinge keeps its angle but still follows the anchor
        // and obeys the limits.
        int major = std::abs(n.x) >= std::abs(n.y) && std::abs(n.x) >= std::abs(n.z) ? 0 : (std::abs(n.y) >= std::abs(n.z) ? 1 : 2);
        const C locks[3] = {C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ};
        if (HasConstraint(b->constraints, locks[major])) {
            omega = 0;
        } else {
            vec3 r = b->worldCenterOfMass() - bt.TransformPoint(j->anchor);  // arm, per unit mass
            // Subtracting the anchor's acceleration makes the body lag behind a pivot that speeds
            // up.
            vec3 effective = (b->useGravity ? settings_.gravity : vec3(0)) - aa;
            vec3 perpendicular = r - glm::dot(r, n) * n;
            // The added 0.01 keeps the division finite when the centre of mass lies on the axis.
            // For a level arm of length 1 across a z axis, default gravity gives alpha = -9.81 /
            // 1.01, about -9.71.
            float inertia = glm::dot(perpendicular, perpendicular) + 0.01f;
            float alpha = glm::dot(glm::cross(r, effective), n) / inertia;
            if (j->useSpring) {
                // The arm and inertia are per unit mass, so the spring and damper terms are scaled
                // by the inverse mass to match. The target is in degrees, theta in radians.
                float target = glm::radians(j->spring.targetPosition);
                alpha += (-j->spring.spring * (theta - target) - j->spring.damper * omega) * InverseMass(*b) / inertia;
            }
            omega = (omega + alpha * dt) / (1.0f + std::max(b->angularDrag, 0.0f) * dt);
            theta += omega * dt;
        }
        if (j->useLimits) {
            // The limits may come in either order. At a stop only the speed heading outward is
            // removed, so the body can swing back on the next step.
            float lo = glm::radians(std::min(j->limits.min, j->limits.max));
            float hi = glm::radians(std::max(j->limits.min, j->limits.max));
            if (theta < lo) { theta = lo; omega = std::max(omega, 0.0f); }
            if (theta > hi) { theta = hi; omega = std::min(omega, 0.0f); }
        }

        // Rebuilding the rotation from rest and theta drops any tilt off the hinge axis. It must
        // be set before the offset is measured, since the anchor's offset turns with the body.
        quat q = glm::normalize(rest * glm::angleAxis(theta, axis));
        vec3 before = bt.position();
        bt.SetRotation(q);
        // Place the body so its anchor sits on the connected anchor.
        vec3 offset = bt.TransformPoint(j->anchor) - bt.position();
        bt.SetPosition(a - offset);
        // Taken from the real displacement, so it covers both the swing and the anchor's travel.
        b->velocity = (bt.position() - before) / dt;
        b->angularVelocity = n * omega;
        b->lastPosition_ = bt.position();
        j->angle_ = glm::degrees(theta);
        j->angularSpeed_ = omega;
    }
}

// Pushes each non-kinematic body out of the solid colliders it sinks into, along the axis of
// least penetration, and takes away its velocity into them. Two such bodies share the push
// by their masses. Not a solver: enough for bodies that fall, land and rest.
void Physics::ResolveContacts() {
    // Bodies a hinge joins without collision, found once for the step, not per contact.
    hingedPairs_.clear();
    for (HingeJoint* j : joints_) {
        if (j->enableCollision || !j->enabled()) continue;
        hingedPairs_.emplace_back(j->GetComponent<Rigidbody>(), j->connectedBody.Get());
    }
    // Matches in either order, because the body being pushed may be the joint's own or the
    // connected one.
    auto jointed = [&](const Rigidbody* a, const Rigidbody* b) {
        for (auto [own, other] : hingedPairs_) {
            if ((own == a && other == b) || (own == b && other == a)) return true;
        }
        return false;
    };
    // Moves the cached shapes and boxes along with the transform, so later contacts in this pass
    // test the new place. A shift alone suffices because contacts never rotate a body.
    auto translate = [&](Rigidbody& body, vec3 delta) {
        Transform& t = body.transform();
        t.SetPosition(t.position() + delta);
        for (int32_t s : body.colliders_) {
            records_[s].shape.Translate(delta);
            records_[s].box.min += delta;
            records_[s].box.max += delta;
        }
    };

    // Leaving one collider can push a body into another, so the pass repeats until no body is
    // pushed or the limit is reached.
    for (int iteration = 0; iteration < settings_.contactIterations; ++iteration) {
        bool pushed = false;
        for (size_t bi = 0; bi < bodies_.size(); ++bi) {
            Rigidbody& body = *bodies_[bi];
            if (body.isKinematic || body.jointDriven_) continue;
            for (size_t ci = 0; ci < body.colliders_.size(); ++ci) {
                const int32_t self = body.colliders_[ci];
                if (records_[self].trigger) continue;
                auto resolve = [&](int32_t otherSlot) {
                    Record& r = records_[self];
                    const Record& o = records_[otherSlot];
                    if (o.trigger || o.body == &body) return;
                    if (anyIgnored_ && LayersIgnored(r.collider->sceneObject().layer(), o.collider->sceneObject().layer())) return;
                    if (o.body && jointed(&body, o.body)) return;
                    vec3 normal;
                    float depth;
                    if (!ShapePenetration(r.shape, o.shape, &normal, &depth)) return;
                    // Null means the other side does not yield: static, kinematic or hinge-driven.
                    // This body then takes the whole push. Otherwise the lighter one moves more:
                    // masses 1 and 3 give shares 0.75 and 0.25.
                    Rigidbody* other = o.body && !o.body->isKinematic && !o.body->jointDriven_ ? o.body : nullptr;
                    float share = 1;
                    if (other) share = InverseMass(body) / (InverseMass(body) + InverseMass(*other));
                    if (depth > 0) {
                        vec3 push = LockPosition(normal * depth * share, body.constraints);
                        if (push != vec3(0)) {
                            translate(body, push);
                            pushed = true;
                        }
                        if (other) {
                            vec3 back = LockPosition(-normal * depth * (1 - share), other->constraints);
                            if (back != vec3(0)) translate(*other, back);
                        }
                    }
                    // Take away the velocity into the contact (both bodies: an inelastic impulse).
                    vec3 relative = body.velocity - (other ? other->velocity : vec3(0));
                    float vn = glm::dot(relative, normal);
                    // The normal points from the other collider towards this body, so a negative
                    // vn means approach; parting bodies keep their speed. With masses 1 and 3 and
                    // vn = -4, the impulse is 3: the first goes from -4 to -1 along the normal,
                    // the second from 0 to -1, and they move on together.
                    if (vn < 0) {
                        if (other) {
                            float ia = InverseMass(body), ib = InverseMass(*other);
                            float impulse = -vn / (ia + ib);
                            body.velocity = LockPosition(body.velocity + normal * impulse * ia, body.constraints);
                            other->velocity = LockPosition(other->velocity - normal * impulse * ib, other->constraints);
                        } else {
                            body.velocity = LockPosition(body.velocity - normal * vn, body.constraints);
                        }
                    }
                };
                // A copy, because resolve shifts the record's own box while the tree is still
                // being walked. The loop over active_ reads the live box instead.
                const Aabb box = records_[self].box;
                tree_.Query(box, [&](const StaticTree::Item& item, uint32_t) {
                    resolve(static_cast<int32_t>(item.id));
                });
                for (size_t ai = 0; ai < active_.size(); ++ai) {
                    int32_t s = active_[ai];
                    if (s != self && records_[s].box.Overlaps(records_[self].box)) resolve(s);
                }
            }
        }
        if (!pushed) break;
    }
}

}  // namespace rw
