// The scenes library's process-wide state.
#include "scenes/level_scene.h"
#include "scenes/skin_catalog.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered = AddWorldPart(20, "level error", [] { ClearLevelError(); }) &&
                                         AddWorldPart(30, "skin catalog", [] { SkinCatalog::Shared().Reset(); });

}  // namespace
}  // namespace rw::test
