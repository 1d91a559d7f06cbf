#pragma once
// Builds the weight obstacles of a level into the slots its file keeps for them (glass floors,
// heavy walls, holes, horizontal bars), takes the road away where each needs a gap, and gives the
// player her side of each. Each obstacle sends a revive to the revive point just past its room,
// so she never comes back in front of an obstacle that is spent.
#include <utility>
#include <vector>

#include "platform/engine/ref.h"
#include "scenes/level_file.h"
#include "scenes/track_builder.h"

class PlayerController;

// The kinds built here.
bool IsWeightObstacle(const std::string& kind);

// Where the road is open under the slot's obstacle (local z from, to), before snapping to pieces.
std::vector<std::pair<float, float>> ObstacleGaps(const ObstacleSlotData& slot);

// The road pieces whose centre lies in a gap are switched off; returns the gaps as the pieces
// leave them open, one per slot gap, in the order of ObstacleGaps over the slots.
std::vector<std::pair<float, float>> OpenRoadGaps(const LevelData& level, TrackBuild& track);

struct ObstacleBuild {
    std::vector<rw::Ref<rw::SceneObject>> obstacles;  // one per built slot, in the file's order
};

// Needs the track built (BuildTrack) in the active scene.
ObstacleBuild BuildObstacles(const LevelData& level, TrackBuild& track);

// The player's parts that the obstacles look for on her (glass, walls, holes).
void AddObstacleRunnerParts(PlayerController& player);
