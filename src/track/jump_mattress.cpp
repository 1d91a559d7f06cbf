/*
 * Moves the player through chained mattress jumps and through single jumps between two floors. In
 * a series, MattressDetect must register the controller before StartJumpLine pushes MattressJump;
 * each curve then ends in OnLanded, which starts the next jump, finishes the series or lets her
 * drop. The link between physics and that decision is PlayerJump::isLandingOnMattress, raised by a
 * mattress trigger and consumed on landing. The floor jumps bypass the event: their triggers call
 * PlayerJumpTo2ndFloor directly, which runs one tween and restores control at its end.
 */
#include "track/jump_mattress.h"

#include <algorithm>
#include <cmath>

#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "followers/follower_controller.h"
#include "platform/engine/animation.h"
#include "platform/engine/ease.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/tween.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"
#include "player/player_jump.h"
#include "player/player_movement.h"

namespace {

PlayerController* LevelPlayer() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->Player() : nullptr;
}

void JumpGuide(bool show) {
    GameHelper* helper = GameHelper::Instance();
    if (ILevelHubs* hubs = helper ? helper->hubs.Get() : nullptr) hubs->SetJumpGuide(show);
}

FollowerController* Followers() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->Follower() : nullptr;
}

bool IsPlayer(rw::Collider& other) { return other.sceneObject().GetComponent<PlayerController>() != nullptr; }

}  // namespace

PlayerController* JumpMattressController::Player() const { return LevelPlayer(); }

rw::SceneObject* JumpMattressController::Target() const {
    // currentPos is checked against both ends, so an empty target list or a bad index gives null,
    // which callers take as no jump to make.
    if (currentPos < 0 || currentPos >= static_cast<int>(jumpTargets.size())) return nullptr;
    return jumpTargets[static_cast<size_t>(currentPos)].Get();
}

void JumpMattressController::OnDestroy() {
    // A finished series has already removed the whole event in OnLanded, so there may be nothing
    // left to unregister.
    if (EventDispatcher::HasExist(EventID::MattressJump)) {
        EventDispatcher::RemoveListener(EventID::MattressJump, this, &JumpMattressController::JumpToTarget);
    }
}

void JumpMattressController::RegisEvent() {
    EventDispatcher::Register(EventID::MattressJump, this, &JumpMattressController::JumpToTarget);
    // Set on entering the zone, before any jump, so the reason is already in place if one of them
    // goes wrong.
    GameControllerState::failingReason = kDeadMattress;
}

void JumpMattressController::SetRevivePoint() {
    if (GameHelper* helper = GameHelper::Instance()) helper->revivePoint = revivePoint;
}

rw::vec3 JumpMattressController::CreateHighestPos() const {
    PlayerController* player = Player();
    rw::SceneObject* target = Target();
    if (!player || !target) return {0, 0, 0};
    const rw::vec3 mid = (player->transform().position() + target->transform().position()) * 0.5f;
    // Integer division comes first, then the clamp: weight 15 gives 7 and is raised to 10, 25
    // gives 12, and 40 gives 20 and is cut to 15.
    const int rise = std::clamp(player->GetPlayerInfo().weight / 2, 10, 15);
    return mid + rw::vec3(0, static_cast<float>(rise), 0);
}

float JumpMattressController::JumpTimme() const {
    PlayerController* player = Player();
    rw::SceneObject* target = Target();
    if (!player || !target) return 0;
    // Only the distance along z counts: 6 units take 0.6 s, and from 12 units on the time stays at
    // 1.2 s.
    return std::clamp(std::abs(player->transform().position().z - target->transform().position().z) / 10.0f, 0.0f, 1.2f);
}

