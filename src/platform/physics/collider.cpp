/*
 * Passes a collider's changes on to the physics and derives its world shape on request. The
 * physics_ pointer gates every notification: while it is null, setters only store their value.
 * Nothing derived is cached here, so worldShape and bounds follow the current transform and
 * fields.
 */
#include "platform/physics/collider.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace rw {

// Covers a collider destroyed while still registered.
Collider::~Collider() {
    if (physics_) physics_->RemoveCollider(*this);
}

// Needs a current engine, unlike the other notifications, which go through physics_.
void Collider::OnEnable() { Engine::Current().System<Physics>().AddCollider(*this); }

void Collider::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider::TransformMoved(Transform&) {
    if (physics_) physics_->ColliderMoved(*this);
}

void Collider::TransformReparented(Transform&) {
    if (physics_) physics_->ColliderReparented(*this);
}

void Collider::ShapeChanged() {
    if (physics_) physics_->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value does not notify the physics; the other setters notify even then.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(vec3 center) {
    center_ = center;
    ShapeChanged();
}

WorldShape Collider::worldShape() const {
    const mat4& m = transform().localToWorld();
    return kind_ == ShapeKind::Sphere ? MakeSphereShape(m, center_, radius_) : MakeBoxShape(m, center_, size_);
}

Bounds Collider::bounds() const {
    Aabb box = worldShape().aabb();
    return Bounds::FromMinMax(box.min, box.max);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (auto& c : t->sceneObject().components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            // A body without physics_ set is passed over and the search goes on, so an ancestor's
            // body can be returned instead.
            if (body && body->physics_) return body;
        }
    }
    return nullptr;
}

void BoxCollider::SetSize(vec3 size) {
    size_ = size;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

}  // namespace rw
