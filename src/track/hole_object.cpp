/*
 * Turns the first entry into a hole's trigger into an automatic jump. HoleObject records the
 * revive point and hands itself to the IJumpOnHole found on the entering object; PlayerJumpOnHole
 * then compares weights and picks a landing point. Either outcome is a coroutine that takes
 * control away, waits briefly and starts a jump tween, whose completion callback clears the
 * jumping flag.
 */
#include "track/hole_object.h"

#include "core/event_dispatcher.h"
#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/physics/collider.h"
#include "player/player_controller.h"

void HoleObject::OnTriggerEnter(rw::Collider& other) {
    if (isPlayerPassThis) return;
    isPlayerPassThis = true;
    auto* jumper = other.sceneObject().GetComponent<IJumpOnHole>();
    if (!jumper) return;
    // Set before the jump starts, so a jump that fails already has this hole's revive point in
    // place.
    if (GameHelper* helper = GameHelper::Instance(); helper && revivePoint) helper->revivePoint = revivePoint;
    jumper->DoJumpOnHole(*this);
}

void PlayerJumpOnHole::DoJumpOnHole(HoleObject& hole) {
    PlayerController* player = playerController.Get();
    PlayerMovement* m = playerMovement.Get();
    if (!player || !m) return;
    m->IsJumping(true);
    EventDispatcher::Push(EventID::StopFollow);
    // Both jumps keep her offset from the take-off point.
    const rw::vec3 p = m->transform().position();
    // A missing marker falls back to her own position, so with neither marker set both formulas
    // below give p and she jumps on the spot.
    const rw::vec3 s = hole.startJumpPosition ? hole.startJumpPosition->transform().position() : p;
    const rw::vec3 e = hole.stopJumpPosition ? hole.stopJumpPosition->transform().position() : p;
    // The limit itself still passes: with maxWeightToPass 10, weight 10 gets across and 11 fails.
    if (player->GetPlayerInfo().weight > hole.maxWeightToPass) {
        // With s at z 0, e at z 6 and her at z -0.5, this aims at -0.5 + 3 = 2.5, while the
        // successful jump aims at 5.5.
        StartRoutine(FailedJump(p - s + (s + e) * 0.5f, hole.jumpForce, hole.jumpDuration));
    } else {
        StartRoutine(SuccessJump(p - s + e, hole.jumpForce, hole.jumpDuration));
    }
}

rw::Routine PlayerJumpOnHole::SuccessJump(rw::vec3 to, float height, float duration) {
    if (PlayerMovement* m = playerMovement.Get()) m->IsEnableControlling(false);
    co_await rw::WaitForSeconds(0.1f);
    PlayerController* player = playerController.Get();
    PlayerMovement* m = playerMovement.Get();
    if (!player || !m) co_return;
    player->SetPlayerState(PlayerState::Jumping);
    m->SetSpeed(SpeedType::None);
    player->DoAnimationJump(false);
    rw::Ref<PlayerMovement> movement(m);
    // The callback holds a Ref and resolves it on landing, since the movement component may be
    // gone by then.
    rw::Tweens::Jump(m->transform(), to, height, 1, duration).SetOwner(this).SetEase(rw::Ease::Linear).OnComplete([movement] {
        if (PlayerMovement* mv = movement.Get()) {
            mv->IsEnableControlling(true);
            mv->IsJumping(false);
        }
    });
    // The tween began 0.1 s into the routine, so Walking and StartFollow come about 0.1 s before
    // it ends: for a duration of 0.7, at 0.7 s against 0.8 s.
    co_await rw::WaitForSeconds(duration - 0.1f);
    if (PlayerController* p = playerController.Get()) p->SetPlayerState(PlayerState::Walking);
    EventDispatcher::Push(EventID::StartFollow);
    rw::Log::Info("Jump Success!");
}

rw::Routine PlayerJumpOnHole::FailedJump(rw::vec3 to, float height, float duration) {
    if (PlayerMovement* m = playerMovement.Get()) m->IsEnableControlling(false);
    co_await rw::WaitForSeconds(0.1f);
    PlayerController* player = playerController.Get();
    PlayerMovement* m = playerMovement.Get();
    if (!player || !m) co_return;
    player->SetPlayerState(PlayerState::Jumping);
    player->DoAnimationJump(false);
    rw::Ref<PlayerController> who(player);
    rw::Ref<PlayerMovement> movement(m);
    // Unlike a success, this landing neither gives control back nor pushes StartFollow; it records
    // the failing reason before the state changes.
    rw::Tweens::Jump(m->transform(), to, height, 1, duration).SetOwner(this).OnComplete([who, movement] {
        rw::Log::Info("Jump failed!");
        GameControllerState::failingReason = "DEAD_HOLE";
        if (PlayerController* p = who.Get()) p->SetPlayerState(PlayerState::Walking);
        if (PlayerMovement* mv = movement.Get()) mv->IsJumping(false);
    });
}
