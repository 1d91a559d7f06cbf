// The level flow's process-wide state: the restart flag and the tutorial's first show.
#include "flow/game_controller.h"
#include "flow/tutorial_panel.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered = AddWorldPart(20, "level flow flags", [] {
    GameController::ResetRunState();
    TutorialPanel::isFirstShow = true;
});

}  // namespace
}  // namespace rw::test
