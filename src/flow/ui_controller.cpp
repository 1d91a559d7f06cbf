/*
 * Drives the level's HUD: it turns calls from the level flow into button states, tweens and
 * pop-ups, and shows the weight that arrives as an event. Listening begins in CustomAwake and ends
 * in OnDestroy. Scene references may be empty, in which case the call does nothing or, for the key
 * cards and the level reward, returns false.
 */
#include "flow/ui_controller.h"

#include <cstdint>
#include <stdexcept>

#include "core/global_canvas.h"
#include "core/level_game.h"
#include "flow/result_hubs.h"
#include "flow/tutorial_panel.h"
#include "platform/engine/ease.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

std::string UIController::LevelLabel(int displayedLevel) { return "LEVEL " + std::to_string(displayedLevel); }

std::string UIController::WeightLabel(int weight) { return std::to_string(weight) + "kg"; }

// Registered here rather than in Awake, so a duplicate that the singleton base turns away never
// listens.
void UIController::CustomAwake() { EventDispatcher::Register(EventID::UpdateWeight, this, &UIController::OnUpdateWeight); }

void UIController::Start() {
    // A level context without hubs gets this HUD's.
    if (GameHelper* helper = GameHelper::Instance(); helper && !helper->hubs) helper->hubs = this;
    if (rw::Text* label = levelTxt.Get()) label->text = LevelLabel(LevelGame::LEVEL);
    if (showTutorialAtStart && TutorialPanel::isFirstShow) OpenTutorial();
}

void UIController::OnDestroy() {
    // Only the registered instance has a listener to take off.
    if (instance.Get() == this) EventDispatcher::RemoveListener(EventID::UpdateWeight, this, &UIController::OnUpdateWeight);
}

void UIController::OnUpdateWeight(const EventPayload& data) {
    // The cast matches the exact type: an int32_t passes, while a float or an empty payload gives
    // null and ends in the exception below.
    const int32_t* weight = std::any_cast<int32_t>(&data);
    if (!weight) {
        throw std::runtime_error("Can not cast " + std::string(data.has_value() ? data.type().name() : "null") +
                                 " to Int at update engergy: " + sceneObject().name() + ", UIController");
    }
    // A weight of 45 reads 45kg at once, while the bar takes 0.2 s to reach 0.45.
    if (rw::Text* label = weightTxt.Get()) label->text = WeightLabel(*weight);
    if (rw::Image* fill = weightAmount.Get()) {
        // A newer weight takes over from a fill still on its way.
        fillTween.Kill();
        fillTween = rw::Tweens::FillAmount(*fill, static_cast<float>(*weight) / 100.0f, 0.2f).SetOwner(this);
    }
}

void UIController::SetEnableTapToPlayBtn(bool enable) {
    if (rw::SceneObject* button = tapToPlayBtn.Get()) button->SetActive(enable);
}

void UIController::SetJumpGuide(bool enable) {
    if (rw::SceneObject* guide = jumpGuide.Get()) guide->SetActive(enable);
}

void UIController::ShowEnergyBar(bool show) {
    if (rw::SceneObject* bar = weightBar.Get()) bar->SetActive(show);
}

void UIController::ShowGamePlayUI(bool isShow) {
    // The two eases mirror each other: coming in, the items run slightly past their place and
    // settle; going out, they draw back a little first.
    const rw::Ease ease = isShow ? rw::Ease::OutBack : rw::Ease::InBack;
    if (rw::RectTransform* play = playBtnTran.Get()) {
        // Ends a slide still under way, so that a quick show and hide do not pull the same anchor
        // two ways. Hidden, the play button rests slideDistance to the left and the logo as far to
        // the right.
        rw::Tweens::Kill(play);
        rw::Tweens::AnchorPosX(*play, isShow ? 0 : -slideDistance, 0.5f).SetEase(ease).SetOwner(this);
    }
    if (rw::RectTransform* logo = logotran.Get()) {
        rw::Tweens::Kill(logo);
        rw::Tweens::AnchorPosX(*logo, isShow ? 0 : slideDistance, 0.5f).SetEase(ease).SetOwner(this);
    }
}

void UIController::ScaleButton(rw::Button* button, float scale) {
    if (!button) return;
    // The flow calls this with 1 at level start and 0 on play; killing the earlier tween lets the
    // later call win. At 0 the button is invisible though its object stays active.
    rw::Tweens::Kill(button->transform());
    rw::Tweens::Scale(button->transform(), scale, 0.3f).SetOwner(this);
}

void UIController::DoScaleShopBtn(float scale) { ScaleButton(shopBtn.Get(), scale); }
void UIController::DoScaleUpgradeBtn(float scale) { ScaleButton(upgradeBtn.Get(), scale); }
void UIController::DoScaleTutorialBtn(float scale) { ScaleButton(tutorialBtn.Get(), scale); }
void UIController::DoScaleRateBtn(float scale) { ScaleButton(rateBtn.Get(), scale); }

void UIController::SetUpgradeBtnInteraction(bool interactable) {
    if (rw::Button* button = upgradeBtn.Get()) button->SetInteractable(interactable);
}

void UIController::CloseReviveHub(bool showFail) {
    if (ReviveHub* hub = reviveHub.Get()) hub->Close(showFail);
}

void UIController::OpenTutorial() {
    if (TutorialPanel* panel = tutorialGuide.Get()) panel->Open();
}

void UIController::OpenWinHub() {
    if (WinHub* hub = winHub.Get()) hub->Open();
}

void UIController::OpenFailHub() {
    if (FailHub* hub = failHub.Get()) hub->Open();
}

void UIController::OpenReviveHub() {
    if (ReviveHub* hub = reviveHub.Get()) hub->Open();
}

// False means that no cards were opened, so the caller cannot wait for them.
bool UIController::OpenKeySystem() {
    IKeySystem* cards = keySys.Get();
    if (!cards) return false;
    cards->Open();
    return true;
}

// On false, onClosed has been dropped without running, and the caller has to carry on by itself.
// On true the panel owns it and may run it before this returns, when no cloth is left.
bool UIController::OpenLevelReward(std::function<void()> onClosed) {
    GlobalCanvas* canvas = GlobalCanvas::Instance();
    ILevelReward* reward = canvas ? canvas->LevelReward() : nullptr;
    if (!reward) return false;
    reward->Open(std::move(onClosed));
    return true;
}
