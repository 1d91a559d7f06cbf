// The render library's process-wide state.
#include "platform/render/particle_preset.h"
#include "platform/render/text_sprite.h"
#include "platform/render/text_style.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

// AddWorldPart returns true, so the chain reaches all three calls. A registration that returned
// false would silently skip those after it.
[[maybe_unused]] const bool registered =
    AddWorldPart(30, "particle presets", [] { ParticlePresets::Shared().Clear(); }) &&
    AddWorldPart(30, "text styles", [] { TextStyles::Shared().Clear(); }) &&
    AddWorldPart(30, "text sprites", [] { TextSprites::Shared().Clear(); });

}  // namespace
}  // namespace rw::test
