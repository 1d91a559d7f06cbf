/*
 * Reads and writes the current engine's TimeState in place; nothing is cached here, so a change to
 * that state shows at the next call.
 */
#include "platform/engine/time.h"

#include "platform/engine/engine.h"

namespace rw {
namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::time() { return T().time; }
float Time::unscaledTime() { return T().unscaledTime; }
float Time::fixedTime() { return T().fixedTime; }
float Time::timeScale() { return T().timeScale; }
// A negative scale is stored as 0, so -1 stops game time instead of running it backwards.
void Time::SetTimeScale(float scale) { T().timeScale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return T().frameCount; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { T().targetFrameRate = fps; }
bool Time::inFixedTimeStep() { return T().inFixedTimeStep; }

}  // namespace rw
