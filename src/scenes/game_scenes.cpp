/*
 * Registers the boot, level and shop scenes as build callbacks that run later, and collects the
 * state of the game's singletons into one flat report. A level scene has two steps, a prepare step
 * whose result travels in a std::any and a build step that unpacks it. The report reads each
 * singleton through a null check, so it can be asked for before any scene has come up and then
 * keeps the defaults of its fields.
 */
#include "scenes/game_scenes.h"

#include <any>

#include "core/db_controller.h"
#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "core/global_canvas.h"
#include "core/game_config.h"
#include "core/level_game.h"
#include "platform/engine/scene_manager.h"
#include "player/player_controller.h"
#include "scenes/boot_scene.h"
#include "scenes/level_scene.h"
#include "scenes/prefabs/progression_prefab.h"
#include "stories/end_screen_story_controller.h"

// The callbacks run after this call has returned, so options and level are captured by value.
void RegisterScenes(rw::SceneManager& scenes, const BootOptions& options) {
    scenes.Register({kBootSceneName, nullptr, [options](rw::Scene&, std::any&) { BuildBootScene(options); }});
    for (int level = 1; level <= GameConfig::MAX_LEVEL; ++level) {
        // The file is read and checked off the main thread; the scene is built on it.
        scenes.Register({LevelGame::SceneName(level), [level] { return std::any(PrepareLevel(level)); },
                         [level](rw::Scene&, std::any& prepared) {
                             // The pointer form of any_cast gives null instead of throwing when
                             // the value is empty or of another type; the level is then prepared
                             // on the spot.
                             const auto* file = std::any_cast<PreparedLevel>(&prepared);
                             BuildLevelScene(level, file ? *file : PrepareLevel(level));
                         }});
    }
    // Registered last, so the level scenes before it keep build indices equal to their level
    // numbers.
    scenes.Register({kShopSceneName, nullptr, [](rw::Scene&, std::any&) { BuildShopScene(); }});
}

namespace {

const char* StateName(PlayerState state) {
    switch (state) {
        case PlayerState::Thinking: return "Thinking";
        case PlayerState::Idle: return "Idle";
        case PlayerState::Walking: return "Walking";
        case PlayerState::Congrate: return "Congrate";
        case PlayerState::Dead: return "Dead";
        case PlayerState::Slip: return "Slip";
        case PlayerState::Endline: return "Endline";
        case PlayerState::Jumping: return "Jumping";
        case PlayerState::EnterHorizontalBar: return "EnterHorizontalBar";
        case PlayerState::MovingOnGlass: return "MovingOnGlass";
        case PlayerState::PushingWall: return "PushingWall";
        case PlayerState::WinStory1: return "WinStory1";
        case PlayerState::Falling: return "Falling";
        case PlayerState::KickHentaiMan: return "KickHentaiMan";
    }
    // Reached only by a value outside the cases above.
    return "";
}

}  // namespace

bool LevelResultKnown() {
    return !GameControllerState::lastResult.empty();
}

GameReportFields CurrentReportFields() {
    GameReportFields fields;
    fields.level = LevelGame::sceneLevel;
    fields.displayedLevel = LevelGame::LEVEL;
    // Only the store's controller reads the store; no controller (no boot yet) means no keys.
    const DBController* db = DBController::Instance();
    fields.keys = db ? db->NUM_OF_KEY() : 0;
    if (DBController* store = DBController::Instance()) {
        for (const RankSkin& rank : store->ShopData().ranks) {
            fields.wornSkins.push_back(rank.selectedSkin);
            for (const Skin& s : rank.skins) {
                // A skin counts as owned once its watched ads reach the unlock price, whichever
                // rank it belongs to.
                if (s.adsWatched >= GameConfig::SHOP_NUM_REWARD_AD_UNLOCK_CLOTH_SET) ++fields.ownedSkins;
            }
        }
    }
    // An empty result leaves the field at "NONE".
    if (!GameControllerState::lastResult.empty()) fields.result = GameControllerState::lastResult;
    fields.failingReason = GameControllerState::deathReason;
    fields.levelStatus = GameControllerState::levelStatus;
    fields.hamburger = GameControllerState::hamburger;
    fields.cucumber = GameControllerState::cucumber;
    fields.lipStick = GameControllerState::lipStick;
    fields.mud = GameControllerState::mud;
    fields.key = GameControllerState::key;
    const GlobalCanvas* canvas = GlobalCanvas::Instance();
    if (const INetworkCheckerHub* hub = canvas ? canvas->networkCheckerHub.Get() : nullptr) {
        fields.networkPopupOpen = hub->IsOpen();
    }
    const GameHelper* helper = GameHelper::Instance();
    if (PlayerController* player = helper ? helper->Player() : nullptr) {
        fields.weight = player->GetPlayerInfo().weight;
        fields.beauty = player->GetPlayerInfo().beauty;
        fields.state = StateName(player->State());
        // Read only at the stop line; in other states the score stays 0.
        if (player->State() == PlayerState::Endline) fields.score = helper->GetXTimesEOL();
    }
    if (const EndScreenStoryController* stories = helper ? helper->GetEndStoriesController() : nullptr) {
        fields.story = stories->playedStory;
    }
    fields.endLineTime = GameControllerState::endLineTime;
    return fields;
}
