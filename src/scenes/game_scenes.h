#pragma once
// The game's scenes: the boot scene (build index 0) and the level scenes MapLevel1..MapLevel15
// (build indices 1..15), registered with the scene manager.
#include <string>

namespace rw {
class SceneManager;
}

// Choices the command line makes for the boot scene.
struct BootOptions {
    bool log = false;  // the debug switch: log lines and the debug buttons of the persistent canvas
};

inline constexpr const char* kBootSceneName = "Boot";
inline constexpr int kBootSceneIndex = 0;

// Registers the boot scene first (index 0), then the fifteen level scenes in order.
void RegisterScenes(rw::SceneManager& scenes, const BootOptions& options = {});

// What the game knows for the run's report.
struct GameReportFields {
    int level = 1;           // the scene level
    int displayedLevel = 1;  // the level the player sees
    int keys = 0;            // stored keys
};
GameReportFields CurrentReportFields();
