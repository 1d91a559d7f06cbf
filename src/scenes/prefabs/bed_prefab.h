#pragma once
// The bed's object templates: the big cosy bed with its own animated scene (a sleeper under a
// quilt, stepped by "SwitchNext" from "Sleeping" to "Struggling" to "Awake"), its close view and
// where she goes on; and the HUD's tap panel with the tap bar, the tap area and the fade.
#include "platform/engine/math.h"

namespace rw {
class Transform;
}  // namespace rw
class BedController;
class BedTapTapController;

struct BedLook {
    float width = 6.4f;  // the bed across the road; its trigger spans the road
    float roadWidth = 8;
};

// The bed at its object's origin (on the road), foot towards the runner; cameraPoint and endPoint
// are made as its children (endPoint at endDistance along +z).
BedController& MakeBed(const BedLook& look, float endDistance, rw::Transform* parent);

struct BedTapPanelValues {
    float plusAmount = 70;
    float minusAmount = 40;
    float timeOffset = 0.2f;
    float timeToLose = 4.5f;
    float barWidth = 800;
};

// The tap panel under the HUD's root (inactive until the bed opens it) and the fade beside it.
BedTapTapController& MakeBedTapPanel(const BedTapPanelValues& values, rw::Transform& hudRoot);