// Serves both as the MattressJump listener and as the direct call from OnLanded for each later
// jump. currentPos must already point at the target to fly to.
void JumpMattressController::JumpToTarget(const EventPayload& data) {
    PlayerController* player = Player();
    rw::SceneObject* target = Target();
    if (!player || !target || player->State() == PlayerState::Dead) return;
    player->StopAndJump(true);
    // Toggled on each jump, so consecutive jumps in the chain pass alternating values to
    // DoAnimationJump.
    flip = !flip;
    const rw::vec3 high = CreateHighestPos();
    player->DoAnimationJump(flip);
    PlayerJump* jump = playerJump.Get();
    if (!jump) return;
    rw::Ref<JumpMattressController> self(this);
    // The lambda keeps its own copy of data, because the caller's reference need not last until
    // the landing, and a Ref to the controller, which may be destroyed while she is in the air.
    jump->CurveMove(player->transform().position(), target->transform().position(), high, JumpTimme(), [self, data] {
        if (JumpMattressController* me = self.Get()) me->OnLanded(data);
    });
}

// Decides what a finished curve means. A raised mattress flag continues the chain, no flag at the
// last target means solid ground, and no flag anywhere earlier is a miss.
void JumpMattressController::OnLanded(const EventPayload& data) {
    JumpGuide(false);
    PlayerJump* jump = playerJump.Get();
    PlayerController* player = Player();
    const int count = static_cast<int>(jumpTargets.size());
    if (jump && jump->isLandingOnMattress) {
        // Lowered at once, so that the next landing counts as a mattress only if a trigger raises
        // the flag again during that jump.
        jump->isLandingOnMattress = false;
        // With three targets, landings at index 0 and 1 lead on to the next jump, while index 2
        // has no successor.
        if (currentPos < count - 1) {
            if (rw::SceneObject* mattress = Target()) {
                // Has to run before currentPos moves on, since Target() still names the mattress
                // she has just hit.
                if (auto* anim = mattress->GetComponent<MattressJumpAnim>()) anim->SetAnimation();
            }
            ++currentPos;
            JumpToTarget(data);
        }
        // A mattress as the last target leaves her in the jump; the levels never author one.
        return;
    }
    if (currentPos + 1 == count) {
        // The curve ends a little past its end point, below the ground: she stands on it.
        if (player) {
            if (rw::SceneObject* ground = Target()) {
                const rw::vec3 p = player->transform().position();
                // Only the height is corrected; x and z stay where the curve left her, keeping her
                // sideways steering.
                player->transform().SetPosition({p.x, ground->transform().position().y, p.z});
            }
        }
        EventDispatcher::RemoveEvent(EventID::MattressJump);
        JumpGuide(false);
        if (FollowerController* followers = Followers()) followers->EnableFollow();
        // JumpTimme is measured from where she stands now, so the delay is usually short: half a
        // unit from the target's z gives 0.05 s.
        InvokeRealtime("EndJump", JumpTimme(), [this] { EndJump(); });
        InvokeRealtime("StartFollow", 1.5f, [] { EventDispatcher::Push(EventID::StartFollow); });
        return;
    }
    // Missed: no road under her, so the ground check drops her into the dead zone.
    if (player) {
        // currentPos is not advanced here, and the event stays registered.
        player->StopAndJump(false);
        player->SetPlayerState(PlayerState::Walking);
    }
}

// Undoes the StopAndJump(true) of JumpToTarget once the final landing has settled.
void JumpMattressController::EndJump() {
    if (PlayerController* player = Player()) {
        player->StopAndJump(false);
        player->SetPlayerState(PlayerState::Walking);
    }
}

void MattressDetect::OnTriggerEnter(rw::Collider& other) {
    if (!IsPlayer(other)) return;
    if (JumpMattressController* controller = mattressController.Get()) {
        // Registration has to come before she reaches the start mattress, because the event pushed
        // there is what calls JumpToTarget.
        controller->RegisEvent();
        controller->SetRevivePoint();
    }
}

