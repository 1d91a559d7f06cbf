#pragma once
// Builds a level's end from its file's end area: the end line with its tower man, rank marks,
// staircase, boards and landing point; the story controller with the curtain, the fat and thin
// ways, the signs, the stages of the stories with their men, the story lists; and the wheel's
// panel. Everything is wired into the level context and the follower group.
#include "scenes/level_file.h"

class GameHelper;
class FollowerController;
class FollowerLine;
class EndScreenStoryController;
class ChooseStoryHub;

struct EndAreaBuild {
    FollowerLine* line = nullptr;
    EndScreenStoryController* stories = nullptr;
    ChooseStoryHub* wheel = nullptr;
};

// Needs a current engine with an active scene. A level without an end area builds nothing.
EndAreaBuild BuildEndArea(const LevelData& level, GameHelper& helper, FollowerController& followers);
