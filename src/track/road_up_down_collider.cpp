/*
 * Sends a mover along the slope's path on entry and, on a way down, tells the level camera too.
 */
#include "track/road_up_down_collider.h"

#include "core/game_helper.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"

const char* RoadDirName(RoadDir dir) {
    switch (dir) {
        case RoadDir::None: return "None";
        case RoadDir::Down: return "Down";
        case RoadDir::Up: return "Up";
    }
    return "None";
}

void RoadUpDownCollider::OnTriggerEnter(rw::Collider& other) {
    IRoadUpDownMovement* mover = other.sceneObject().GetComponent<IRoadUpDownMovement>();
    if (!mover) return;
    // The path is followed whatever `dir` says; the direction only decides about the camera.
    mover->DoMovePath(path);
    // Up and None both end here, with the camera left as it was.
    if (dir != RoadDir::Down) return;
    if (auto* helper = GameHelper::Instance()) {
        if (ILevelCamera* camera = helper->levelCamera.Get()) camera->CallRoadDownCamera();
    }
}
