// The progression library's process-wide state: the shop's list of open rows.
#include "progression/shop_controller.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered =
    AddWorldPart(20, "shop rows", [] { ShopController::currentShopItems.clear(); });

}  // namespace
}  // namespace rw::test
