/*
 * Carries a level scene from its start to the next scene load. Start sets up the bar, the music
 * and the buttons, then the play button leads through a delayed EnableTapToPlayUI to OnTapToPlay,
 * which sets the player walking. Upgrade and revive pass through AskRewarded, so their work sits
 * in a callback that may run much later. The level numbers and isRestartGame are static and
 * outlive the scene, which is how Replay and OpenShop reach the Start that follows them.
 */
#include "flow/game_controller.h"

#include <cmath>

#include "core/db_controller.h"
#include "core/event_dispatcher.h"
#include "core/game_config.h"
#include "core/game_helper.h"
#include "core/global_canvas.h"
#include "core/level_game.h"
#include "core/sound_controller.h"
#include "flow/ui_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "services/ad/applovin_max_controller.h"
#include "services/firebase_tracking.h"
#include "services/in_app_review_controller.h"

namespace {

ILevelFlowPlayer* FlowPlayer() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->flowPlayer.Get() : nullptr;
}

// Gives a pointer to the record itself, not a copy, so Revive's write to weight changes her real
// number. Null while there is no level context or no player in it.
PlayerInfo* Info() {
    GameHelper* helper = GameHelper::Instance();
    IPlayerInfo* info = helper ? helper->playerInfo.Get() : nullptr;
    return info ? &info->Info() : nullptr;
}

// The player's place in the world; she is a component.
bool RunnerPosition(rw::vec3& out) {
    // A cast across from the flow interface to the engine component. Without a player it yields
    // null as well, and out keeps its old value.
    auto* component = dynamic_cast<rw::Component*>(FlowPlayer());
    if (!component) return false;
    out = component->transform().position();
    return true;
}

// Engine time in whole seconds, a half to the even number.
int RoundedTime() { return static_cast<int>(std::nearbyint(rw::Time::time())); }

// The rewarded advert; onEarned runs only when the reward was earned, and only while `owner`
// is alive (the advert may close after the scene is gone).
template <class F>
void AskRewarded(rw::Component* owner, F onEarned) {
    auto* ads = Velk::Ad::ApplovinMaxController::Instance();
    if (!ads) {
        rw::Log::Info("no advert controller: no reward");
        return;
    }
    rw::Ref<rw::Component> alive(owner);
    ads->ShowRewardedAd([alive, onEarned] {
        if (alive) onEarned();
    });
}

}  // namespace

void GameController::CustomAwake() { rw::Time::SetTargetFrameRate(targetFrameRate); }

void GameController::Start() {
    if (GlobalCanvas* canvas = GlobalCanvas::Instance()) {
        if (ILevelBar* bar = canvas->LevelBar()) {
            if (bar->isInitialzed()) {
                // A start after Replay or OpenShop skips the step forward, since no level was won.
                // The flag is then used up, so the start after that advances the bar again.
                if (!isRestartGame) bar->NextLevel();
                isRestartGame = false;
            }
            bar->Show();
        }
    }
    ResetLevelCounters();
    // A reason left from an earlier level would be reported for a fail here that set none.
    failingReason.clear();
    deathReason.clear();

    if (SoundController* sound = SoundController::Instance()) {
        // The sound controller outlives the scene, so a track begun in the last level can still be
        // playing. Both stop before the game music starts from its beginning.
        sound->StopMusic(SoundName::Music_Dance);
        sound->StopMusic(SoundName::Music_GB);
        sound->PlayMusic(SoundName::Music_GB, true, gameMusicVolume);
    }
    if (UIController* ui = UIController::Instance()) ui->ShowGamePlayUI(true);
    ScaleStartButtons(1);

    // Kept as the last resort of RevivePosition; without a player it stays at the origin.
    RunnerPosition(levelStartPosition);
    hasLastRevivePosition = false;
}

void GameController::LateUpdate() {
    GameHelper* helper = GameHelper::Instance();
    if (!helper) return;
    if (rw::SceneObject* point = helper->revivePoint.Get()) {
        // The position is copied because the reference reads null once the point is destroyed.
        lastRevivePosition = point->transform().position();
        hasLastRevivePosition = true;
    }
}

rw::vec3 GameController::RevivePosition() const {
    GameHelper* helper = GameHelper::Instance();
    if (rw::SceneObject* point = helper ? helper->revivePoint.Get() : nullptr) return point->transform().position();
    if (hasLastRevivePosition) return lastRevivePosition;
    return levelStartPosition;
}

void GameController::ScaleStartButtons(float scale) {
    UIController* ui = UIController::Instance();
    if (!ui) return;
    ui->DoScaleShopBtn(scale);
    ui->DoScaleUpgradeBtn(scale);
    ui->DoScaleTutorialBtn(scale);
    ui->DoScaleRateBtn(scale);
}

void GameController::OnPlayBtnClick() {
    if (UIController* ui = UIController::Instance()) ui->ShowGamePlayUI(false);
    ScaleStartButtons(0);
    // By default this waits 0.5 s, as long as the slide that ShowGamePlayUI has just begun, so the
    // tap button appears once the menu has left.
    RW_INVOKE(EnableTapToPlayUI, tapToPlayDelay);
}

