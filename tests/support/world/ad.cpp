// The advert controller's process-wide state.
#include "services/ad/applovin_max_controller.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered = AddWorldPart(
    20, "advert start-up callback", [] { Velk::Ad::ApplovinMaxController::onSdkInitialized = nullptr; });

}  // namespace
}  // namespace rw::test
