#pragma once
// GameController: the flow of one level scene. It prepares the level, answers the buttons of the
// level interface (play, tap to play, upgrade, shop, next level, replay, revive) and switches
// scenes. Its statics (the level numbers and the per-level counters) are GameControllerState's.
#include <string>

#include "core/game_controller_state.h"
#include "core/singleton.h"
#include "platform/engine/math.h"
#include "platform/engine/routine.h"

class GameController : public Utils::Singleton<GameController>, public GameControllerState {
public:
    // Scene data.
    int targetFrameRate = 60;
    float gameMusicVolume = 0.2f;
    float tapToPlayDelay = 0.5f;       // after the play button
    float buttonScaleDuration = 0.3f;  // shop, upgrade and tutorial buttons
    int upgradeBeautyStep = 5;
    int upgradeBeautyLimit = 9;        // above it the upgrade button turns off

    void CustomAwake() override;
    // Level start.
    void Start() override;
    // Remembers the last revive point an obstacle set, for a revive after it is gone.
    void LateUpdate() override;

    // Button handlers.
    void OnPlayBtnClick();
    void EnableTapToPlayUI();
    void OnTapToPlay();
    void UpgradeBtn();
    void OpenShop();
    void NextLevel();
    void Replay();
    void OnReviveBtnClick();
    void Revive();
    void TurnOffIsJumping();
    void ShowInAppReviewHub();

    // Where a revive puts the player now: the level context's revive point, else the last one
    // seen this level, else where she stood at level start.
    rw::vec3 RevivePosition() const;

    // Set by Replay and OpenShop; the next level start keeps the level bar where it is.
    static bool IsRestartGame() { return isRestartGame; }
    // Back to program start (tests).
    static void ResetRunState() { isRestartGame = false; }

private:
    rw::Routine DisableUpgradeWhenBeautiful();
    void ScaleStartButtons(float scale);

    static inline bool isRestartGame = false;
    rw::vec3 levelStartPosition{0, 0, 0};
    rw::vec3 lastRevivePosition{0, 0, 0};
    bool hasLastRevivePosition = false;
};
