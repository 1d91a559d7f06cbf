/*
 * Counts delayed calls down once a frame and runs those that are due. The Component methods at the
 * end pass their calls to the current engine's scheduler, which appends an entry, and RunDue walks
 * the entries in scheduling order. A running call may schedule or cancel others, so removal only
 * marks an entry dead, and Compact erases the marked ones when no walk is on. perObject_ counts
 * the live entries of an object and has to change together with the dead flags.
 */
#include "platform/engine/invoke.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace rw {
namespace {
constexpr double kTimeEpsilon = 1e-5;  // float frame times sum a hair short of round delays
}  // namespace

struct InvokeScheduler::Entry {
    Ref<Component> owner;
    const Component* ownerAddress = nullptr;  // for matching while the owner is being torn down
    // Serves as a key and for comparison only, never dereferenced here.
    const SceneObject* object = nullptr;
    std::string name;
    std::function<void()> call;
    double remaining = 0;
    float rate = 0;
    bool realTime = false;
    int frame = 0;  // the frame it was made in; that frame's time does not count
    bool dead = false;
};

InvokeScheduler::InvokeScheduler(Engine& engine) : engine_(engine) {}
InvokeScheduler::~InvokeScheduler() = default;

// Names need not be unique: scheduling the same name twice gives two calls, and Cancel by name
// ends both.
void InvokeScheduler::Schedule(Component& owner, std::string name, float delay, float rate, bool realTime,
                               std::function<void()> call) {
    auto e = std::make_unique<Entry>();
    e->owner = Ref<Component>(&owner);
    e->ownerAddress = &owner;
    e->object = &owner.sceneObject();
    e->name = std::move(name);
    e->call = std::move(call);
    e->remaining = delay;
    e->rate = rate;
    e->realTime = realTime;
    e->frame = engine_.time().frameCount;
    ++perObject_[e->object];
    entries_.push_back(std::move(e));
}

// The early return keeps a second removal from lowering the object's count twice.
void InvokeScheduler::Remove(Entry& e) {
    if (e.dead) return;
    auto it = perObject_.find(e.object);
    if (it != perObject_.end() && --it->second == 0) perObject_.erase(it);
    e.dead = true;
    holes_ = true;
}

void InvokeScheduler::Cancel(const Component& owner, const std::string* name) {
    for (auto& e : entries_) {
        if (!e->dead && e->ownerAddress == &owner && (!name || e->name == *name)) Remove(*e);
    }
    // Erasing during a walk would shift the indexes RunDue uses and could destroy the function
    // that is running.
    if (walking_ == 0) Compact();
}

// A single call asking about its own name gets false, as RunDue removes it before running it; a
// repeating one gets true.
bool InvokeScheduler::IsInvoking(const Component& owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) {
        return !e->dead && e->ownerAddress == &owner && e->name == name && e->owner;
    });
}

void InvokeScheduler::CancelAllOf(const SceneObject& object) {
    if (!perObject_.contains(&object)) return;
    for (auto& e : entries_) {
        if (!e->dead && e->object == &object) Remove(*e);
    }
    if (walking_ == 0) Compact();
}

void InvokeScheduler::RunDue() {
    const TimeState& t = engine_.time();
    ++walking_;
    const size_t count = entries_.size();  // calls made during the walk wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.dead) continue;
        Component* owner = e.owner.Get();
        if (!owner) {
            Remove(e);
            continue;
        }
        // With 0.02 s frames, a delay of 0.05 made in frame 10 leaves 0.03 after frame 11, 0.01
        // after 12 and -0.01 after 13, where it runs.
        if (t.frameCount > e.frame) e.remaining -= e.realTime ? t.unscaledDeltaTime : t.deltaTime;
        if (e.remaining > kTimeEpsilon) continue;
        if (!owner->sceneObject().activeInHierarchy()) {  // made while inactive: it never runs
            Remove(e);
            continue;
        }
        if (e.rate > 0) {
            // Adding to the remainder keeps the overshoot: -0.01 with a rate of 0.5 gives 0.49, so
            // the calls don't drift later.
            e.remaining += e.rate;
            if (e.remaining <= kTimeEpsilon) e.remaining = 0;  // a long frame: catch up one call a frame
        } else {
            // Removed before it runs, so the call can schedule its own name again without
            // cancelling the new entry.
            Remove(e);
        }
        // e stays valid: entries are only erased after the walk.
        Engine::SafeCall("Invoke", owner, [&] { e.call(); });
    }
    --walking_;
    if (walking_ == 0) Compact();
}

// Entries whose owner is gone still count until RunDue reaches them.
size_t InvokeScheduler::pendingCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->dead; }));
}

void InvokeScheduler::Compact() {
    if (!holes_) return;
    holes_ = false;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->dead; });
}

// ---------------------------------------------------------------- Component

void Component::Invoke(const std::string& method, float delay, std::function<void()> call) {
    Engine::Current().invokes().Schedule(*this, method, delay, 0, false, std::move(call));
}

void Component::InvokeRealtime(const std::string& method, float delay, std::function<void()> call) {
    Engine::Current().invokes().Schedule(*this, method, delay, 0, true, std::move(call));
}

void Component::InvokeRepeating(const std::string& method, float delay, float rate, std::function<void()> call) {
    // Only warns: the rate is passed on, and RunDue removes such an entry at its first call.
    if (rate <= 0) Log::Warning("InvokeRepeating \"" + method + "\": rate must be above 0; calling once");
    Engine::Current().invokes().Schedule(*this, method, delay, rate, false, std::move(call));
}

void Component::CancelInvoke(const std::string& method) { Engine::Current().invokes().Cancel(*this, &method); }

void Component::CancelInvoke() { Engine::Current().invokes().Cancel(*this, nullptr); }

bool Component::IsInvoking(const std::string& method) const {
    return Engine::Current().invokes().IsInvoking(*this, method);
}

}  // namespace rw
