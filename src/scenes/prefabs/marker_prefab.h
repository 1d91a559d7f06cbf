#pragma once
// The markers of a run: a trigger box with its component. Sizes are the box's in world units,
// centred on the object. The stop and success lines show as bands across the road.
#include <string>

#include "platform/engine/math.h"

namespace rw {
class SceneObject;
class Transform;
}  // namespace rw

class StopLine;
class SuccessLine;
class EnvDeadZone;
class RoadUpDownCollider;
class ObstacleSlot;

StopLine& MakeStopLine(float width, rw::Transform* parent);
SuccessLine& MakeSuccessLine(float width, rw::Transform* parent);
EnvDeadZone& MakeDeadZone(rw::vec3 size, rw::Transform* parent);
RoadUpDownCollider& MakeSlopeTrigger(float width, rw::Transform* parent);
// The room kept for an obstacle: a trigger over its first metres and a faint dashed outline,
// so a designer sees where the obstacle will stand.
ObstacleSlot& MakeObstacleSlot(const std::string& kind, float length, float width, rw::Transform* parent);
// A point object (revive point, start point, path point).
rw::SceneObject& MakePoint(const std::string& name, rw::Transform* parent);
