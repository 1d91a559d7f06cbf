#pragma once
// AutoSetRoadZPos: lays the road pieces under its object one after another along z.
#include "platform/engine/component.h"

class AutoSetRoadZPos : public rw::Component {
public:
    float zAxisOrigin = -12;
    float distanceBetween2Roads = 6;

    // Child i (in child order) goes to local z = zAxisOrigin + distanceBetween2Roads x i; x and y stay.
    void CM_ArrageRoad();
};
