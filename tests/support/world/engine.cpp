// The engine library's process-wide state.
#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/tween.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

// Nothing to reset: an engine belongs to whoever made it, so one still running is a leak.
std::string EngineLeak() {
    if (Engine::TryCurrent()) return "an Engine still running";
    if (size_t live = ObjectRegistry::LiveCount()) {
        return std::to_string(live) + " scene objects or components without an engine";
    }
    return "";
}

[[maybe_unused]] const bool registered =
    AddWorldPart(30, "engine", nullptr, EngineLeak) &&
    AddWorldPart(30, "tween defaults", [] { TweenSettings::Reset(); }) &&
    AddWorldPart(30, "animation library", [] { AnimationLibrary::Shared().Clear(); }) &&
    AddWorldPart(30, "animator controllers", [] { AnimatorControllerLibrary::Shared().Clear(); }) &&
    AddWorldPart(90, "log", [] { Log::Reset(); });

}  // namespace
}  // namespace rw::test
