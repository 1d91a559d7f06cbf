#pragma once
// Colliders: the shapes the physics sees. A collider takes part while it is enabled on an
// active object; one on an object without a rigid body (here or on an ancestor) is static.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/physics/geometry.h"

namespace rw {

class Physics;
class Rigidbody;

class Collider : public Component, public TransformObserver {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never blocks.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Centre of the shape in the object's own frame.
    vec3 center() const { return center_; }
    void SetCenter(vec3 center);

    ShapeKind shapeKind() const { return kind_; }
    // World placement and world axis-aligned bounds, from the transform as it is now.
    WorldShape worldShape() const;
    Bounds bounds() const;
    // The rigid body it moves with (on its object or the nearest ancestor), or nullptr.
    Rigidbody* attachedRigidbody() const;

    // Registration with the physics follows the enabled state.
    void OnEnable() final;
    void OnDisable() final;
    // Trigger messages go to the other components of the object, never to this one.
    void OnTriggerEnter(Collider&) final {}
    void OnTriggerStay(Collider&) final {}
    void OnTriggerExit(Collider&) final {}

protected:
    explicit Collider(ShapeKind kind) : kind_(kind) {}
    void ShapeChanged();

    vec3 size_{1};         // box
    float radius_ = 0.5f;  // sphere

private:
    friend class Physics;

    // Its transform's changes, passed on to the physics.
    void TransformMoved(Transform& transform) override;
    void TransformReparented(Transform& transform) override;

    ShapeKind kind_;
    bool isTrigger_ = false;
    vec3 center_{0};
    Physics* physics_ = nullptr;  // set while registered
    int32_t slot_ = -1;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ShapeKind::Box) {}
    // Size in the object's own frame; the object's scale applies on top.
    vec3 size() const { return size_; }
    void SetSize(vec3 size);
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ShapeKind::Sphere) {}
    // Radius in the object's own frame, scaled by the object's largest scale.
    float radius() const { return radius_; }
    void SetRadius(float radius);
};

}  // namespace rw
