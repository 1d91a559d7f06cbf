#pragma once
// The level flow's static numbers: the scene level, the per-level counters and the play count.
// They sit here, below the player and the track, which write them; the level flow's
// GameController derives from this record so that GameController::cucumber names the same value.
#include <string>

#include "core/level_game.h"

struct GameControllerState {
    // The scene level, 1 to GameConfig::MAX_LEVEL; the same value as LevelGame::sceneLevel.
    static inline int& currentLevel = LevelGame::sceneLevel;
    // Plays (win or fail sequences) since the program started; never reset.
    static inline int gamePlayNum = 0;

    // Per-level counters, reset when a level scene starts.
    static inline int cucumber = 0;
    static inline int hamburger = 0;
    static inline int mud = 0;
    static inline int lipStick = 0;
    static inline int key = 0;
    static inline int upgradeStyle = 0;
    static inline int startTime = 0;  // whole seconds of engine time at tap to play
    static inline float endLineTime = -1;  // game seconds at which she reached the stop line; -1: not yet

    static inline int openShopTime = 0;
    // The obstacle that started the last deadly situation; never cleared.
    static inline std::string failingReason;
    // failingReason as it stood when this level's last death was settled (the revive hub closed
    // with a revive or a "No, thanks"); empty while she has not died in this level. A mattress
    // zone writes failingReason on entry, before any fall, so only this one says she died.
    static inline std::string deathReason;
    // The last level end as the analytics named it ("FINISH", a failing reason or "FAILED"), and
    // the last result hub that opened ("WIN" or "FAIL"); empty before the first.
    static inline std::string levelStatus;
    static inline std::string lastResult;

    // Everything but the scene level back to program start (tests).
    static void ResetRun() {
        ResetLevelCounters();
        gamePlayNum = 0;
        openShopTime = 0;
        failingReason.clear();
        deathReason.clear();
        levelStatus.clear();
        lastResult.clear();
    }

    // Zero the per-level counters (level start).
    static void ResetLevelCounters() {
        cucumber = hamburger = mud = lipStick = key = upgradeStyle = startTime = 0;
        endLineTime = -1;
    }
};
