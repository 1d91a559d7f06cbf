#pragma once
// The engine: owns the scene objects, the clock and the frame loop.
//
// One frame, in this order (several game rules depend on it):
//   1. input            systems' BeginFrame (pointer, keys, focus)
//   2. Start            components that have not started yet
//   3. fixed steps      zero or more of: FixedUpdate, then systems' FixedStep (physics
//                       integration, trigger events delivered after the step)
//   4. Update
//   5. routines resume
//   6. delayed calls
//   7. tweens
//   8. LateUpdate
//   9. destruction      objects destroyed during the frame go now
//  10. scene loads      pending loads activate
//  11. render           systems' EndFrame (drawing, audio)
//
// The clock: a frame's game time is its real time, cut to Time's maximumDeltaTime, times timeScale,
// and then cut to what the frame's fixed steps can cover (maxFixedStepsPerFrame x fixedDeltaTime).
// So every game second is also stepped: after any frame the fixed time trails game time by less than
// one step, and a long stall slows both alike instead of leaving physics behind the timers. Real time
// (unscaledTime) is never cut.
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"

namespace rw {

class RoutineScheduler;
class InvokeScheduler;
class TweenManager;

enum class FramePhase {
    Idle, Input, Start, FixedUpdate, Physics, Update, Routines, Invokes, Tweens, LateUpdate,
    Destruction, SceneLoad, Render
};
const char* FramePhaseName(FramePhase phase);

// A part of the engine that takes part in the frame (physics, input, a renderer).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float dt) {}
    virtual void EndFrame() {}
    // Before an object is deleted (its components are still there).
    virtual void ObjectDestroyed(SceneObject& object) {}
};

struct EngineConfig {
    float fixedDeltaTime = 0.02f;
    int targetFrameRate = 60;
    int maxFixedStepsPerFrame = 8;  // also bounds a frame's game time, see the clock above
};

namespace detail {
inline size_t NextSystemTypeId() {
    static std::atomic<size_t> next{0};
    return next++;
}
}  // namespace detail

// A number per system type, the same in every engine of the process.
template <class S>
size_t SystemTypeId() {
    static const size_t id = detail::NextSystemTypeId();
    return id;
}

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; components and the static facades use it.
    static Engine& Current();
    static Engine* TryCurrent();

    TimeState& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    InvokeScheduler& invokes() { return *invokes_; }
    TweenManager& tweens() { return *tweens_; }

    // One frame that took realDelta seconds of real time.
    void Step(float realDelta);
    // Headless runs: frames of a fixed 1/60 s (or 1/targetFrameRate).
    void RunFrames(int frames);
    void RunSeconds(float seconds);
    float headlessFrameTime() const;
    FramePhase phase() const { return phase_; }
    bool inFrame() const { return phase_ != FramePhase::Idle; }

    // Objects.
    SceneObject& CreateObject(std::string name = "Object", Transform* parent = nullptr);
    // Destroys at the frame's destruction step (the next one, outside a frame). delay in game seconds.
    void Destroy(SceneObject& object, float delay = 0);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    // Keeps a root object (and its children) across scene loads.
    void DontDestroyOnLoad(SceneObject& object);
    size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    void FlushDestroyed();

    // Awake batch: components added inside get Awake/OnEnable only when the outermost batch
    // ends, so fields can be set and references wired first. Scene builds and templates use it.
    void BeginAwakeBatch();
    void EndAwakeBatch();

    // Systems, one per type, created on first use, called in order of creation.
    // Looked up by a small number per type: the frame asks for systems often, and hashing a
    // type's name each time was a tenth of a headless frame.
    template <class S>
    S& System() {
        if (S* found = FindSystem<S>()) return *found;
        const size_t id = SystemTypeId<S>();
        systems_.push_back(std::make_unique<S>(*this));
        if (systemById_.size() <= id) systemById_.resize(id + 1, nullptr);
        systemById_[id] = systems_.back().get();
        return static_cast<S&>(*systems_.back());
    }
    template <class S>
    S* FindSystem() const {
        const size_t id = SystemTypeId<S>();
        return id < systemById_.size() ? static_cast<S*>(systemById_[id]) : nullptr;
    }

    // Window focus gained or lost: OnApplicationFocus on every active component.
    void SetApplicationFocus(bool focused);

    // Runs fn; a thrown error is logged as an error line naming where it came from, and the
    // frame goes on. Every call the engine makes into game code goes through here. Given a
    // component, fn runs as that component's code (ComponentScope); given another object or
    // nothing, as whoever's code was running.
    template <class F>
    static bool SafeCall(const char* what, const Component* where, F&& fn) {
        ComponentScope scope(where);
        return Guarded(what, where, fn);
    }
    template <class F>
    static bool SafeCall(const char* what, const Object* where, F&& fn) {
        return Guarded(what, where, fn);
    }
    template <class F>
    static bool SafeCall(const char* what, std::nullptr_t, F&& fn) {
        return Guarded(what, nullptr, fn);
    }
    static void LogError(const char* what, const Object* where, const char* message);

    // Test seam: called at the start of each phase.
    std::function<void(FramePhase)> onPhase;

private:
    template <class F>
    static bool Guarded(const char* what, const Object* where, F& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            LogError(what, where, e.what());
        } catch (...) {
            LogError(what, where, "unknown error");
        }
        return false;
    }

    friend class SceneObject;
    friend class Component;
    friend class SceneManager;

    void EnterPhase(FramePhase phase);
    template <class F>
    void ForEachSystem(const char* what, F&& call);
    void RunStarts();
    void RunHook(std::vector<Component*>& list, const char* what, void (Component::*hook)());
    void Compact(std::vector<Component*>& list);

    // Component lifecycle, driven by SceneObject.
    void ComponentAdded(Component& component);
    void ActivateComponent(Component& component);    // Awake if needed, then OnEnable
    void EnableComponent(Component& component);
    void EnableComponentLists(Component& component);
    void DisableComponent(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void UnloadScene(uint32_t handle);
    void DestroyRoots(const std::function<bool(const SceneObject&)>& which);

    EngineConfig config_;
    TimeState time_;
    FramePhase phase_ = FramePhase::Idle;
    float fixedAccumulator_ = 0;

    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::unique_ptr<TweenManager> tweens_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemById_;  // by SystemTypeId, null where none was made

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::unordered_map<const SceneObject*, size_t> objectSlot_;
    std::vector<Component*> fixedList_, updateList_, lateList_;
    uint32_t listEpoch_[3] = {0, 0, 0};  // compactions of each list, so a stale hole is never refilled
    std::vector<Ref<Component>> startQueue_;
    int awakeBatchDepth_ = 0;
    std::vector<Ref<Component>> awakeBatch_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    struct DelayedDestroy { Ref<SceneObject> object; float at; };
    std::vector<DelayedDestroy> delayedDestroy_;
};

// RAII awake batch.
class AwakeBatch {
public:
    explicit AwakeBatch(Engine& engine) : engine_(engine) { engine_.BeginAwakeBatch(); }
    ~AwakeBatch() { engine_.EndAwakeBatch(); }
private:
    Engine& engine_;
};

}  // namespace rw
