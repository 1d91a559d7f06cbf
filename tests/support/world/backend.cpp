// The backends' process-wide state.
#include "platform/backend/sdl_audio.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered = AddWorldPart(10, "run's sound device", [] { StopSdlAudio(); });

}  // namespace
}  // namespace rw::test
