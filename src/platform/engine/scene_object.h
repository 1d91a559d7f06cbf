/*
 * Ties a name, an active flag, one transform and an owned list of components together, and answers
 * typed lookups over them. A component enters through AddComponent, which builds it, notes what
 * its type leaves out and hands it to Attach. The child and parent searches walk the transform
 * links and run the single-object lookup on the objects they reach. The templates stand below the
 * class because Component::GetComponent needs SceneObject complete.
 */
#pragma once
// SceneObject: a named thing in a scene with a transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace rw {

class Scene;

class SceneObject : public Object {
public:
    // Use Engine::CreateObject or SceneObject::Create.
    SceneObject(std::string name, Scene* scene);
    ~SceneObject() override;

    // A new object in the active scene (or under parent, in the parent's scene).
    static SceneObject& Create(std::string name = "Object", Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Components. GetComponent works for component classes and for interfaces they implement.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move: the unique_ptr hands over the same heap object, so the reference
        // holds after Attach.
        T& ref = *component;
        // Set here because this template still knows the concrete T, while Attach sees just a
        // Component, and before Attach, so the value is in place when that runs.
        ref.missingHooks_ = HooksNotOverridden<T>();
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            // A component marked for destruction stays in the list for a while; skipping it lets a
            // lookup find another of the same type.
            if (c->destroying_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // The raw list, in which components marked destroying_ still appear, unlike in the lookups
    // above.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged(bool wasActiveInHierarchy);
    void PropagateActivation(bool nowActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool tearingDown_ = false;  // inside Engine::DestroyNow: its hooks may run, it may not wake again
    uint32_t sceneHandle_ = 0;
    Transform transform_;
    // Declared after transform_, so components still here when the members are destroyed go before
    // the transform does.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object hides its whole subtree, so the search stops here without visiting the
    // children.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    // Depth first: this object, then the full subtree of the first child, then the next child.
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children()) {
        if (T* t = c->sceneObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    // Same order as GetComponentInChildren, so the first element here is what that method returns.
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children()) {
        for (T* t : c->sceneObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    // Starts at this object itself and takes no account of active flags on the way up.
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* found = t->sceneObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace rw
