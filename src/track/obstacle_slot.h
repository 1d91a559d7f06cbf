#pragma once
// ObstacleSlot: the room on the track kept for an obstacle that is not built yet, with the revive
// point just past it. Entering it makes that point the level's revive point, as the obstacle's
// own entry will.
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

class ObstacleSlot : public rw::Component {
public:
    std::string kind;  // the obstacle's name, as the level file gives it
    float length = 0;  // along z, from the slot's position
    rw::Ref<rw::SceneObject> revivePoint;

    void OnTriggerEnter(rw::Collider& other) override;
};
