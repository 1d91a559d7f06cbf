#pragma once
// A routine wait that ends when a callback-style operation reports its three results.
//
//   WaitForCallback<int, std::string, bool> wait([&](auto done) { service.Ask(done); });
//   co_await wait;
//   use(wait.result1(), wait.result2(), wait.result3());
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/engine/routine.h"

template <class T1, class T2, class T3>
class WaitForCallback : public rw::CustomYieldInstruction {
public:
    using Completion = std::function<void(T1, T2, T3)>;
    using Callback = std::function<void(Completion)>;

    // Calls callback at once with the completion function. Without a callback the wait never ends.
    explicit WaitForCallback(const Callback& callback) : state_(std::make_shared<State>()) {
        if (!callback) return;
        // The completion holds the results, not this object, so a late answer after the
        // routine has gone is harmless; it may come from a service's thread.
        std::shared_ptr<State> state = state_;
        callback([state](T1 a, T2 b, T3 c) {
            std::lock_guard lock(state->mutex);
            state->result1 = std::move(a);
            state->result2 = std::move(b);
            state->result3 = std::move(c);
            state->done = true;
        });
    }

    bool keepWaiting() override {
        std::lock_guard lock(state_->mutex);
        return !state_->done;
    }

    // Valid once the wait is over.
    T1 result1() const { std::lock_guard lock(state_->mutex); return state_->result1; }
    T2 result2() const { std::lock_guard lock(state_->mutex); return state_->result2; }
    T3 result3() const { std::lock_guard lock(state_->mutex); return state_->result3; }

private:
    struct State {
        std::mutex mutex;
        bool done = false;
        T1 result1{};
        T2 result2{};
        T3 result3{};
    };
    std::shared_ptr<State> state_;
};
