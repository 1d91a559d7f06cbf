/*
 * Builds a scene object by calling the stored builder, after refusing an empty one with
 * std::invalid_argument. In both overloads an AwakeBatch spans the work.
 */
#include "platform/engine/prefab.h"

#include <stdexcept>

namespace rw {

SceneObject& Prefab::Instantiate(Transform* parent) const {
    if (!builder_) throw std::invalid_argument("The object you want to instantiate is null.");
    AwakeBatch batch(Engine::Current());
    return builder_(parent);
}

SceneObject& Prefab::Instantiate(glm::vec3 position, glm::quat rotation, Transform* parent) const {
    if (!builder_) throw std::invalid_argument("The object you want to instantiate is null.");
    // The batch lives until return, so it ends only after position and rotation are set on the new
    // object.
    AwakeBatch batch(Engine::Current());
    SceneObject& object = builder_(parent);
    object.transform().SetPosition(position);
    object.transform().SetRotation(rotation);
    return object;
}

}  // namespace rw
