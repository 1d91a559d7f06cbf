// The input library's process-wide state.
#include "platform/input/input.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered = AddWorldPart(30, "screen size", [] { Screen::Reset(); });

}  // namespace
}  // namespace rw::test
