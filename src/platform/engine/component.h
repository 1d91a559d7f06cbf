#pragma once
// Component: a unit of behaviour on a scene object, called by the engine at fixed moments.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ref.h"

namespace rw {

class SceneObject;
class Transform;
class Collider;
class Routine;

namespace detail {
struct SignalSlot;
struct ComponentConnections;
}  // namespace detail

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class Component : public Object {
public:
    ~Component() override;

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    // A disabled component gets no FixedUpdate/Update/LateUpdate; its routines go on.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // Timed routines, owned by this component; they end when its object is destroyed or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls by name; the name is what CancelInvoke and IsInvoking match.
    void Invoke(const std::string& method, float delay, std::function<void()> call);
    void InvokeRealtime(const std::string& method, float delay, std::function<void()> call);
    void InvokeRepeating(const std::string& method, float delay, float rate, std::function<void()> call);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    // Hooks. All Awakes of a scene run before any Start.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnApplicationFocus(bool focused) {}

    // Engine bookkeeping.
    enum HookBit : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
    uint8_t missingHooks() const { return missingHooks_; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Engine;
    friend struct detail::ComponentConnections;

    // Ends the signal connections it owns: after its OnDestroy, and at its deletion.
    void EndConnections();

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enrolled_ = false;      // in the engine's per-frame lists
    bool destroying_ = false;
    int32_t listSlot_[3] = {-1, -1, -1};  // index in the fixed, update and late lists
    // The hole a disable left in each list, and that list's compaction count then: enabled again
    // before the hole is compacted away, it goes back there, keeping its place and its turn.
    int32_t vacatedSlot_[3] = {-1, -1, -1};
    uint32_t vacatedEpoch_[3] = {0, 0, 0};
    uint8_t missingHooks_ = 0;   // hooks its class leaves to the empty bodies above: never enrolled for them
    std::vector<std::weak_ptr<detail::SignalSlot>> connections_;
};

// The component whose code the engine runs now: set around each of its hooks, routine steps,
// delayed calls, trigger and pointer callbacks, tween callbacks and signal listeners, so that
// what is started there (a tween) can belong to it. Null elsewhere. Per thread.
class ComponentScope {
public:
    explicit ComponentScope(const Component* component) : previous_(current_) {
        current_ = const_cast<Component*>(component);
    }
    ~ComponentScope() { current_ = previous_; }
    ComponentScope(const ComponentScope&) = delete;
    ComponentScope& operator=(const ComponentScope&) = delete;

    static Component* Current() { return current_; }

private:
    static inline thread_local Component* current_ = nullptr;  // around every hook: kept cheap
    Component* previous_;
};

// The frame hooks T leaves to Component's own empty bodies, decided from T's type alone (what a hook
// body does, such as calling its base, plays no part). Name lookup that finds Component's member means
// no class in between overrides it; one that is ambiguous or inaccessible counts as overridden.
template <class T>
constexpr uint8_t HooksNotOverridden() {
    using Hook = void (Component::*)();
    uint8_t bits = 0;
    if constexpr (requires { { &T::FixedUpdate } -> std::same_as<Hook>; }) bits |= Component::kFixedUpdateHook;
    if constexpr (requires { { &T::Update } -> std::same_as<Hook>; }) bits |= Component::kUpdateHook;
    if constexpr (requires { { &T::LateUpdate } -> std::same_as<Hook>; }) bits |= Component::kLateUpdateHook;
    return bits;
}

// Add with a handler to delay a method by its own name: RW_INVOKE(EnableTapToPlayUI, 0.5f).
#define RW_INVOKE(method, delay) Invoke(#method, (delay), [this] { method(); })

}  // namespace rw
