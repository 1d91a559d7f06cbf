// The game's service controllers' process-wide state.
#include "services/firebase_initializer.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

[[maybe_unused]] const bool registered =
    AddWorldPart(20, "dependency status", [] { FirebaseInitializer::ForgetDependencyStatus(); });

}  // namespace
}  // namespace rw::test
