#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace rw {

class SceneObject;
class Transform;

// Told about changes to the transforms it watches, so a system (physics) can keep thousands of
// placements cached instead of polling them every step.
class TransformObserver {
public:
    // The world placement changed. Told once per change after the world matrix was last read:
    // read it (localToWorld) to hear about the next change.
    virtual void TransformMoved(Transform& transform) = 0;
    // The transform or one of its ancestors got a new parent.
    virtual void TransformReparented(Transform& transform) = 0;

protected:
    ~TransformObserver() = default;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }

    // Local values.
    vec3 localPosition() const { return localPosition_; }
    quat localRotation() const { return localRotation_; }
    vec3 localScale() const { return localScale_; }
    vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalPosition(vec3 p);
    void SetLocalRotation(quat r);
    void SetLocalScale(vec3 s);
    void SetLocalEulerAngles(vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }

    // World values.
    vec3 position() const;
    quat rotation() const;
    vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    vec3 lossyScale() const;
    void SetPosition(vec3 p);
    void SetRotation(quat r);
    void SetEulerAngles(vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }

    const mat4& localToWorld() const;
    mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    vec3 TransformPoint(vec3 local) const { return vec3(localToWorld() * vec4(local, 1)); }
    vec3 InverseTransformPoint(vec3 world) const { return vec3(worldToLocal() * vec4(world, 1)); }
    vec3 TransformDirection(vec3 local) const { return rotation() * local; }
    vec3 InverseTransformDirection(vec3 world) const { return glm::inverse(rotation()) * world; }

    void Translate(vec3 delta, bool worldSpace = false);
    void Rotate(vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(vec3 worldTarget, vec3 up = kUp);

    // Hierarchy. keepWorld keeps the world position, rotation and scale across the change.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(const std::string& path) const;  // "child/grandchild" by name
    bool IsChildOf(const Transform& other) const;
    Transform& root();
    void SetSiblingIndex(size_t index);
    size_t GetSiblingIndex() const;

    // One observer per transform (nullptr: none).
    void SetObserver(TransformObserver* observer) { observer_ = observer; }
    TransformObserver* observer() const { return observer_; }

private:
    friend class SceneObject;
    friend class Engine;
    void MarkDirty();
    void NotifyReparented();
    void DetachFromParent();

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1};
    mutable mat4 world_{1};
    mutable bool dirty_ = true;
    TransformObserver* observer_ = nullptr;
};

}  // namespace rw
