/*
 * Runs the bed scene from the trigger to the way out. OnTriggerEnter starts BedRoutine, which
 * saves the camera pose, moves in close, hides her model, hands the tap panel a callback and opens
 * it. The panel then weighs taps against decay and a time limit, and reports the result through
 * that callback to OnCompleted. A win leads to ContinueRoutine and a failure to FailRoutine; both
 * restore the camera behind the white fade. The needle's position is the bar's real state, and the
 * fill is derived from it.
 */
#include "track/bed_tap_tap.h"

#include <algorithm>
#include <string>

#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "platform/engine/animation.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_tweens.h"
#include "player/camera_follow.h"
#include "player/player_animation.h"
#include "player/player_controller.h"
#include "player/player_movement.h"
#include "services/firebase_tracking.h"

namespace {

PlayerController* LevelPlayer() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->Player() : nullptr;
}

BedTapTapController* TapPanel() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->BedTapController() : nullptr;
}

void ShowModel(PlayerController& player, bool show) {
    if (PlayerAnimation* anim = player.Animation()) anim->sceneObject().SetActive(show);
}

}  // namespace

void BedBar::Start() {
    // The panel may already have measured the bar in Open; measuring again would throw the needle
    // back to the left edge.
    if (width <= 0) Measure();
    RefreshFill();
}

// Positions count from the frame's centre, so a frame 600 wide gives leftPos -300 and puts the
// needle there, which is an empty bar.
void BedBar::Measure() {
    if (rw::RectTransform* frame = amountTran.Get()) width = frame->sizeDelta.x;
    leftPos = -width * 0.5f;
    currentPos = leftPos;
    SetAmount(leftPos);
}

void BedBar::SetAmount(float anchorPointX) {
    const float half = width * 0.5f;
    if (rw::RectTransform* needle = kim.Get()) needle->SetAnchoredPositionX(std::clamp(anchorPointX, -half, half));
}

void BedBar::CurrentPos(float value) {
    if (width <= 0) Measure();  // a tap before the bar's first frame
    const float half = width * 0.5f;
    currentPos = std::clamp(value, -half, half);
    SetAmount(currentPos);
}

void BedBar::RefreshFill() {
    rw::Image* fill = amountImg.Get();
    rw::RectTransform* needle = kim.Get();
    if (!fill || !needle || width <= 0) return;
    // With a width of 600 and the needle at 150, the fill is (150 + 300) / 600 = 0.75. The width
    // test above also keeps this from dividing by zero.
    fill->SetFillAmount((needle->anchoredPosition().x - leftPos) / width);
}

float BedBar::AmountFill() const {
    const rw::Image* fill = amountImg.Get();
    return fill ? fill->fillAmount() : 0;
}

// Full starts a little before the right edge: at a width of 600 the needle needs to reach about
// 270, not 300.
bool BedBar::IsBarFullFill() const { return AmountFill() >= 0.95f; }

void BedTapTapController::Open() {
    // Measured before the object is activated, so that the first tap finds a valid width even if
    // the bar's Start has not run.
    if (BedBar* bar = bedBar.Get(); bar && bar->Width() <= 0) bar->Measure();
    sceneObject().SetActive(true);
    isCountTimeToLose = true;
    timeToLoseTemp = 0;
}

// The first tap also sets isTaping, which switches on the fill check and the decay in Update. With
// the default values six taps a second add 420 and decay takes 200, a net gain of 220 units a
// second; three taps gain only about 10.
void BedTapTapController::OnTapTap() {
    isTaping = true;
    if (BedBar* bar = bedBar.Get()) bar->CurrentPos(bar->CurrentPos() + plusAmount);
}

