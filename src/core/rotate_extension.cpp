#include "core/rotate_extension.h"

#include "platform/engine/transform.h"

namespace {
// Euler angles come back from a quaternion, so an authored 180 may read a hair above it.
constexpr float kHalfTurnSlack = 1e-3f;
}  // namespace

float RotateExtension::SignedAngle(float degrees) {
    return degrees > 180.0f + kHalfTurnSlack ? degrees - 360.0f : degrees;
}

rw::vec3 RotateExtension::LocalSingleAngle(const rw::Transform& transform) {
    rw::vec3 e = transform.localEulerAngles();
    return {SignedAngle(e.x), SignedAngle(e.y), SignedAngle(e.z)};
}
