/*
 * Runs coroutines as frame-stepped routines. A co_await inside a Routine goes through
 * await_transform, which leaves a RoutineWait in the awaiting promise; ResumeAll tests that wait
 * each frame and Step resumes the coroutine once it is over. Nested routines share one Entry: the
 * root promise's leaf names the handle to resume and moves inward in NestedAwaiter, outward in
 * FinalAwaiter. Finish ends an Entry and frees its coroutine frame, but the Entry itself stays in
 * entries_ until walking_ is back to 0 and Compact removes it.
 */
#include "platform/engine/routine.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/invoke.h"
#include "platform/engine/log.h"

namespace rw {
namespace {

// Float sums of frame times land a hair short of round delays.
constexpr double kTimeEpsilon = 1e-5;

int CurrentFrame() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->time().frameCount : 0;
}

detail::RoutineWait Wait(detail::RoutineWait::Kind kind) {
    detail::RoutineWait w;
    w.kind = kind;
    return w;
}

}  // namespace

// ---------------------------------------------------------------- Routine

Routine Routine::promise_type::get_return_object() noexcept {
    Handle h = Handle::from_promise(*this);
    leaf = h;
    return Routine(h);
}

// Suspending at the end keeps the coroutine frame alive after the body returns, so done() and
// error can still be read; whoever owns the handle must destroy it.
detail::FinalAwaiter Routine::promise_type::final_suspend() noexcept { return {}; }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

detail::WaitAwaiter detail::MakeWait(RoutineWait wait) {
    // Stamped for each kind of wait, since Ready refuses to end one in this same frame. With 0.25
    // s frames, WaitForSeconds(0.5f) begun in frame 10 has 0.25 left in frame 11 and ends in frame
    // 12.
    wait.frame = CurrentFrame();
    return WaitAwaiter{std::move(wait)};
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    auto w = Wait(detail::RoutineWait::Kind::GameSeconds);
    w.remaining = wait.seconds;
    return detail::MakeWait(std::move(w));
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    auto w = Wait(detail::RoutineWait::Kind::RealSeconds);
    w.remaining = wait.seconds;
    return detail::MakeWait(std::move(w));
}

detail::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    return detail::MakeWait(Wait(detail::RoutineWait::Kind::Frame));
}

detail::WaitAwaiter Routine::promise_type::await_transform(std::nullptr_t) {
    return detail::MakeWait(Wait(detail::RoutineWait::Kind::Frame));
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    auto w = Wait(detail::RoutineWait::Kind::Until);
    w.condition = std::move(wait.condition);
    return detail::MakeWait(std::move(w));
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitWhile wait) {
    auto w = Wait(detail::RoutineWait::Kind::While);
    w.condition = std::move(wait.condition);
    return detail::MakeWait(std::move(w));
}

detail::WaitAwaiter Routine::promise_type::await_transform(WaitForRoutine wait) {
    auto w = Wait(detail::RoutineWait::Kind::Routine);
    w.routine = wait.handle.id;
    return detail::MakeWait(std::move(w));
}

detail::WaitAwaiter Routine::promise_type::await_transform(CustomYieldInstruction& wait) {
    auto w = Wait(detail::RoutineWait::Kind::Custom);
    w.custom = &wait;
    return detail::MakeWait(std::move(w));
}

// The awaiter owns the inner routine and lives in the outer coroutine's frame, so destroying the
// root frees the whole chain of nested ones.
detail::NestedAwaiter Routine::promise_type::await_transform(Routine&& inner) {
    return detail::NestedAwaiter{std::move(inner)};
}

std::coroutine_handle<> detail::NestedAwaiter::await_suspend(Routine::Handle outer) noexcept {
    // The inner routine runs at once, inside the outer one's step, as part of the same routine.
    auto& p = inner.handle_.promise();
    p.parent = outer;
    // The root is copied from outer, which may be nested itself: when A awaits B and B awaits C,
    // C's root is A and A's leaf is C.
    p.root = outer.promise().root;
    p.root->leaf = inner.handle_;
    return inner.handle_;
}

// Also reached with an empty inner Routine, which await_ready lets through without suspending. A
// rethrown error surfaces at the outer co_await, where it can be caught or climb on to the root.
void detail::NestedAwaiter::await_resume() {
    if (inner.handle_ && inner.handle_.promise().error) std::rethrow_exception(inner.handle_.promise().error);
}

// A nested routine hands control back to its parent within the same step and makes it the leaf
// again. The outermost one has no parent, and the no-op handle lets resume() return to Step.
std::coroutine_handle<> detail::FinalAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        p.root->leaf = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

// ---------------------------------------------------------------- scheduler

struct RoutineScheduler::Entry {
    uint64_t id = 0;
    Routine::Handle root;
    // Tells a routine started without an owner from one whose owner was destroyed, as owner reads
    // empty in both cases.
    bool owned = false;
    Ref<Component> owner;
    const SceneObject* object = nullptr;
    int steppedFrame = -1;  // a routine steps at most once a frame
    bool running = false;   // inside one of its steps: its frame must not be freed yet
    bool done = false;
};

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() {
    // Held above 0 so that a Stop called from a local's destructor can't compact the list under
    // this loop; the size is read anew to cover routines started there.
    ++walking_;
    for (size_t i = 0; i < entries_.size(); ++i) Finish(*entries_[i]);
    --walking_;
    entries_.clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    if (!routine.valid()) return {};
    if (owner && !owner->sceneObject().activeInHierarchy()) {
        Log::Warning("StartRoutine refused: \"" + owner->name() + "\" is inactive");
        return {};  // the Routine frees its frame
    }
    auto entry = std::make_unique<Entry>();
    Entry& e = *entry;
    e.id = nextId_++;
    e.root = routine.Release();
    e.owned = owner != nullptr;
    e.owner = Ref<Component>(owner);
    e.object = owner ? &owner->sceneObject() : nullptr;
    entries_.push_back(std::move(entry));
    if (e.object) ++perObject_[e.object];
    // Copied out because Compact may free e when its first step already ended it.
    const uint64_t id = e.id;
    ++walking_;  // e stays put while its first step runs
    Step(e);
    --walking_;
    if (walking_ == 0) Compact();
    return RoutineHandle{id};
}