void BedTapTapController::Update() {
    BedBar* bar = bedBar.Get();
    const float dt = rw::Time::deltaTime();
    if (isTaping && bar) {
        bar->RefreshFill();
        // Tested before the time limit, and the branch returns, so a bar that fills on the very
        // frame the time runs out still counts as a win.
        if (bar->IsBarFullFill()) {
            isTaping = false;
            isCountTimeToLose = false;
            sceneObject().SetActive(false);
            // The callback is moved out and the member cleared before the call, so it fires once
            // per win and the handler may set a new one without it being wiped afterwards.
            std::function<void(bool)> done = std::move(onCompleted);
            onCompleted = nullptr;
            if (done) done(true);
            return;
        }
        GameHelper* helper = GameHelper::Instance();
        // The bed scene speeds up with the fill: empty plays at 1, half full at 0.5 * 2 + 1 = 2.
        if (BedController* bed = helper ? helper->CurrentBed.Get() : nullptr) bed->SetAnimSpeed(bar->AmountFill() * 2 + 1);
        timeOffsetTemp += dt;
        if (timeOffsetTemp >= timeOffset) {
            // Reset to zero rather than reduced by timeOffset, so a long frame costs one decay
            // step at most and the excess time is dropped.
            timeOffsetTemp = 0;
            bar->CurrentPos(bar->CurrentPos() - minusAmount);
        }
    }
    // The limit runs from Open, not from the first tap, so a user who never taps still loses after
    // timeToLose.
    if (isCountTimeToLose) {
        timeToLoseTemp += dt;
        if (timeToLoseTemp >= timeToLose) {
            rw::Log::Info("lose");
            isCountTimeToLose = false;
            isTaping = false;
            if (GameHelper* helper = GameHelper::Instance()) helper->ShowReviveHub();
            // Kept after a failure: a second bed sets its own.
            if (onCompleted) onCompleted(false);
            sceneObject().SetActive(false);
        }
    }
}

void BedController::Awake() {
    if (rw::Camera* main = rw::Camera::main()) cam = &main->sceneObject();
}

void BedController::SetAnimSpeed(float speed) {
    rw::Log::Info(std::to_string(speed));
    if (rw::Animator* a = animator.Get()) a->speed = speed;
}

void BedController::OnTriggerEnter(rw::Collider& other) {
    PlayerController* player = other.sceneObject().GetComponent<PlayerController>();
    if (!player) return;
    if (GameHelper* helper = GameHelper::Instance()) {
        helper->revivePoint = endPoint;
        // The tap panel finds the bed through CurrentBed to drive its animation speed, so this
        // must be set before the panel opens.
        helper->CurrentBed = this;
    }
    player->SetPlayerState(PlayerState::KickHentaiMan);
    if (PlayerMovement* m = player->Movement()) m->IsMoving(false);
    StartRoutine(BedRoutine());
}

rw::Routine BedController::BedRoutine() {
    if (!cam) {
        if (rw::Camera* main = rw::Camera::main()) cam = &main->sceneObject();
    }
    // The rig would carry the close view on after her; it stands still until the bed is done.
    GameHelper* helper = GameHelper::Instance();
    if (CameraFollow* follow = helper ? helper->CameraFollower() : nullptr) follow->UnFollow();
    if (rw::SceneObject* c = cam.Get()) {
        // RestoreCamera puts this local pose back, so it has to be read before the tweens below
        // move the camera.
        cameraLocalPos = c->transform().localPosition();
        cameraLocalRotate = c->transform().localRotation();
        if (rw::SceneObject* view = cameraPoint.Get()) {
            rw::Tweens::Move(c->transform(), view->transform().position(), 0.5f);
            rw::Tweens::LocalRotate(c->transform(), view->transform().localEulerAngles(), 0.5f);
        }
    }
    co_await rw::WaitForSeconds(0.3f);
    if (rw::Animator* a = animator.Get()) a->SetTrigger("SwitchNext");
    if (PlayerController* player = LevelPlayer()) ShowModel(*player, false);
    // With the 0.3 s above this makes 0.5 s, so the panel opens just as the camera tweens end.
    co_await rw::WaitForSeconds(0.2f);
    if (BedTapTapController* panel = TapPanel()) {
        // The panel keeps the callback after a failure, so it holds a Ref that is checked on the
        // call instead of a bare this.
        rw::Ref<BedController> self(this);
        panel->onCompleted = [self](bool outOfBed) {
            if (BedController* me = self.Get()) me->OnCompleted(outOfBed);
        };
        panel->Open();
    }
}

