/*
 * Runs the persistent canvas across scene changes: Start sets up the debug buttons and subscribes
 * to scene loads, and each load then hands the canvas a new camera. The two cheat handlers change
 * the static level numbers first and then share one step that stores them and loads the scene.
 */
#include "core/global_canvas.h"

#include "core/db_controller.h"
#include "core/game_config.h"
#include "core/level_game.h"
#include "core/sound_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

void GlobalCanvas::Start() {
    const bool debug = rw::Log::Enabled();
    for (const auto& button : {testSuitBtn, cheatNextLvBtn, cheatPrevLvBtn}) {
        if (button) button->SetActive(debug);
    }
    if (auto* hub = networkCheckerHub.Get()) hub->Register();
    // Ends with this component.
    rw::Engine::Current().scenes().sceneLoaded.Connect(
        this, [this](rw::Scene& scene, rw::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
}

void GlobalCanvas::OnSceneLoaded(rw::Scene&, rw::LoadSceneMode) {
    if (auto* c = canvas.Get()) c->worldCamera = rw::Camera::main();
}

void GlobalCanvas::CheatNextLv() {
    // The scene level wraps while the displayed level keeps counting: from 15 and 15 this goes to
    // scene 1 and displayed level 16.
    LevelGame::sceneLevel += 1;
    if (auto* sound = SoundController::Instance()) sound->StopSound(SoundName::Sound_FailGame);
    if (LevelGame::sceneLevel > GameConfig::MAX_LEVEL) LevelGame::sceneLevel = 1;
    LevelGame::LEVEL += 1;
    StoreAndLoadLevel();
}

void GlobalCanvas::CheatPrevLv() {
    LevelGame::sceneLevel -= 1;
    if (LevelGame::sceneLevel <= 0) LevelGame::sceneLevel = 1;
    if (auto* sound = SoundController::Instance()) sound->StopSound(SoundName::Sound_FailGame);
    if (LevelGame::sceneLevel > GameConfig::MAX_LEVEL) LevelGame::sceneLevel = 1;
    LevelGame::LEVEL -= 1;
    if (LevelGame::LEVEL <= 0) LevelGame::LEVEL = 1;
    StoreAndLoadLevel();
}

void GlobalCanvas::StoreAndLoadLevel() {
    if (auto* db = DBController::Instance()) {
        // REAL_LEVEL takes the scene level and FAKE_LEVEL the displayed one. Without a store the
        // scene still loads, but the numbers are not saved.
        db->REAL_LEVEL(LevelGame::sceneLevel);
        db->FAKE_LEVEL(LevelGame::LEVEL);
    }
    rw::Engine::Current().scenes().LoadScene(LevelGame::SceneName(LevelGame::sceneLevel));
}
