// The game core's process-wide state. Singletons need no reset: their instance is a Ref, empty
// once the engine that held the object is gone.
#include "core/event_dispatcher.h"
#include "core/level_game.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered =
    AddWorldPart(20, "event bus", [] { EventDispatcher::RemoveAllEvent(); }) &&
    AddWorldPart(20, "level numbers", [] { LevelGame::Reset(); });

}  // namespace
}  // namespace rw::test
