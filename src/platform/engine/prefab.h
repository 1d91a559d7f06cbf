#pragma once
// Object templates ("prefabs"): a function that builds an object tree. Instantiate runs it inside an
// awake batch, so the template sets its fields and references before any Awake runs.
#include <functional>
#include <string>

#include "platform/engine/engine.h"

namespace rw {

class Prefab {
public:
    using Builder = std::function<SceneObject&(Transform* parent)>;

    Prefab() = default;
    Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(builder_); }

    // A copy under parent (or at the scene's root); throws if the template is empty.
    SceneObject& Instantiate(Transform* parent = nullptr) const;
    SceneObject& Instantiate(glm::vec3 position, glm::quat rotation, Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder builder_;
};

}  // namespace rw