void StartJumpLine::OnTriggerEnter(rw::Collider& other) {
    if (!IsPlayer(other)) return;
    if (auto* anim = GetComponent<MattressJumpAnim>()) anim->SetAnimation();
    JumpGuide(true);
    if (FollowerController* followers = Followers()) followers->DisableFollow();
    EventDispatcher::Push(EventID::StopFollow);
    // Pushed last, after the guide is shown and the followers have been told to stop, so the jump
    // begins with both already done.
    EventDispatcher::Push(EventID::MattressJump);
}

void MattressJumpAnim::Awake() {
    // Finding no StartJumpLine on the same object is what makes this a landing mattress, as
    // IsLanding() tests just that.
    startJumpLine = GetComponent<StartJumpLine>();
    animator = GetComponent<rw::Animator>();
}

void MattressJumpAnim::OnTriggerEnter(rw::Collider&) {
    // The start mattress must not raise the flag, or the first landing could count as a mattress
    // without one being hit.
    if (!IsLanding()) return;
    PlayerController* player = LevelPlayer();
    if (auto* jump = player ? player->GetComponent<PlayerJump>() : nullptr) jump->isLandingOnMattress = true;
}

void MattressJumpAnim::SetAnimation() {
    if (rw::Animator* a = animator.Get()) a->Play("Push", -1, 0);
}

void SecondFloorMattress::OnTriggerEnter(rw::Collider& other) {
    auto* jumper = other.sceneObject().GetComponent<PlayerJumpTo2ndFloor>();
    if (!jumper) return;
    if (auto* jump = other.sceneObject().GetComponent<PlayerJump>()) jump->isLandingOnMattress = true;
    if (rw::Animator* a = mattressAnimator.Get()) a->Play("Push", -1, 0);
    PlayerController* player = LevelPlayer();
    // At the default limit, 75 goes up and 74 goes to the first floor; a missing player counts as
    // light.
    const bool heavy = player && player->GetPlayerInfo().weight >= minWeightToPass;
    if (rw::SceneObject* target = (heavy ? secondFloor : firstFloor).Get()) jumper->JumpTo(*target);
}

void EndOfSecondFloor::OnTriggerEnter(rw::Collider& other) {
    rw::SceneObject* to = floor1ContinuePos.Get();
    if (!to) return;
    if (auto* jumper = other.sceneObject().GetComponent<PlayerJumpTo2ndFloor>()) jumper->JumpTo(*to);
}

void PlayerJumpTo2ndFloor::Start() { playerController = LevelPlayer(); }

void PlayerJumpTo2ndFloor::JumpTo(rw::SceneObject& jumpToPosition) {
    PlayerController* player = playerController.Get();
    // Falls back to the controller on this same object when the one cached in Start is empty.
    if (!player) player = GetComponent<PlayerController>();
    if (!player) return;
    PlayerMovement* movement = player->Movement();
    if (movement) {
        // Movement is shut off for the flight so that steering and running do not compete with the
        // tween for her position; the completion callback lifts these flags again.
        movement->IsJumping(true);
        movement->IsMoving(false);
        movement->IsEnableControlling(false);
        movement->Speed(0);
    }
    player->SetPlayerState(PlayerState::Jumping);
    player->DoAnimationJump(false);
    const rw::vec3 to = jumpToPosition.transform().position();
    // Speed is constant, so time grows with distance, and the arc's height with time: 15 units at
    // speed 30 take 0.5 s, and with jumpForce 10 the height is 5.
    const float t = glm::distance(transform().position(), to) / jumpSpeed;
    rw::Ref<PlayerController> who(player);
    rw::Tweens::Jump(player->transform(), to, t * jumpForce, 1, t)
        .SetEase(rw::Ease::Linear)
        .SetOwner(this)
        .OnComplete([who] {
            // Resolved at landing, since the player may have been destroyed during the flight.
            PlayerController* p = who.Get();
            if (!p) return;
            if (PlayerMovement* m = p->Movement()) {
                m->IsEnableControlling(true);
                m->IsMoving(true);
                m->IsJumping(false);
            }
            p->SetPlayerState(PlayerState::Walking);
        });
}
