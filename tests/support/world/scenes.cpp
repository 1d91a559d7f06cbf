// The scenes library's process-wide state.
#include "scenes/level_scene.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered = AddWorldPart(20, "level error", [] { ClearLevelError(); });

}  // namespace
}  // namespace rw::test
