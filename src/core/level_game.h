#pragma once
// The two level numbers of a run.
#include <string>

struct LevelGame {
    // The displayed level: 1 and up, no upper bound.
    static inline int LEVEL = 1;
    // The scene level, 1 to GameConfig::MAX_LEVEL. The level flow's GameController::currentLevel
    // names this same value; it lives here because the boot and the persistent canvas, which
    // sit below the level flow, set it.
    static inline int sceneLevel = 1;
    // Both back to 1, as at start-up (tests).
    static void Reset() { LEVEL = sceneLevel = 1; }

    // "MapLevel{0}".
    static std::string SceneName(int sceneLevel);
    // The scene level after `sceneLevel`, wrapping from MAX_LEVEL to 1.
    static int NextSceneLevel(int sceneLevel);
    // The scene level that normal play pairs with a displayed level: ((level - 1) mod 15) + 1.
    static int SceneLevelOf(int displayedLevel);
};
