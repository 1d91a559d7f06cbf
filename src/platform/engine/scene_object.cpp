/*
 * Implements a node that owns its components and sits in the transform tree. SetActive and a
 * change of parent both compare the effective activity before and after, and only a real change
 * goes through PropagateActivation, which tells components first, then children. Scene membership
 * is read from the topmost ancestor.
 */
#include "platform/engine/scene_object.h"

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"

namespace rw {

SceneObject::SceneObject(std::string name, Scene* scene)
    : name_(std::move(name)), sceneHandle_(scene ? scene->handle() : 0), transform_(*this) {}

SceneObject::~SceneObject() {
    components_.clear();
    transform_.DetachFromParent();
    // Children are not destroyed here; clearing their parent keeps them from pointing at a dead
    // transform.
    for (Transform* child : transform_.children_) child->parent_ = nullptr;
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}

Scene* SceneObject::scene() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->scenes().FindScene(t->sceneObject().sceneHandle_) : nullptr;
}

bool SceneObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->sceneObject().activeSelf_) return false;
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    // Under an inactive parent both values are false, so only the flag changes and no hook runs.
    if (was != now) PropagateActivation(now);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    Engine::Current().ComponentAdded(c);
}

void SceneObject::OnParentChanged(bool wasActiveInHierarchy) {
    bool now = activeInHierarchy();
    if (now != wasActiveInHierarchy) PropagateActivation(now);
}

void SceneObject::PropagateActivation(bool nowActive) {
    Engine& engine = Engine::Current();
    // A hook may destroy this object, its parent or a sibling, or flip its activity; the walk goes
    // over snapshots and stops once this object is gone or no longer in the state being spread.
    Ref<SceneObject> self(this);
    // When a component's hook calls SetActive(false) during activation, that nested call spreads
    // the new state itself, and this outer walk stops.
    auto stillApplies = [&] { return self && activeInHierarchy() == nowActive; };
    std::vector<Ref<Component>> components(components_.size());
    for (size_t i = 0; i < components_.size(); ++i) components[i] = components_[i].get();
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c->destroying_) continue;
        if (nowActive) engine.ActivateComponent(*c);
        else engine.DisableComponent(*c);
        if (!stillApplies()) return;
    }
    if (!nowActive) engine.routines().StopAllOf(*this);
    std::vector<Ref<SceneObject>> children;
    children.reserve(transform_.children().size());
    for (Transform* child : transform_.children()) children.emplace_back(&child->sceneObject());
    for (auto& ref : children) {
        SceneObject* child = ref.Get();
        // A child that is inactive itself was and stays inactive in the hierarchy, so its subtree
        // sees no change; one moved to another parent no longer belongs to this walk.
        if (!child || child->transform_.parent() != &transform_ || !child->activeSelf_) continue;
        child->PropagateActivation(nowActive);
        if (!stillApplies()) return;
    }
}

}  // namespace rw
