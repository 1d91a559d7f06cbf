/*
 * Shows and hides the result panels of a level by scaling their bodies. Opening and closing share
 * one tween handle, and the running tween is killed before a new one starts, so the latest call
 * decides where the body ends up. The revive hub adds a late way out and, on request, hands over
 * to the player's fail sequence after closing.
 */
#include "flow/result_hubs.h"

#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "flow/ui_controller.h"
#include "platform/engine/ease.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

bool PopupHub::isShown() const { return sceneObject().activeSelf(); }

void PopupHub::PopIn(float duration) {
    sceneObject().SetActive(true);
    rw::SceneObject* body = main.Get();
    if (!body) return;
    // No start scale is set, so the body grows from its present size; opening in the middle of a
    // close turns the motion round.
    scaleTween.Kill();
    scaleTween = rw::Tweens::Scale(body->transform(), 1.0f, duration).SetEase(rw::Ease::OutBack).SetOwner(this);
}

void PopupHub::PopOut(std::function<void()> done) {
    rw::SceneObject* body = main.Get();
    scaleTween.Kill();
    // The object goes inactive before done runs. Without a body there is nothing to shrink, and
    // both happen before PopOut returns.
    auto finish = [this, done = std::move(done)] {
        sceneObject().SetActive(false);
        if (done) done();
    };
    if (!body) {
        finish();
        return;
    }
    scaleTween = rw::Tweens::Scale(body->transform(), 0.0f, closeDuration)
                     .SetEase(rw::Ease::InBack)
                     .SetOwner(this)
                     .OnComplete(std::move(finish));
}

void WinHub::Open() {
    sceneObject().SetActive(true);
    if (rw::SceneObject* button = nextLevelBtn.Get()) button->SetActive(true);
    PopIn(openDuration);
}

void WinHub::Close() { PopOut(); }

void FailHub::Open() { PopIn(openDuration); }

void FailHub::Close() { PopOut(); }

void ReviveHub::Open() {
    if (UIController* ui = UIController::Instance()) ui->SetEnableTapToPlayBtn(false);
    rw::Log::Info("open revive hub");
    // Cleared here too, since an opening that cuts a close short may keep its callback from doing
    // so, and Close would then be ignored.
    closing = false;
    PopIn(openDuration);
    if (rw::SceneObject* button = noThanksBtn.Get()) {
        noThanksTween.Kill();
        // Zero before the tween, so the button is invisible during the delay. By default it starts
        // to grow after 3 s and is full size at 4 s.
        button->transform().SetLocalScale(rw::vec3(0));
        noThanksTween = rw::Tweens::Scale(button->transform(), 1.0f, noThanksDuration)
                            .SetDelay(noThanksDelay)
                            .SetEase(rw::Ease::OutBack)
                            .SetOwner(this);
    }
}

void ReviveHub::Close(bool showFailHub) {
    if (closing) return;
    closing = true;
    // The hub only opens on a death; by now every obstacle has named it.
    GameControllerState::deathReason = GameControllerState::failingReason;
    PopOut([this, showFailHub] {
        closing = false;
        if (showFailHub) {
            // Looked up after the shrink rather than before it, as the player may have gone
            // meanwhile.
            GameHelper* helper = GameHelper::Instance();
            if (ILevelFlowPlayer* runner = helper ? helper->flowPlayer.Get() : nullptr) runner->ShowFailPopup(1, true);
            else rw::Log::Warning("ReviveHub: no player to fail");
        }
        // Ready for the next opening; a grow still waiting for its delay would show it early.
        noThanksTween.Kill();
        if (rw::SceneObject* button = noThanksBtn.Get()) button->transform().SetLocalScale(rw::vec3(0));
    });
}