// Fading in grows the image to scale 8 and opaque white over duration. Fading out ignores duration
// and snaps to scale 0 and clear, which is also the starting state for the next fade in.
void BedController::Fade(bool in, float duration) {
    BedTapTapController* panel = TapPanel();
    rw::SceneObject* fade = panel ? panel->FadeImg() : nullptr;
    if (!fade) return;
    rw::Image* image = fade->GetComponent<rw::Image>();
    if (in) {
        fade->SetActive(true);
        rw::Tweens::Scale(fade->transform(), 8.0f, duration).SetOwner(this);
        if (image) rw::Tweens::Color(*image, {1, 1, 1, 1}, duration).SetOwner(this);
    } else {
        fade->transform().SetLocalScale(rw::vec3(0));
        if (image) image->color = {1, 1, 1, 0};
    }
}

void BedController::RestoreCamera() {
    if (rw::SceneObject* c = cam.Get()) {
        // A tween still running would overwrite the restored pose on its next step, so it is
        // stopped first. Following resumes only once the pose is back.
        rw::Tweens::Kill(c->transform());
        c->transform().SetLocalPosition(cameraLocalPos);
        c->transform().SetLocalRotation(cameraLocalRotate);
    }
    GameHelper* helper = GameHelper::Instance();
    if (CameraFollow* follow = helper ? helper->CameraFollower() : nullptr) follow->FollowPlayer();
}

void BedController::OnCompleted(bool outOfBed) {
    if (outOfBed) {
        rw::Animator* a = animator.Get();
        // On a win the scene slows from its present speed to 0.2 over one second, and only then
        // does the fade begin.
        const float from = a ? a->speed : 1;
        rw::Ref<BedController> self(this);
        rw::Tweens::Float(from, 0.2f, 1.0f, [self](float v) {
            if (BedController* me = self.Get()) me->SetAnimSpeed(v);
        })
            .SetOwner(this)
            .OnComplete([self] {
                if (BedController* me = self.Get()) me->StartRoutine(me->ContinueRoutine(1));
            });
        FirebaseTracking::TrackingMeetBed(std::string("WIN"));
        return;
    }
    StartRoutine(FailRoutine());
    GameControllerState::failingReason = kDeadBedTap;
    FirebaseTracking::TrackingMeetBed(std::string("FAILED"));
}

// With duration 1 the screen whitens for a second, then camera, bed scene and player are switched
// while covered. She stays hidden for one more second before she appears walking and the fade is
// cleared.
rw::Routine BedController::ContinueRoutine(float duration) {
    Fade(true, duration);
    co_await rw::WaitForSeconds(duration);
    RestoreCamera();
    if (rw::Animator* a = animator.Get()) {
        a->speed = 1;
        a->SetTrigger("SwitchNext");
    }
    PlayerController* player = LevelPlayer();
    if (player) {
        if (rw::SceneObject* end = endPoint.Get()) player->transform().SetPosition(end->transform().position());
    }
    co_await rw::WaitForSeconds(duration);
    // Fetched again because the player may have changed or gone during the wait.
    player = LevelPlayer();
    if (player) {
        ShowModel(*player, true);
        player->SetPlayerState(PlayerState::Walking);
    }
    Fade(false, 0);
}

// Unlike ContinueRoutine this neither moves the player nor sets her walking; the place to revive
// was already set to endPoint when she touched the bed.
rw::Routine BedController::FailRoutine() {
    Fade(true, 1);
    co_await rw::WaitForSeconds(1.0f);
    if (rw::Animator* a = animator.Get()) a->SetTrigger("SwitchNext");
    RestoreCamera();
    Fade(false, 0);
}
