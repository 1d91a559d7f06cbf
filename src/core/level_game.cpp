/*
 * Level number arithmetic that wraps scene levels into 1 to MAX_LEVEL.
 */
#include "core/level_game.h"

#include "core/game_config.h"

std::string LevelGame::SceneName(int level) { return "MapLevel" + std::to_string(level); }

int LevelGame::NextSceneLevel(int level) { return level + 1 > GameConfig::MAX_LEVEL ? 1 : level + 1; }

int LevelGame::SceneLevelOf(int displayedLevel) {
    int m = (displayedLevel - 1) % GameConfig::MAX_LEVEL;
    // A C++ remainder keeps the dividend's sign: displayed level 0 gives -1, raised to 14, so
    // scene 15.
    if (m < 0) m += GameConfig::MAX_LEVEL;
    return m + 1;
}
