#pragma once
// Delayed calls by name. (Scheduler interface used by the engine; see invoke.cpp.)
#include "platform/engine/component.h"

namespace rw {

class Engine;

class InvokeScheduler {
public:
    explicit InvokeScheduler(Engine& engine) : engine_(engine) {}
    ~InvokeScheduler();
    // Frame step 6.
    void RunDue();

private:
    Engine& engine_;
};

}  // namespace rw
