#pragma once
// Task<T>: the result of an asynchronous service call, completed later by the service.
//
//   rw::Services::RemoteConfig().FetchAsync(0).ContinueWith([](const rw::Task<void>& t) {
//       if (t.IsFaulted()) ... t.Error() ...
//   });
//
// A continuation runs on the thread that completes the task (each service says which); one
// added after completion runs at once on the caller's thread. Thread-safe; copies share state.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace rw {

enum class TaskStatus { Pending, Completed, Faulted };

template <class T>
class TaskSource;

template <class T>
class Task {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

public:
    using Continuation = std::function<void(const Task&)>;

    // An empty task never completes; a default-constructed one is what a service returns
    // before it makes the real one.
    Task() : state_(std::make_shared<State>()) {}

    TaskStatus Status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Completed; }

    // Service-defined error code (0 unless faulted) and its text.
    int ErrorCode() const {
        std::lock_guard lock(state_->mutex);
        return state_->errorCode;
    }
    std::string Error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    // The value of a successful task; throws std::logic_error otherwise.
    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    U Result() const {
        std::lock_guard lock(state_->mutex);
        if (state_->status != TaskStatus::Completed || !state_->value)
            throw std::logic_error(state_->status == TaskStatus::Pending
                                       ? "Task result read before completion"
                                       : "Task faulted: " + state_->error);
        return *state_->value;
    }

    // Runs fn once the task ends (success or fault). Errors thrown by fn are logged.
    void ContinueWith(Continuation fn) const {
        if (!fn) return;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Pending) {
                state_->continuations.push_back(std::move(fn));
                return;
            }
        }
        Run(fn);
    }

    // Blocks the caller until the task ends or timeoutSeconds pass; true when ended.
    bool Wait(double timeoutSeconds) const {
        std::unique_lock lock(state_->mutex);
        return state_->done.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                     [&] { return state_->status != TaskStatus::Pending; });
    }

    // Ready-made tasks.
    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    static Task FromResult(U value) {
        TaskSource<T> source;
        source.SetResult(std::move(value));
        return source.task();
    }
    static Task FromError(int code, std::string error) {
        TaskSource<T> source;
        source.SetError(code, std::move(error));
        return source.task();
    }

private:
    friend class TaskSource<T>;

    struct State {
        std::mutex mutex;
        std::condition_variable done;
        TaskStatus status = TaskStatus::Pending;
        std::optional<Stored> value;
        int errorCode = 0;
        std::string error;
        std::vector<Continuation> continuations;
    };

    void Run(const Continuation& fn) const {
        Engine::SafeCall("Task continuation", nullptr, [&] { fn(*this); });
    }

    // False when the task had already ended.
    bool Finish(std::optional<Stored> value, int code, std::string error) {
        std::vector<Continuation> run;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Pending) return false;
            state_->status = value ? TaskStatus::Completed : TaskStatus::Faulted;
            state_->value = std::move(value);
            state_->errorCode = code;
            state_->error = std::move(error);
            run.swap(state_->continuations);
        }
        state_->done.notify_all();
        for (auto& fn : run) Run(fn);
        return true;
    }

    std::shared_ptr<State> state_;
};

// The producer's side: the service keeps the source and completes it; callers get task().
template <class T>
class TaskSource {
public:
    Task<T> task() const { return task_; }

    template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
    bool SetResult(U value) {
        return task_.Finish(std::move(value), 0, {});
    }
    template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
    bool SetResult() {
        return task_.Finish(true, 0, {});
    }
    bool SetError(int code, std::string error) {
        return task_.Finish(std::nullopt, code == 0 ? -1 : code, std::move(error));
    }

private:
    Task<T> task_;
};

// A completed Task<void>.
inline Task<void> CompletedTask() {
    TaskSource<void> source;
    source.SetResult();
    return source.task();
}

}  // namespace rw
