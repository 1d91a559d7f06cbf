/*
 * Keeps local position, rotation and scale per transform and derives world values from the parent
 * chain. Setters mark the transform and its descendants dirty, and localToWorld rebuilds the
 * cached matrix at the next read. World setters convert into the parent's space and go through the
 * local ones. Observers hear of moves through MarkDirty and of new parents through
 * NotifyReparented.
 */
#include "platform/engine/transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/scene_object.h"

namespace rw {

void Transform::MarkDirty() {
    // A clean child implies a clean parent, so a dirty transform has only dirty descendants.
    if (dirty_) return;
    // Set before the observer is told, so a localToWorld read inside that call computes the new
    // matrix instead of returning the old one.
    dirty_ = true;
    if (observer_) observer_->TransformMoved(*this);
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(vec3 p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(quat r) { localRotation_ = glm::normalize(r); MarkDirty(); }
void Transform::SetLocalScale(vec3 s) { localScale_ = s; MarkDirty(); }

const mat4& Transform::localToWorld() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation: with scale 2 and position (1,0,0),
        // the unrotated local point (1,0,0) lands at 2 + 1 = 3 on x.
        mat4 local = glm::translate(mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(mat4(1), localScale_);
        // The recursion cleans the ancestors as well, which upholds the rule MarkDirty relies on.
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

vec3 Transform::position() const { return vec3(localToWorld()[3]); }

// Multiplies the chain of local rotations instead of taking the matrix apart, so scale does not
// distort the result.
quat Transform::rotation() const {
    quat r = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

// Multiplies scales axis by axis and ignores rotations between levels, so it is approximate under
// a rotated, unevenly scaled parent.
vec3 Transform::lossyScale() const {
    vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(quat r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::Translate(vec3 delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(vec3 eulerDegrees, bool worldSpace) {
    quat q = EulerToQuat(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace) SetRotation(q * rotation());
    else SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(vec3 worldTarget, vec3 up) {
    SetRotation(LookRotation(worldTarget - position(), up));
}

// Cuts the links and nothing more; the caller has to mark the transform dirty and send the
// notices.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a cycle
    // World values and the active state are read while the old parent is still linked; afterwards
    // they would describe the new place.
    vec3 worldPos = position();
    quat worldRot = rotation();
    vec3 worldScale = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * worldRot) : worldRot;
        vec3 ps = parent_ ? parent_->lossyScale() : vec3(1);
        // World scale 2 under a parent scale of -4 gives 2 / 4 * -1 = -0.5. A zero parent scale
        // counts as 1e-6 with a positive sign, which avoids dividing by zero.
        localScale_ = worldScale / glm::max(glm::abs(ps), vec3(1e-6f)) * glm::sign(ps + vec3(1e-9f));
    }
    MarkDirty();
    NotifyReparented();
    owner_.OnParentChanged(wasActive);
}

// Walks the whole subtree, whereas MarkDirty stops at a transform that is already dirty.
void Transform::NotifyReparented() {
    if (observer_) observer_->TransformReparented(*this);
    for (Transform* c : children_) c->NotifyReparented();
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_.name() != head) continue;
        if (slash == std::string::npos) return c;
        // Siblings may share a name: if the rest of the path is not under this one, the next match
        // is tried.
        if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* p = this; p; p = p->parent_) {
        if (p == &other) return true;
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts after removal: moving a to 1 in a, b, c gives b, a, c. Too large an index
    // means last.
    s.insert(s.begin() + static_cast<long>(std::min(index, s.size())), this);
}

size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace rw
