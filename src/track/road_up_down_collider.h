#pragma once
// RoadUpDownCollider: the start of a slope. Whatever can follow a path is sent down (or up) it;
// on a way down the camera dives with the road.
#include <cstdint>

#include "platform/engine/component.h"
#include "player/player_interfaces.h"

enum class RoadDir : int32_t {
    None = 0,
    Down = 1,
    Up = 2,
};

const char* RoadDirName(RoadDir dir);

class RoadUpDownCollider : public rw::Component {
public:
    RoadDir dir = RoadDir::None;
    PathPoints path;  // in order

    void OnTriggerEnter(rw::Collider& other) override;
};
