#pragma once
// Signed local angles.
#include "platform/engine/math.h"

namespace rw {
class Transform;
}

class RotateExtension {
public:
    // The local rotation as Euler degrees, each in (-180, 180]: above 180 loses 360.
    static rw::vec3 LocalSingleAngle(const rw::Transform& transform);
    // The same mapping of one angle in [0, 360).
    static float SignedAngle(float degrees);
};
