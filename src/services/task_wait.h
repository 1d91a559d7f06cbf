#pragma once
// Awaiting an outside service's task from a timed routine, on the main thread:
//
//   TaskWait<std::string> wait(service.GetIdAsync());
//   co_await wait;                 // a named wait, awaited by reference
//
// The routine goes on in the first frame after the task has ended (successfully or not).
// Keep the wait a named local: a temporary in the co_await expression that holds a shared
// state (a lambda capture, a shared_ptr) is destroyed twice by this compiler (g++ 12).
#include "platform/engine/routine.h"
#include "platform/services/service_task.h"

template <class T>
class TaskWait : public rw::CustomYieldInstruction {
public:
    explicit TaskWait(rw::Task<T> task) : task_(std::move(task)) {}
    bool keepWaiting() override { return !task_.IsCompleted(); }
    const rw::Task<T>& task() const { return task_; }

private:
    rw::Task<T> task_;
};
