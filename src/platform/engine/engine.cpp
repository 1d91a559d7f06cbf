/*
 * Runs the game frame by frame and owns the scene objects, the per-frame component lists and the
 * queues that feed them. Step goes through its phases in a set order, from input and starts to
 * destruction, scene loading and rendering. A component is woken and enabled, waits in the start
 * queue until its Start has run, and only then joins the lists. Hooks may create, disable or
 * destroy things at any moment, so lists get holes instead of shrinking, the start, awake and
 * destroy queues are swapped out before they are walked, and Refs are tested again after hooks.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/engine/invoke.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"

namespace rw {
namespace {
Engine* gCurrent = nullptr;
}  // namespace

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Idle: return "Idle";
        case FramePhase::Input: return "Input";
        case FramePhase::Start: return "Start";
        case FramePhase::FixedUpdate: return "FixedUpdate";
        case FramePhase::Physics: return "Physics";
        case FramePhase::Update: return "Update";
        case FramePhase::Routines: return "Routines";
        case FramePhase::Invokes: return "Invokes";
        case FramePhase::Tweens: return "Tweens";
        case FramePhase::LateUpdate: return "LateUpdate";
        case FramePhase::Destruction: return "Destruction";
        case FramePhase::SceneLoad: return "SceneLoad";
        case FramePhase::Render: return "Render";
    }
    return "?";
}

Engine::Engine(EngineConfig config) : config_(config) {
    if (gCurrent) throw std::logic_error("only one Engine may run at a time");
    // Set before the parts below are built, so Engine::Current() already works in their
    // constructors.
    gCurrent = this;
    time_.fixedDeltaTime = config.fixedDeltaTime;
    time_.targetFrameRate = config.targetFrameRate;
    scenes_ = std::make_unique<SceneManager>(*this);
    routines_ = std::make_unique<RoutineScheduler>(*this);
    invokes_ = std::make_unique<InvokeScheduler>(*this);
    tweens_ = std::make_unique<TweenManager>(*this);
}

Engine::~Engine() {
    // Tear down like a quit: every object gets OnDisable and OnDestroy, while the engine still exists.
    DestroyRoots([](const SceneObject&) { return true; });
    tweens_.reset();
    invokes_.reset();
    routines_.reset();
    systemById_.clear();  // a system going now finds none of the others
    systems_.clear();
    scenes_.reset();
    // Cleared after the parts and systems are gone, so their destructors can still call
    // Engine::Current().
    gCurrent = nullptr;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no Engine is running");
    return *gCurrent;
}

Engine* Engine::TryCurrent() { return gCurrent; }

// For a component the line reads: message (in Update of Type on "object name"). A scene object
// gives its own name instead, and with no object only the place is added.
void Engine::LogError(const char* what, const Object* where, const char* message) {
    std::string line = message;
    if (where) {
        line += " (in ";
        line += what;
        line += " of ";
        line += where->TypeName();
        if (auto* c = dynamic_cast<const Component*>(where)) {
            line += " on \"" + c->name() + "\"";
        } else if (auto* o = dynamic_cast<const SceneObject*>(where)) {
            line += " \"" + o->name() + "\"";
        }
        line += ")";
    } else {
        line += std::string(" (in ") + what + ")";
    }
    Log::Error(line);
}

// ---------------------------------------------------------------- frame

float Engine::headlessFrameTime() const {
    return 1.0f / static_cast<float>(time_.targetFrameRate > 0 ? time_.targetFrameRate : 60);
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step(headlessFrameTime());
}

void Engine::RunSeconds(float seconds) {
    // Adding 0.5 before the cut rounds to the nearest frame: at 60 frames a second, 0.02 s is 1.2
    // frames and runs 1, while 0.03 s is 1.8 and runs 2. Less than half a frame runs none.
    int frames = static_cast<int>(seconds / headlessFrameTime() + 0.5f);
    RunFrames(frames);
}

template <class F>
void Engine::ForEachSystem(const char* what, F&& call) {
    // By index: a system may create another one (System<S>() on first use) during the walk.
    for (size_t i = 0; i < systems_.size(); ++i) {
        EngineSystem& s = *systems_[i];
        SafeCall(what, nullptr, [&] { call(s); });
    }
}

void Engine::EnterPhase(FramePhase phase) {
    phase_ = phase;
    if (onPhase) onPhase(phase);
}

void Engine::Step(float realDelta) {
    if (inFrame()) throw std::logic_error("Engine::Step called inside a frame");
    EnterPhase(FramePhase::Input);
    ForEachSystem("BeginFrame", [](EngineSystem& s) { s.BeginFrame(); });

    // Real time is taken whole, without the cap or timeScale, so it goes on while timeScale is 0.
    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    // Game time never outruns what this frame's fixed steps can cover (see the header).
    const float stepsCover = static_cast<float>(config_.maxFixedStepsPerFrame) * time_.fixedDeltaTime;
    // Example with 5 steps of 0.02 s (cover 0.1 s), a maximum of 0.25 s and timeScale 2: a real
    // 0.03 s gives 0.06 s of game time, while a real 0.3 s is cut to 0.25, doubled to 0.5 and cut
    // again to 0.1.
    float frameDelta = std::min(std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale, stepsCover);
    time_.deltaTime = frameDelta;
    time_.time += frameDelta;
    ++time_.frameCount;

    EnterPhase(FramePhase::Start);
    RunStarts();

    fixedAccumulator_ += frameDelta;
    const double dt = time_.fixedDeltaTime;
    int steps = 0;
    // What is left over carries into the next frame: with dt 0.02 and frames of 0.015 s, the first
    // runs no step, the second reaches 0.03, runs one and keeps 0.01. The 1e-7 accepts a sum that
    // rounding left just below dt.
    while (fixedAccumulator_ + 1e-7 >= dt && steps < config_.maxFixedStepsPerFrame) {
        time_.inFixedTimeStep = true;
        // Hooks that read deltaTime see the fixed step in here; the frame's own value is put back
        // after the loop.
        time_.deltaTime = time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        EnterPhase(FramePhase::FixedUpdate);
        RunHook(fixedList_, "FixedUpdate", &Component::FixedUpdate);
        EnterPhase(FramePhase::Physics);
        ForEachSystem("FixedStep", [&](EngineSystem& s) { s.FixedStep(time_.fixedDeltaTime); });
        fixedAccumulator_ -= dt;
        ++steps;
    }
    time_.inFixedTimeStep = false;
    time_.deltaTime = frameDelta;

    EnterPhase(FramePhase::Update);
    RunHook(updateList_, "Update", &Component::Update);
    EnterPhase(FramePhase::Routines);
    routines_->ResumeAll();
    EnterPhase(FramePhase::Invokes);
    invokes_->RunDue();
    EnterPhase(FramePhase::Tweens);
    tweens_->UpdateAll();
    EnterPhase(FramePhase::LateUpdate);
    RunHook(lateList_, "LateUpdate", &Component::LateUpdate);
    EnterPhase(FramePhase::Destruction);
    FlushDestroyed();
    EnterPhase(FramePhase::SceneLoad);
    scenes_->ProcessPending();
    // Destruction requested during scene loading is done now, before EndFrame, instead of waiting
    // a frame.
    FlushDestroyed();
    EnterPhase(FramePhase::Render);
    ForEachSystem("EndFrame", [](EngineSystem& s) { s.EndFrame(); });
    // Assigned directly, so onPhase is not told of Idle.
    phase_ = FramePhase::Idle;
}

void Engine::RunStarts() {
    std::vector<Ref<Component>> queue;
    // A component enabled by one of these Starts lands in the emptied startQueue_ and starts next
    // frame.
    queue.swap(startQueue_);
    for (auto& ref : queue) {
        Component* c = ref.Get();
        // Switching a component off and on before its Start queues it twice; started_ skips the
        // second entry. One that is disabled now is skipped too, and EnableComponent queues it
        // again later.
        if (!c || c->started_ || !c->enrolled_ || c->destroying_) continue;
        c->started_ = true;
        SafeCall("Start", c, [&] { c->Start(); });
        // Start may have disabled or destroyed it.
        if (ref && c->enrolled_) EnableComponentLists(*c);
    }
}

void Engine::RunHook(std::vector<Component*>& list, const char* what, void (Component::*hook)()) {
    const size_t count = list.size();  // components enrolled during the walk wait for the next frame
    bool holes = false;
    for (size_t i = 0; i < count; ++i) {
        // Fetched by index on each turn, because a hook can enrol a component and make the vector
        // reallocate. One disabled ahead of the walk has become null and is not called.
        Component* c = list[i];
        if (!c) { holes = true; continue; }
        SafeCall(what, c, [&] { (c->*hook)(); });
    }
    // Compacting waits for the end of the walk, since moving entries during it would make the
    // index skip components. A hole made behind the index is found by the next walk.
    if (holes) Compact(list);
}

// Closes the holes without changing the call order: [A, null, C] becomes [A, C] and C's listSlot_
// goes from 2 to 1. With a stale slot, DisableComponent would not find C and would leave its
// pointer in the list.
void Engine::Compact(std::vector<Component*>& list) {
    const int slot = &list == &fixedList_ ? 0 : &list == &updateList_ ? 1 : 2;
    ++listEpoch_[slot];  // the holes go: no disabled component may return to one
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[out] = list[i];
        list[out]->listSlot_[slot] = static_cast<int32_t>(out);
        ++out;
    }
    list.resize(out);
}

// ---------------------------------------------------------------- components

void Engine::ComponentAdded(Component& c) {
    // In a batch even a component of an inactive object is noted; EndAwakeBatch checks for
    // activity when it wakes them.
    if (awakeBatchDepth_ > 0) {
        awakeBatch_.emplace_back(&c);
        return;
    }
    if (c.owner_->activeInHierarchy()) ActivateComponent(c);
}

void Engine::ActivateComponent(Component& c) {
    if (awakeBatchDepth_ > 0 && !c.awoken_) {
        // The batch's end wakes it; one added before the batch is not in it yet.
        awakeBatch_.emplace_back(&c);
        return;
    }
    if (c.owner_->tearingDown_) return;
    Ref<Component> ref(&c);
    if (!c.awoken_) {
        // Marked before the call, so an Awake that leads back here does not run twice.
        c.awoken_ = true;
        SafeCall("Awake", &c, [&] { c.Awake(); });
        // Awake may have deleted the component, so the Ref is tested before c is read.
        if (!ref || c.destroying_ || c.owner_->destroyRequested()) return;
    }
    // enabled_ is read after Awake, so a component that switches itself off there gets no
    // OnEnable.
    if (c.enabled_ && c.owner_->activeInHierarchy()) EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
    // Not while its object is torn down: it would stay in the frame lists after being freed.
    if (c.enrolled_ || c.destroying_ || c.owner_->tearingDown_) return;
    // Set before OnEnable runs, so an OnEnable that disables its own component finds it enrolled
    // and DisableComponent can undo this.
    c.enrolled_ = true;
    if (c.started_) EnableComponentLists(c);
    else startQueue_.emplace_back(&c);
    SafeCall("OnEnable", &c, [&] { c.OnEnable(); });
}

void Engine::EnableComponentLists(Component& c) {
    auto add = [&](std::vector<Component*>& list, int slot, uint8_t bit) {
        // A component toggled inside its own Start is already listed when RunStarts comes here;
        // the slot test keeps it from being listed twice.
        if (c.missingHooks_ & bit || c.listSlot_[slot] >= 0) return;
        // Example: disabled at index 3 in epoch 7 and enabled again in epoch 7, it returns to
        // index 3. If the list was compacted in between, the epoch is 8, index 3 may belong to
        // another component, and it goes to the end.
        const int32_t hole = c.vacatedSlot_[slot];
        c.vacatedSlot_[slot] = -1;
        // Switched off and on again since the list was last compacted: back to its own hole, so it
        // keeps its place (and this frame's call, if its turn has not come yet).
        if (hole >= 0 && c.vacatedEpoch_[slot] == listEpoch_[slot] && static_cast<size_t>(hole) < list.size() &&
            !list[hole]) {
            c.listSlot_[slot] = hole;
            list[hole] = &c;
            return;
        }
        // The end lies beyond the count a running RunHook took, so its first call comes with the
        // next walk.
        c.listSlot_[slot] = static_cast<int32_t>(list.size());
        list.push_back(&c);
    };
    add(fixedList_, 0, Component::kFixedUpdateHook);
    add(updateList_, 1, Component::kUpdateHook);
    add(lateList_, 2, Component::kLateUpdateHook);
}

void Engine::DisableComponent(Component& c) {
    if (!c.enrolled_) return;
    // Cleared before OnDisable, so a nested disable returns at once. An entry in startQueue_ stays
    // there, and RunStarts skips it while the component is not enrolled.
    c.enrolled_ = false;
    std::vector<Component*>* lists[3] = {&fixedList_, &updateList_, &lateList_};
    for (int i = 0; i < 3; ++i) {
        int32_t slot = c.listSlot_[i];
        // One still waiting for its Start has slot -1 in each list and leaves no hole.
        if (slot >= 0 && static_cast<size_t>(slot) < lists[i]->size() && (*lists[i])[slot] == &c) {
            (*lists[i])[slot] = nullptr;  // compacted after the next walk of that list
            c.vacatedSlot_[i] = slot;
            c.vacatedEpoch_[i] = listEpoch_[i];
        }
        c.listSlot_[i] = -1;
    }
    SafeCall("OnDisable", &c, [&] { c.OnDisable(); });
}

void Engine::BeginAwakeBatch() { ++awakeBatchDepth_; }

void Engine::EndAwakeBatch() {
    assert(awakeBatchDepth_ > 0);
    // Batches nest, and only the outermost end wakes the components.
    if (--awakeBatchDepth_ > 0) return;
    std::vector<Ref<Component>> batch;
    // The depth is already 0 here, so a component added by one of these Awakes is activated at
    // once instead of joining the batch being walked.
    batch.swap(awakeBatch_);
    // Every Awake of the batch before any OnEnable, as a scene load does.
    for (auto& ref : batch) {
        Component* c = ref.Get();
        // ComponentAdded and ActivateComponent can both have noted the same component; awoken_
        // keeps it to one Awake. One whose object is inactive is dropped here, still unawoken, for
        // a later ActivateComponent.
        if (!c || c->awoken_ || c->destroying_ || !c->owner_->activeInHierarchy()) continue;
        c->awoken_ = true;
        SafeCall("Awake", c, [&] { c->Awake(); });
    }
    for (auto& ref : batch) {
        Component* c = ref.Get();
        if (!c || !c->awoken_ || c->destroying_ || c->owner_->destroyRequested()) continue;
        if (c->enabled_ && c->owner_->activeInHierarchy()) EnableComponent(*c);
    }
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->sceneObject().scene() : scenes_->GetActiveScene();
    auto object = std::make_unique<SceneObject>(std::move(name), scene);
    SceneObject& ref = *object;
    // Taken before the push, so it is the new object's index; DestroyNow uses it to remove the
    // object without a search.
    objectSlot_[&ref] = objects_.size();
    objects_.push_back(std::move(object));
    if (parent) ref.transform().SetParent(parent, false);
    return ref;
}

void Engine::Destroy(SceneObject& object, float delay) {
    if (delay > 0) {
        // Until its time comes the object is not marked in any way. The delay counts game time, so
        // it stands still while timeScale is 0.
        delayedDestroy_.push_back({Ref<SceneObject>(&object), time_.time + delay});
        return;
    }
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    destroyQueue_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroying_) return;
    // destroying_ stays false until the flush, so a component may be queued twice; by the second
    // entry its Ref is null or DestroyComponentNow returns early.
    componentDestroyQueue_.emplace_back(&component);
}

void Engine::DestroyImmediate(SceneObject& object) { DestroyNow(object); }

void Engine::DontDestroyOnLoad(SceneObject& object) {
    SceneObject& root = object.transform().root().sceneObject();
    Scene* persistent = scenes_->persistentScene();
    // Changing the root is enough, because UnloadScene compares the handles of roots only and
    // children go with their root.
    root.sceneHandle_ = persistent->handle();
}

void Engine::FlushDestroyed() {
    for (size_t i = 0; i < delayedDestroy_.size();) {
        auto& d = delayedDestroy_[i];
        if (!d.object) { delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i)); continue; }
        if (time_.time + 1e-6f >= d.at) {
            // This only moves the object to destroyQueue_, so the loop below destroys it in this
            // same flush.
            Destroy(*d.object);
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
    }
    // OnDestroy may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (auto& ref : components) {
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        }
        std::vector<Ref<SceneObject>> objects;
        objects.swap(destroyQueue_);
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
        }
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroying_ || c.owner_->tearingDown_) return;  // an object teardown in progress finishes it
    Ref<Component> ref(&c);
    DisableComponent(c);
    // OnDisable may have destroyed its object (and so it) at once.
    if (!ref || c.destroying_ || c.owner_->tearingDown_) return;
    c.destroying_ = true;
    // A component that never had its Awake gets no OnDestroy either.
    if (c.awoken_) SafeCall("OnDestroy", &c, [&] { c.OnDestroy(); });
    if (!ref) return;
    c.EndConnections();
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    // The last step, since erasing the owning pointer can free c.
    if (it != list.end()) list.erase(it);
}

void Engine::DestroyNow(SceneObject& object) {
    // Asked again from a hook of its own teardown: the running one finishes the job.
    if (object.tearingDown_) return;
    // Collect the subtree, parents first.
    std::vector<SceneObject*> subtree{&object};
    // The vector grows while it is walked: A with children B and C, and D under B, gives A, B, C,
    // D.
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (Transform* child : subtree[i]->transform().children()) subtree.push_back(&child->sceneObject());
    }
    std::vector<Ref<SceneObject>> refs(subtree.begin(), subtree.end());
    // The whole subtree is marked before any hook runs, so EnableComponent, ActivateComponent and
    // a nested DestroyNow do nothing for its objects.
    for (auto* o : subtree) o->destroyRequested_ = o->tearingDown_ = true;

    // Hooks below may destroy an ancestor (and so this subtree) at once: re-check the refs after each.
    // Whatever is still enrolled gets OnDisable, even if a deactivation walk of it was cut short.
    for (auto& r : refs) {
        // This pass covers the subtree before the first OnDestroy. r is tested before each index,
        // because an OnDisable can free the object along with its component list.
        for (size_t i = 0; r && i < r->components_.size(); ++i) DisableComponent(*r->components_[i]);
    }
    for (auto& r : refs) {
        if (!r) continue;
        routines_->StopAllOf(*r);
        for (size_t i = 0; r && i < r->components_.size(); ++i) {
            Component& c = *r->components_[i];
            // Already true when the OnDestroy called by DestroyComponentNow led here; that hook
            // must not run a second time.
            if (c.destroying_) continue;
            c.destroying_ = true;
            Ref<Component> alive(&c);
            if (c.awoken_) SafeCall("OnDestroy", &c, [&] { c.OnDestroy(); });
            if (alive) c.EndConnections();  // nothing calls it after its OnDestroy
        }
        // Systems are told after the OnDestroy hooks but while the object still exists, so they
        // can still look at it.
        for (size_t i = 0; r && i < systems_.size(); ++i) systems_[i]->ObjectDestroyed(*r);
    }
    // Children first, so each delete leaves a consistent tree.
    if (refs[0] && object.transform().parent()) object.transform().DetachFromParent();
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        SceneObject* o = it->Get();
        if (!o) continue;
        auto slot = objectSlot_.find(o);
        if (slot == objectSlot_.end()) continue;
        size_t index = slot->second;
        objectSlot_.erase(slot);
        std::unique_ptr<SceneObject> doomed = std::move(objects_[index]);
        if (index + 1 != objects_.size()) {
            // The last object fills the gap: removing B from [A, B, C, D] gives [A, D, C], and D's
            // map entry changes to 1. The order of objects_ is therefore not the order of
            // creation.
            objects_[index] = std::move(objects_.back());
            objectSlot_[objects_[index].get()] = index;
        }
        objects_.pop_back();
        // Freed only once objects_ and objectSlot_ agree again, as destructors may reach back into
        // the engine.
        doomed.reset();
    }
}

void Engine::UnloadScene(uint32_t handle) {
    DestroyRoots([handle](const SceneObject& o) { return o.sceneHandle_ == handle; });
}

void Engine::DestroyRoots(const std::function<bool(const SceneObject&)>& which) {
    // Objects made by OnDisable/OnDestroy meanwhile belong to the same scene: they go too.
    constexpr int kPasses = 8;
    // Each pass gathers the remaining roots afresh and the first that finds none ends the work;
    // the limit stops hooks that keep creating objects from looping forever.
    for (int pass = 0; pass < kPasses; ++pass) {
        std::vector<Ref<SceneObject>> roots;
        for (auto& o : objects_) {
            if (!o->transform().parent() && which(*o)) roots.emplace_back(o.get());
        }
        if (roots.empty()) return;
        for (auto& r : roots) {
            // Hooks of an earlier root may have destroyed this one already.
            if (r) DestroyNow(*r);
        }
    }
    Log::Warning("objects made while their scene closed keep making more; some are left");
}

void Engine::SetApplicationFocus(bool focused) {
    // Gathered before any call, since a hook can add or remove objects and components. One
    // destroyed meanwhile is skipped; one merely disabled meanwhile is still called.
    std::vector<Ref<Component>> targets;
    for (auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components_) {
            if (c->enrolled_) targets.emplace_back(c.get());
        }
    }
    for (auto& r : targets) {
        if (Component* c = r.Get()) SafeCall("OnApplicationFocus", c, [&] { c->OnApplicationFocus(focused); });
    }
}

}  // namespace rw
