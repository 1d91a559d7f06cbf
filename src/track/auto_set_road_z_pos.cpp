/*
 * Spaces an object's children evenly along its local z axis, by their index.
 */
#include "track/auto_set_road_z_pos.h"

#include "platform/engine/transform.h"

void AutoSetRoadZPos::CM_ArrageRoad() {
    const auto& children = transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        rw::vec3 p = children[i]->localPosition();
        // With the default fields, children 0, 1 and 2 land at -12, -6 and 0.
        p.z = zAxisOrigin + distanceBetween2Roads * static_cast<float>(i);
        children[i]->SetLocalPosition(p);
    }
}
