#pragma once
// A level scene: its file's track, the player and her camera, the level flow with the HUD, and
// the level context that joins them.
#include <filesystem>
#include <memory>
#include <string>

struct LevelData;

// Reads data/levels/MapLevel<sceneLevel>.json (the prepare step, off the main thread). On a bad
// file the result holds the message instead of the data.
struct PreparedLevel {
    std::shared_ptr<const LevelData> data;
    std::string error;
};
PreparedLevel PrepareLevel(int sceneLevel);
PreparedLevel PrepareLevelFile(const std::filesystem::path& file);

// Builds the level into the active scene. A level that could not be read is logged as an
// error, shown as the placeholder that names it, and kept as the run's level error.
void BuildLevelScene(int sceneLevel, const PreparedLevel& prepared);

// The message of the last level that could not be read in this run, or empty; the app ends
// the run with it.
const std::string& LevelError();
void ClearLevelError();
