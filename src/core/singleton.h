#pragma once
// Component bases of which at most one instance is alive at a time: the first instance wins,
// a later one destroys its whole scene object before its own creation work runs.
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace Utils {
namespace detail {

// True when the registered instance is still alive and not on its way out.
inline bool SingletonPresent(const rw::Component* instance) {
    return instance && !instance->sceneObject().destroyRequested();
}

}  // namespace detail

template <class T>
class Singleton : public rw::Component {
public:
    // The registered instance; null before the first one is created and after it is destroyed.
    static T* Instance() { return instance.Get(); }

    // Registration is the base's creation step; derived classes do their own work in CustomAwake.
    void Awake() final {
        if (detail::SingletonPresent(instance.Get())) {
            rw::Engine::Current().Destroy(sceneObject());
            return;
        }
        instance = static_cast<T*>(this);
        if (dontDestroyOverload) rw::Engine::Current().DontDestroyOnLoad(sceneObject());
        CustomAwake();
    }

    virtual void CustomAwake() {}

    // Scene data: the carrying object survives scene loads. Set before the object wakes.
    bool dontDestroyOverload = false;

protected:
    static inline rw::Ref<T> instance;
};

}  // namespace Utils

// The advert package's own base, of the same design; its keep flag has the package's name.
namespace Velk::Utils {

template <class T>
class Singleton : public rw::Component {
public:
    static T* Instance() { return instance.Get(); }

    void Awake() final {
        if (::Utils::detail::SingletonPresent(instance.Get())) {
            rw::Engine::Current().Destroy(sceneObject());
            return;
        }
        instance = static_cast<T*>(this);
        if (dontDestroyOnLoad) rw::Engine::Current().DontDestroyOnLoad(sceneObject());
        CustomAwake();
    }

    virtual void CustomAwake() {}

    bool dontDestroyOnLoad = false;

protected:
    static inline rw::Ref<T> instance;
};

}  // namespace Velk::Utils
