#pragma once
// Pickups as they stand on the track: a trigger on the pickup layer with its component (FoodItem,
// BeautyItem or SlipItem) and a look of primitives that bobs and spins: fries, a burger, a burger
// stack, broccoli, a cucumber, a salad bowl, a golden key, a red lipstick with a gold base, a
// brown mud puddle.
#include "scenes/level_file.h"

namespace rw {
class SceneObject;
class Transform;
}  // namespace rw

// The pickup at the origin of a new object under parent (the caller places it).
rw::SceneObject& MakePickup(const PickupData& data, rw::Transform* parent);
// The colour of its burst.
rw::vec4 PickupColor(const PickupData& data);
