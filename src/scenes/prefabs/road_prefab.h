#pragma once
// Road pieces and the water under the track: a lilac or pink slab with white edges on the road
// layer, whose collider's width bounds the steering.
#include "platform/engine/math.h"

namespace rw {
class SceneObject;
class Transform;
}  // namespace rw

struct RoadPieceLook {
    float length = 6;
    float width = 8;
    bool pink = false;  // pieces alternate lilac and pink
};

inline constexpr float kRoadThickness = 1.0f;

// A piece whose top face is at the object's origin height; its collider is the whole slab.
rw::SceneObject& MakeRoadPiece(const RoadPieceLook& look, rw::Transform* parent);
// The turquoise water, a plane of size x size at height y centred on centre.
rw::SceneObject& MakeWater(rw::vec3 centre, float sizeX, float sizeZ, rw::Transform* parent);
