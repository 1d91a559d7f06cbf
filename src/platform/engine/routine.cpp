#include "platform/engine/routine.h"

namespace rw {
RoutineScheduler::~RoutineScheduler() = default;
void RoutineScheduler::ResumeAll() {}
void RoutineScheduler::StopAllOf(const SceneObject&) {}
RoutineHandle Component::StartRoutine(Routine) { return {}; }
void Component::StopRoutine(RoutineHandle) {}
void Component::StopAllRoutines() {}
}  // namespace rw
