#pragma once
// The game's scenes: the boot scene (build index 0) and the level scenes MapLevel1..MapLevel15
// (build indices 1..15), registered with the scene manager.
#include <string>
#include <vector>

namespace rw {
class SceneManager;
}

// Choices the command line makes for the boot scene.
struct BootOptions {
    bool log = false;  // the debug switch: log lines and the debug buttons of the persistent canvas
    int level = 0;     // 1..15: start at this scene level in place of the stored one (not stored)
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
    int ownedSkins = 0;      // of the 35
    std::vector<int> wornSkins;  // the skin worn per rank
    std::string result = "NONE";  // the last result hub that opened: "WIN", "FAIL" or "NONE"
    int weight = 0;               // hers, when a level has her
    int beauty = 0;
    int score = 0;                // the end-line multiplier once she stands at the stop line
    std::string story;            // the end-screen story that played; empty: none (yet)
    float endLineTime = -1;       // game seconds at which she reached the stop line; -1: not yet
    std::string failingReason;    // what killed her last in this level; empty: she has not died in it
    std::string state;            // her PlayerState's name; empty without her
    std::string levelStatus;      // the last level end as the analytics named it
    // This level's counters.
    int hamburger = 0, cucumber = 0, lipStick = 0, mud = 0, key = 0;
    bool networkPopupOpen = false;  // the no-network pop-up is up
};
GameReportFields CurrentReportFields();
// The level's result is known: a win or fail hub has opened.
bool LevelResultKnown();
