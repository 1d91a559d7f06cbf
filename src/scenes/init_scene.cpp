#include "scenes/init_scene.h"

#include "core/db_controller.h"
#include "core/level_game.h"
#include "platform/engine/engine.h"
#include "services/ad/applovin_max_controller.h"

namespace {
// The progress a load reports once only its activation remains.
constexpr float kLoadedProgress = 0.9f;
}  // namespace

void InitScene::Start() { StartRoutine(BootRoutine()); }

rw::Routine InitScene::BootRoutine() {
    // Game time: a paused clock (the no-network panel) holds the boot here.
    co_await rw::WaitForSeconds(0.5f);
    if (auto* ads = Velk::Ad::ApplovinMaxController::Instance()) ads->ShowBanner();
    if (auto* db = DBController::Instance()) {
        LevelGame::sceneLevel = db->REAL_LEVEL();
        LevelGame::LEVEL = db->FAKE_LEVEL();
    }
    if (startLevel > 0) {
        // The stored displayed level is kept when it already shows that scene level.
        if (LevelGame::SceneLevelOf(LevelGame::LEVEL) != startLevel) LevelGame::LEVEL = startLevel;
        LevelGame::sceneLevel = startLevel;
    }
    co_await LoadRoutine();
}

rw::Routine InitScene::LoadRoutine() {
    auto load = rw::Engine::Current().scenes().LoadSceneAsync(LevelGame::SceneName(LevelGame::sceneLevel));
    if (!load) co_return;  // not registered; the scene manager has said so
    load->allowSceneActivation = false;
    while (load->progress() < kLoadedProgress) co_await rw::NextFrame();
    load->allowSceneActivation = true;
}
