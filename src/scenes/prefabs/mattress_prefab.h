#pragma once
// The mattresses' object templates: a pink puffy mattress (a start or a landing one) that squashes
// when pushed, and the second floor: its mattress, the raised floor and the jump back down.
#include "platform/engine/math.h"

namespace rw {
class SceneObject;
class Transform;
}  // namespace rw
class MattressJumpAnim;
class SecondFloorMattress;

struct MattressLook {
    float width = 2.4f;   // across the road
    float length = 2.4f;  // along it
    bool onPillar = false;  // a landing mattress stands on a white pillar out of the water
    float pillarDepth = 4;  // how far down the pillar goes
};

// The mattress's object: trigger on its top, an Animator with "Idle" and "Push" (its squash,
// back to "Idle" at the end) and the MattressJumpAnim; start mattresses also carry the
// StartJumpLine. Its position is its top, where she lands.
MattressJumpAnim& MakeMattress(const MattressLook& look, bool start, rw::Transform* parent);

struct SecondFloorLook {
    float width = 8;       // the floor's
    float floorY = 6;      // height of its surface above the mattress's road
    float floorLength = 20;
};

// The second-floor mattress (trigger, Animator with "Push") at its object's origin; the caller
// sets its landing points.
SecondFloorMattress& MakeSecondFloorMattress(rw::Transform* parent);
// The raised floor: a road on the road layer, its surface at the object's origin, reaching
// floorLength along +z, on white legs down to the road below.
rw::SceneObject& MakeSecondFloor(const SecondFloorLook& look, rw::Transform* parent);
