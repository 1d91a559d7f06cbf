#pragma once
// TransformRef: a weak handle to a transform, through its scene object (a transform is not an
// Object of its own); empty once the object is destroyed.
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace rw {

class TransformRef {
public:
    TransformRef() = default;
    TransformRef(std::nullptr_t) {}
    TransformRef(Transform* transform) : object_(transform ? &transform->sceneObject() : nullptr) {}

    Transform* Get() const {
        SceneObject* object = object_.Get();
        return object ? &object->transform() : nullptr;
    }
    Transform* operator->() const { return Get(); }
    Transform& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Ref<SceneObject> object_;
};

}  // namespace rw
