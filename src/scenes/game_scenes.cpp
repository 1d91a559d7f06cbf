#include "scenes/game_scenes.h"

#include <any>

#include "core/db_controller.h"
#include "core/game_config.h"
#include "core/level_game.h"
#include "platform/engine/scene_manager.h"
#include "scenes/boot_scene.h"
#include "scenes/level_placeholder.h"

void RegisterScenes(rw::SceneManager& scenes, const BootOptions& options) {
    scenes.Register({kBootSceneName, nullptr, [options](rw::Scene&, std::any&) { BuildBootScene(options); }});
    for (int level = 1; level <= GameConfig::MAX_LEVEL; ++level) {
        scenes.Register({LevelGame::SceneName(level), nullptr,
                         [level](rw::Scene&, std::any&) { BuildLevelPlaceholder(level); }});
    }
}

GameReportFields CurrentReportFields() {
    // Only the store's controller reads the store; no controller (no boot yet) means no keys.
    const DBController* db = DBController::Instance();
    return {LevelGame::sceneLevel, LevelGame::LEVEL, db ? db->NUM_OF_KEY() : 0};
}
