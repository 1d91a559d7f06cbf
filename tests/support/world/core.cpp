// The game core's process-wide state. Singletons need no reset: their instance is a Ref, empty
// once the engine that held the object is gone. Nor does the event bus: its listeners are
// components, and it skips those that are gone, so only a leaked component could keep one.
#include "core/game_controller_state.h"
#include "core/level_game.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered = AddWorldPart(20, "level numbers", [] { LevelGame::Reset(); });
[[maybe_unused]] const bool counters = AddWorldPart(20, "level counters", [] { GameControllerState::ResetRun(); });

}  // namespace
}  // namespace rw::test
