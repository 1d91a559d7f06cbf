// The physics library's process-wide state.
#include "platform/physics/layer_mask.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered = AddWorldPart(30, "layer names", [] { LayerMask::ResetNames(); });

}  // namespace
}  // namespace rw::test
