#pragma once
// Timed routines: C++20 coroutines returning Routine, owned by a component, resumed by the engine
// in frame step 5.
//
//   Routine Door::Open() {
//       co_await WaitForSeconds(0.5f);                 // game time: stands still while timeScale is 0
//       co_await WaitForSecondsRealtime(0.5f);         // real time
//       co_await NextFrame();                          // or: co_await nullptr;
//       co_await WaitUntil([this] { return ready; });  // WaitWhile is the opposite
//       co_await callbackWait;                         // a CustomYieldInstruction (reference or shared_ptr)
//       co_await Fade();                               // another Routine, run to its end
//   }
//   RoutineHandle h = StartRoutine(Open());           // runs now, up to its first wait
//
// Every wait lasts at least until the next frame (a nested routine that ends without waiting
// does not wait); time and conditions are checked once per frame, in step 5. Only the time of
// frames after the one in which a wait began counts towards it. Unity's
// `yield return StartCoroutine(x)` is `co_await WaitForRoutine{StartRoutine(x)}`.
//
// g++ 12 destroys a temporary lambda inside a co_await expression twice when its captures have
// destructors (a shared_ptr, a std::string): capture only `this` and plain values there, or name
// the wait first (`WaitUntil ready([sp] { ... }); co_await ready;`).
// A routine ends when it returns, on StopRoutine/StopAllRoutines, when its component is destroyed
// or its object is destroyed or deactivated (the coroutine frame is freed then), or when one of its
// steps throws: the error is logged through Engine::SafeCall and the other routines go on.
// A disabled component's routines go on.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/component.h"

namespace rw {

class Engine;

// Base of game-defined waits (WaitForCallback): the routine goes on once keepWaiting answers false.
// Checked once per frame. Awaited by reference, the instruction must outlive the wait; awaited as a
// shared_ptr, the routine keeps it alive.
class CustomYieldInstruction {
public:
    virtual ~CustomYieldInstruction() = default;
    virtual bool keepWaiting() = 0;
};

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
};
// Waits for a routine started elsewhere with StartRoutine to end (co_await WaitForRoutine{h}).
struct WaitForRoutine {
    RoutineHandle handle;
};

namespace detail {

struct RoutineWait {
    enum class Kind : uint8_t { None, Frame, GameSeconds, RealSeconds, Until, While, Custom, Routine };
    Kind kind = Kind::None;
    int frame = 0;          // frame in which the wait began; it never ends in that frame
    double remaining = 0;   // seconds still to wait
    std::function<bool()> condition;
    CustomYieldInstruction* custom = nullptr;
    std::shared_ptr<CustomYieldInstruction> keepAlive;
    uint64_t routine = 0;
};

struct WaitAwaiter;
struct NestedAwaiter;
struct FinalAwaiter;

}  // namespace detail

// Move-only owner of a coroutine frame. A Routine that is never started frees its frame when it
// goes out of scope.
class Routine {
public:
    struct promise_type {
        Routine get_return_object() noexcept;
        std::suspend_always initial_suspend() noexcept { return {}; }
        detail::FinalAwaiter final_suspend() noexcept;
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        detail::WaitAwaiter await_transform(WaitForSeconds wait);
        detail::WaitAwaiter await_transform(WaitForSecondsRealtime wait);
        detail::WaitAwaiter await_transform(NextFrame wait);
        detail::WaitAwaiter await_transform(std::nullptr_t);
        detail::WaitAwaiter await_transform(WaitUntil wait);
        detail::WaitAwaiter await_transform(WaitWhile wait);
        detail::WaitAwaiter await_transform(WaitForRoutine wait);
        detail::WaitAwaiter await_transform(CustomYieldInstruction& wait);
        template <class T>
            requires std::is_base_of_v<CustomYieldInstruction, T>
        detail::WaitAwaiter await_transform(std::shared_ptr<T> wait);
        detail::NestedAwaiter await_transform(Routine&& inner);

        detail::RoutineWait wait;
        std::exception_ptr error;
        std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
        promise_type* root = this;                   // the routine that was started
        std::coroutine_handle<promise_type> leaf;    // on the root: the innermost suspended routine
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

private:
    friend class RoutineScheduler;
    friend struct detail::NestedAwaiter;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    Handle handle_;
};

namespace detail {

WaitAwaiter MakeWait(RoutineWait wait);

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

struct NestedAwaiter {
    Routine inner;
    bool await_ready() const noexcept { return !inner.handle_; }
    std::coroutine_handle<> await_suspend(Routine::Handle outer) noexcept;
    void await_resume();  // rethrows what the inner routine threw
};

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace detail

template <class T>
    requires std::is_base_of_v<CustomYieldInstruction, T>
detail::WaitAwaiter Routine::promise_type::await_transform(std::shared_ptr<T> wait) {
    detail::RoutineWait w;
    w.kind = detail::RoutineWait::Kind::Custom;
    w.custom = wait.get();
    w.keepAlive = std::move(wait);
    return detail::MakeWait(std::move(w));
}

// The engine's list of running routines.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine now up to its first wait. With no owner it ends only when it returns, is
    // stopped, or the engine ends. Refused (warning, empty handle) on an inactive object.
    RoutineHandle Start(Routine routine, Component* owner = nullptr);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component& owner);
    // Frame step 5.
    void ResumeAll();
    // Ends every routine of components on this object (destroyed or deactivated), and their
    // delayed calls.
    void StopAllOf(const SceneObject& object);

    bool IsRunning(RoutineHandle handle) const;
    size_t runningCount() const;

private:
    struct Entry;
    bool Ready(Entry& entry, detail::RoutineWait& wait, int frame);
    void Step(Entry& entry);
    void Finish(Entry& entry);
    void Compact();
    Entry* Find(uint64_t id) const;

    Engine& engine_;
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int walking_ = 0;     // > 0 while entries_ is being walked; removals wait
    bool holes_ = false;  // finished entries still in entries_
    // Running routines per object, so destroying objects that own none costs no walk.
    std::unordered_map<const SceneObject*, uint32_t> perObject_;
};

}  // namespace rw
