#pragma once
// Builds a level's group of men from its file's data: each man stands on the road's surface
// where the file places him; the group is wired into the scene's GameHelper when one exists.
#include "scenes/level_file.h"

class FollowerController;

// Needs a current engine with an active scene. The data is a loaded file's, so it is in range.
FollowerController& BuildFollowers(const LevelData& level);
