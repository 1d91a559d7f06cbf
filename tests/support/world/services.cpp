// The outside services' process-wide state: reset first of all, since that ends their worker
// threads, whose last jobs still use the rest.
#include "platform/services/service_worker.h"
#include "platform/services/services.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered =
    AddWorldPart(0, "service clock", [] { ServiceClock::UseRealTime(); }) &&
    AddWorldPart(1, "services", [] { Services::Reset(); });

}  // namespace
}  // namespace rw::test
