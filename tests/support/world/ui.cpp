// The interface library's process-wide state.
#include "platform/ui/image.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered = AddWorldPart(30, "sprite sizes", [] { SpriteSizes::Clear(); });

}  // namespace
}  // namespace rw::test
