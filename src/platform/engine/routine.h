#pragma once
// Timed routines as C++20 coroutines. (Scheduler interface used by the engine; see routine.cpp.)
#include "platform/engine/component.h"

namespace rw {

class Engine;

class Routine {
public:
    Routine() = default;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
    ~RoutineScheduler();
    // Frame step 5.
    void ResumeAll();
    // Ends every routine of components on this object (destroyed or deactivated).
    void StopAllOf(const SceneObject& object);

private:
    Engine& engine_;
};

}  // namespace rw