void RoutineScheduler::Step(Entry& e) {
    // Set before resuming, so a routine started in frame 7 is skipped by ResumeAll in frame 7 and
    // first tested in frame 8.
    e.steppedFrame = CurrentFrame();
    e.running = true;
    Routine::Handle leaf = e.root.promise().leaf;
    leaf.promise().wait = {};
    {
        ComponentScope scope(e.owner.Get());  // what the step starts belongs to its component
        leaf.resume();
    }
    e.running = false;
    if (e.done) {  // stopped from inside its own step
        Finish(e);
        return;
    }
    if (e.root.done()) {
        if (std::exception_ptr error = e.root.promise().error) {
            Engine::SafeCall("routine", e.owner.Get(), [&] { std::rethrow_exception(error); });
        }
        Finish(e);
    }
}

// May run twice for one entry: a stop from inside its own step marks it done and lowers the
// object's count, then Step calls again to free the frame without counting twice.
void RoutineScheduler::Finish(Entry& e) {
    if (!e.done && e.object) {
        auto it = perObject_.find(e.object);
        if (it != perObject_.end() && --it->second == 0) perObject_.erase(it);
    }
    e.done = true;
    if (e.running || !e.root) return;  // freed when its step returns
    Routine::Handle root = e.root;
    // Emptied before destroy(), so a destructor that stops this routine again finds nothing left
    // to free. After destroy() e must not be touched, as such a call may compact it away.
    e.root = {};
    holes_ = true;
    root.destroy();  // locals' destructors may call back into the scheduler
}

bool RoutineScheduler::Ready(Entry& e, detail::RoutineWait& w, int frame) {
    using Kind = detail::RoutineWait::Kind;
    if (frame <= w.frame) return false;
    const TimeState& t = engine_.time();
    switch (w.kind) {
        case Kind::None:
        case Kind::Frame: return true;
        case Kind::GameSeconds:
            w.remaining -= t.deltaTime;
            // With 0.1 s frames, WaitForSeconds(0.3f) has about 1e-8 left after three
            // subtractions; the tolerance ends it there rather than a frame later.
            return w.remaining <= kTimeEpsilon;
        case Kind::RealSeconds:
            w.remaining -= t.unscaledDeltaTime;
            return w.remaining <= kTimeEpsilon;
        case Kind::Routine: return !IsRunning(RoutineHandle{w.routine});
        case Kind::Until:
        case Kind::While:
        case Kind::Custom: break;
    }
    // Game code decides; a throw ends the routine like a throw in its step.
    bool ready = false;
    // While this is set, a stop made by the condition only marks the entry done, so the coroutine
    // frame holding w and the running condition survives the call.
    e.running = true;
    bool ok = Engine::SafeCall("routine wait", e.owner.Get(), [&] {
        if (w.kind == Kind::Custom) ready = !w.custom->keepWaiting();
        else ready = w.condition && (w.kind == Kind::Until ? w.condition() : !w.condition());
    });
    e.running = false;
    if (!ok) e.done = true;
    return ready;
}

void RoutineScheduler::ResumeAll() {
    const int frame = CurrentFrame();
    ++walking_;
    const size_t count = entries_.size();  // routines started during the walk wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.done) continue;
        if (e.owned && !e.owner) {  // its component was destroyed
            Finish(e);
            continue;
        }
        if (e.steppedFrame == frame) continue;
        detail::RoutineWait& wait = e.root.promise().leaf.promise().wait;
        bool ready = Ready(e, wait, frame);
        // Tested before ready: the condition may have stopped its own routine and still answered
        // true.
        if (e.done) {
            Finish(e);
            continue;
        }
        if (ready) Step(e);
    }
    --walking_;
    if (walking_ == 0) Compact();
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    // Ids grow with each start and removal keeps the order, so the list is sorted by id.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const std::unique_ptr<Entry>& e, uint64_t value) { return e->id < value; });
    return it != entries_.end() && (*it)->id == id ? it->get() : nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    if (Entry* e = Find(handle.id); e && !e->done) Finish(*e);
    if (walking_ == 0) Compact();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    ++walking_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.done && e.owned && e.owner.Get() == &owner) Finish(e);
    }
    --walking_;
    if (walking_ == 0) Compact();
}

void RoutineScheduler::StopAllOf(const SceneObject& object) {
    // Comes before the early return, because an object without routines can still have delayed
    // calls.
    engine_.invokes().CancelAllOf(object);
    if (!perObject_.contains(&object)) return;
    ++walking_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.done && e.object == &object) Finish(e);
    }
    --walking_;
    if (walking_ == 0) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    const Entry* e = Find(handle.id);
    return e && !e->done;
}

size_t RoutineScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->done; }));
}

// Call only with walking_ at 0, or a walk by index would skip or overrun entries. An entry that
// still holds its root is kept, since removing an Entry doesn't destroy the coroutine frame.
void RoutineScheduler::Compact() {
    if (!holes_) return;
    holes_ = false;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->done && !e->root; });
}

// ---------------------------------------------------------------- Component

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().routines().StopAllOf(*this); }

}  // namespace rw
