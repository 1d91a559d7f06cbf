#pragma once
// Builds a level's track from its file's data into the active scene: the road pieces, the water,
// the slopes with their paths, the pickups, the obstacle slots with their revive points, the dead
// zone and the stop and success lines. The level scene's builder wires what it returns into the
// level context (start point, revive points, camera and player settings).
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "player/player_interfaces.h"
#include "scenes/level_file.h"

class AutoSetRoadZPos;
class StopLine;
class SuccessLine;
class EnvDeadZone;
class RoadUpDownCollider;
class ObstacleSlot;

struct TrackBuild {
    rw::Ref<rw::SceneObject> root;        // "Track": everything below is under it
    rw::Ref<AutoSetRoadZPos> road;        // the pieces are its children, in order
    rw::Ref<rw::SceneObject> startPoint;  // where the player stands at level start
    std::vector<rw::Ref<rw::SceneObject>> revivePoints;  // in the file's order
    std::vector<rw::Ref<ObstacleSlot>> obstacleSlots;    // each with the revive point just past it
    std::vector<rw::Ref<RoadUpDownCollider>> slopes;
    std::vector<PathPoints> paths;                       // one per slope, the same points
    std::vector<rw::Ref<rw::SceneObject>> pickups;       // in the file's order
    rw::Ref<EnvDeadZone> deadZone;
    rw::Ref<StopLine> stopLine;
    rw::Ref<SuccessLine> successLine;
};

// Needs a current engine with an active scene. The data is a loaded file's, so it is in range.
TrackBuild BuildTrack(const LevelData& level);
