#include "scenes/game_scenes.h"

#include <any>

#include "core/db_controller.h"
#include "core/game_config.h"
#include "core/level_game.h"
#include "platform/engine/scene_manager.h"
#include "scenes/boot_scene.h"
#include "scenes/level_scene.h"

void RegisterScenes(rw::SceneManager& scenes, const BootOptions& options) {
    scenes.Register({kBootSceneName, nullptr, [options](rw::Scene&, std::any&) { BuildBootScene(options); }});
    for (int level = 1; level <= GameConfig::MAX_LEVEL; ++level) {
        // The file is read and checked off the main thread; the scene is built on it.
        scenes.Register({LevelGame::SceneName(level), [level] { return std::any(PrepareLevel(level)); },
                         [level](rw::Scene&, std::any& prepared) {
                             const auto* file = std::any_cast<PreparedLevel>(&prepared);
                             BuildLevelScene(level, file ? *file : PrepareLevel(level));
                         }});
    }
}

GameReportFields CurrentReportFields() {
    // Only the store's controller reads the store; no controller (no boot yet) means no keys.
    const DBController* db = DBController::Instance();
    return {LevelGame::sceneLevel, LevelGame::LEVEL, db ? db->NUM_OF_KEY() : 0};
}