void GameController::EnableTapToPlayUI() {
    if (UIController* ui = UIController::Instance()) ui->SetEnableTapToPlayBtn(true);
}

void GameController::OnTapToPlay() {
    startTime = RoundedTime();
    if (UIController* ui = UIController::Instance()) {
        ui->ShowEnergyBar(true);
        ui->SetEnableTapToPlayBtn(false);
    }
    if (ILevelFlowPlayer* runner = FlowPlayer()) {
        runner->SetPlayerState(PlayerState::Walking);
        runner->EnableFallingEvent();
    }
}

void GameController::UpgradeBtn() {
    PlayerInfo* info = Info();
    if (!info) return;
    // With the default limit, beauty 9 may still be upgraded and 10 turns the button off. The test
    // comes before the advert, so nobody watches one for an upgrade that is no longer offered.
    if (info->beauty > upgradeBeautyLimit) {
        if (UIController* ui = UIController::Instance()) ui->SetUpgradeBtnInteraction(false);
        return;
    }
    AskRewarded(this, [this] {
        upgradeStyle += 1;
        if (ILevelFlowPlayer* runner = FlowPlayer()) StartRoutine(runner->UpgradeLevelBeauty(upgradeBeautyStep));
        // Runs beside the upgrade routine rather than after it, hence the wait at its start.
        StartRoutine(DisableUpgradeWhenBeautiful());
        FirebaseTracking::TrackingRewardUpgrade();
    });
}

rw::Routine GameController::DisableUpgradeWhenBeautiful() {
    // Gives the upgrade time to raise her beauty. The record is fetched only after the wait, as a
    // pointer taken before it could have gone stale.
    co_await rw::WaitForSeconds(0.6f);
    PlayerInfo* info = Info();
    if (info && info->beauty > upgradeBeautyLimit) {
        if (UIController* ui = UIController::Instance()) ui->SetUpgradeBtnInteraction(false);
    }
}

void GameController::OpenShop() {
    isRestartGame = true;
    // The bar sits on the persistent canvas and would otherwise stay on screen over the shop; the
    // next level start shows it again.
    if (GlobalCanvas* canvas = GlobalCanvas::Instance()) canvas->HideLevelBar();
    rw::Engine::Current().scenes().LoadScene("Shop");
}

// Moves both level numbers on. The scene level wraps from MAX_LEVEL to 1 while the displayed level
// keeps counting, so scenes repeat under new numbers. Both are handed to the database before the
// load, and isRestartGame stays untouched so that the bar advances.
void GameController::NextLevel() {
    currentLevel += 1;
    if (SoundController* sound = SoundController::Instance()) sound->StopSound(SoundName::Sound_FailGame);
    if (currentLevel > GameConfig::MAX_LEVEL) currentLevel = 1;
    LevelGame::LEVEL += 1;
    if (DBController* db = DBController::Instance()) {
        db->REAL_LEVEL(currentLevel);
        db->FAKE_LEVEL(LevelGame::LEVEL);
    }
    rw::Engine::Current().scenes().LoadScene(LevelGame::SceneName(currentLevel));
}

void GameController::Replay() {
    isRestartGame = true;
    if (SoundController* sound = SoundController::Instance()) sound->StopSound(SoundName::Sound_FailGame);
    rw::SceneManager& scenes = rw::Engine::Current().scenes();
    // Reloads the running scene by its build index, leaving both level numbers as they are.
    if (rw::Scene* active = scenes.GetActiveScene()) scenes.LoadScene(active->buildIndex());
}

void GameController::OnReviveBtnClick() {
    AskRewarded(this, [this] { Revive(); });
}

void GameController::Revive() {
    FirebaseTracking::TrackingRewardRevive();
    // A heavy wall can leave her below zero: at -12 she restarts with 0. The event makes the HUD
    // follow, and its payload has to be an int32_t because UIController::OnUpdateWeight accepts no
    // other type.
    if (PlayerInfo* info = Info(); info && info->weight < 0) {
        info->weight = 0;
        EventDispatcher::Push(EventID::UpdateWeight, int32_t{0});
    }
    if (ILevelFlowPlayer* runner = FlowPlayer()) runner->ReviveAt(RevivePosition());
    if (UIController* ui = UIController::Instance()) ui->CloseReviveHub(false);
    // ReviveHub::Open switched this button off. She walks again only after the next tap, which
    // also sets startTime anew.
    EnableTapToPlayUI();
    RW_INVOKE(TurnOffIsJumping, 0.1f);
}

void GameController::TurnOffIsJumping() {
    if (ILevelFlowPlayer* runner = FlowPlayer()) runner->TurnOffIsJumping();
}

void GameController::ShowInAppReviewHub() {
    if (InAppReviewController* review = InAppReviewController::Instance()) review->ReviewRequest();
}
