/*
 * Keeps the player's state and numbers, and lets pickups and obstacles change them. Operations set
 * the state, and Update then applies that state's flags and looping clip every frame, so a flag
 * set elsewhere lasts only if the current state's case leaves it alone. Slips, landings and deaths
 * run as timed routines that set the next state when they end. Reviving stops those routines
 * first, then puts the player back to Idle.
 */
#include "player/player_controller.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/db_controller.h"
#include "core/event_dispatcher.h"
#include "core/game_config.h"
#include "core/game_controller_state.h"
#include "core/sound_controller.h"
#include "player/camera_follow.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "platform/system/random.h"

namespace {

void Play(SoundName name, bool pitch) {
    if (SoundController* sound = SoundController::Instance()) sound->PlaySound(name, pitch);
}

IFollowerGroup* Followers() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->followerGroup.Get() : nullptr;
}

}  // namespace

// Sends the starting weight out as an event, so listeners have a value before the first pickup.
void PlayerController::Start() {
    info.weight = GameConfig::DEFAULT_START_WEIGHT;
    EventDispatcher::Push(EventID::UpdateWeight, static_cast<int32_t>(info.weight));
    SetSkin();
}

void PlayerController::SetSkin() {
    if (PlayerSkin* s = skin.Get()) {
        s->ChooseCloth(0);
        s->SetSkinBlendShape(static_cast<float>(info.weight));
    }
}

void PlayerController::FreezeBody() {
    if (rw::Rigidbody* rb = rigidbody.Get()) rb->constraints = rw::RigidbodyConstraints::FreezeAll;
}

void PlayerController::Update() {
    PlayerMovement* m = movement.Get();
    PlayerAnimation* anim = animation.Get();
    auto play = [anim](AnimState s) {
        if (anim) anim->SetAnimation(s);
    };
    // Slip, Jumping and Falling play no clip here, because the operation that enters them starts a
    // one-off clip that a per-frame call would replace.
    switch (state) {
        case PlayerState::Thinking:
            play(AnimState::Thinking);
            if (m) m->isMoving = false;
            break;
        case PlayerState::Idle:
            play(AnimState::Idle);
            if (m) m->isMoving = false;
            break;
        // Does not turn isEnableControlling back on, so whatever cleared it must restore it before
        // the state returns to Walking. The speed is reset to runSpeed each frame, which ends any
        // slower speed set by a slip or by glass.
        case PlayerState::Walking:
            play(AnimState::RunExpandHands);
            if (m) {
                m->isMoving = true;
                if (InputHandler* input = m->inputHandler.Get()) input->IsStarting(true);
                m->currentSpeed = m->runSpeed;
            }
            break;
        case PlayerState::Congrate:
            play(AnimState::Dancing);
            if (m) m->isEnableControlling = m->isMoving = false;
            break;
        case PlayerState::Dead:
            play(AnimState::Dead);
            if (m) m->isMoving = m->isEnableControlling = false;
            FreezeBody();
            break;
        case PlayerState::Slip:
            if (m) m->isEnableControlling = false;
            break;
        // Leaves isMoving alone, so the value chosen by StopAndJump holds for the whole jump.
        case PlayerState::Jumping:
            if (m) m->isEnableControlling = true;
            break;
        case PlayerState::MovingOnGlass:
            play(AnimState::MovingOnGlass);
            if (m) m->currentSpeed = m->walkingSpeed;
            break;
        case PlayerState::PushingWall:
            play(AnimState::PushingWall);
            if (m) m->currentSpeed = m->walkingSpeed;
            break;
        case PlayerState::Falling:
            if (m) m->isMoving = false;
            break;
        default:
            break;
    }
}

void PlayerController::DoEat(Food food) {
    switch (food.type) {
        case FoodType::HealthFood:
            ++GameControllerState::cucumber;
            Play(SoundName::Sound_FoodFat, true);
            break;
        case FoodType::FastFood:
            ++GameControllerState::hamburger;
            Play(SoundName::Sound_FoodFat, true);
            break;
        case FoodType::Key:
            if (DBController* db = DBController::Instance()) db->NUM_OF_KEY(db->NUM_OF_KEY() + 1);
            ++GameControllerState::key;
            EventDispatcher::Push(EventID::ShowKeyUserHas);
            Play(SoundName::Sound_CollectKey, true);
            break;
    }
    // Both numbers stay within 0 to 100: a weight of 95 plus 10 calo ends at 100. This runs for
    // every food type, keys included.
    info.energy = std::clamp(info.energy + food.energy, 0, 100);
    info.weight = std::clamp(info.weight + food.calo, 0, 100);
    if (PlayerSkin* s = skin.Get()) s->SetSkinBlendShape(static_cast<float>(info.weight));
    EventDispatcher::Push(EventID::UpdateWeight, static_cast<int32_t>(info.weight));
    // The new weight may be too much for a bar the player is hanging on; away from a bar this does
    // nothing.
    DoCheckBodyOnHorizontalBar();
}

void PlayerController::RankReached(int rank) {
    Play(SoundName::Sound_UpgradeSkin, true);
    if (PlayerEffect* e = fx.Get()) {
        e->EnableBeautyEffect(true);
        e->PlayVfxBeauty();
        e->SetCurrentBeautyTitle(rank);
    }
    // Drops the timer of an earlier rank. Without this, a second rank 3 seconds after the first
    // would lose its effect after 2 seconds instead of 5.
    CancelInvoke("TurnOfBeautyEffect");
    RW_INVOKE(TurnOfBeautyEffect, 5.0f);
}

void PlayerController::DoBeauty(Beauty b) {
    ++GameControllerState::lipStick;
    Play(SoundName::Sound_FoodFat, true);
    // The range 0 to 39 gives ranks 0 to 7, five points each: 12 points are rank 2.
    info.beauty = std::clamp(info.beauty + b.beauty, 0, 39);
    const int rank = info.beauty / 5;
    if (PlayerSkin* s = skin.Get()) {
        s->ChooseCloth(rank);
        s->SetSkinBlendShape(static_cast<float>(info.weight));
    }
    if (IFollowerGroup* followers = Followers(); followers && followers->IsFollow()) {
        EventDispatcher::Push(EventID::StartFollow);
    }
    PlayerEffect* e = fx.Get();
    if (b.beauty > 0) {
        // Announced only when the total lands on a multiple of 5: 4 plus 1 gives 5 and announces
        // rank 1. At the cap a further gain stays at 39 and announces nothing.
        if (info.beauty % 5 == 0) RankReached(rank);
    } else if (e) {
        if (info.beauty < 5) e->SetCurrentBeautyTitle(0);
        else if ((info.beauty + 1) % 5 == 0) e->SetCurrentBeautyTitle((info.beauty + 1) / 5);
    }
}

// Unlike DoBeauty, announces the rank whatever the total is: 7 plus 5 gives 12, and rank 2 is
// shown although 12 is no multiple of 5. The half second passes before the numbers change.
rw::Routine PlayerController::UpgradeLevelBeauty(int beauty) {
    co_await rw::WaitForSeconds(0.5f);
    info.beauty = std::clamp(info.beauty + beauty, 0, 39);
    const int rank = info.beauty / 5;
    if (PlayerSkin* s = skin.Get()) {
        s->ChooseCloth(rank);
        s->SetSkinBlendShape(static_cast<float>(info.weight));
    }
    RankReached(rank);
}

void PlayerController::TurnOfBeautyEffect() {
    if (PlayerEffect* e = fx.Get()) e->EnableBeautyEffect(false);
}

void PlayerController::DoSlip() {
    ++GameControllerState::mud;
    state = PlayerState::Slip;
    // A second slip restarts the sequence. Left running, the first routine would stand the player
    // up in the middle of the second fall.
    if (slipRoutine) StopRoutine(slipRoutine);
    slipRoutine = StartRoutine(SlipRoutine());
}

// Takes 2.1 seconds in all: 0.1 before the sound, 1.5 on the ground and 0.5 to stand up.
// Components are fetched again after each wait, since they may have changed in the meantime.
rw::Routine PlayerController::SlipRoutine() {
    if (PlayerAnimation* anim = animation.Get()) anim->SetAnimation(AnimState::FallDown);
    if (IFollowerGroup* followers = Followers()) followers->PlayShake();
    co_await rw::WaitForSeconds(0.1f);
    if (info.weight >= 70) {
        Play(SoundName::Sound_FallDownFatPlayer, true);
    } else {
        static constexpr SoundName kThin[] = {SoundName::Sound_FallDownThin1Player, SoundName::Sound_FallDownThin2Player,
                                              SoundName::Sound_FallDownThin3Player};
        Play(kThin[rw::Random::Range(0, 100) % 3], true);
    }
    if (PlayerMovement* m = movement.Get()) {
        m->SetSpeed(SpeedType::Walking);
        m->isMoving = false;
    }
    co_await rw::WaitForSeconds(1.5f);
    if (PlayerAnimation* anim = animation.Get()) anim->SetAnimation(AnimState::StandUp);
    co_await rw::WaitForSeconds(0.5f);
    if (IFollowerGroup* followers = Followers()) followers->PlayWalking();
    // The Slip state cleared this every frame and Walking does not set it, so control has to be
    // given back here.
    if (PlayerMovement* m = movement.Get()) m->isEnableControlling = true;
    state = PlayerState::Walking;
    // Forgets the handle of the routine that is ending, so the next DoSlip has nothing to stop.
    slipRoutine = {};
    DoBeauty(Beauty{-1});
}

void PlayerController::EnableFallingEvent() {
    PlayerMovement* m = movement.Get();
    if (!m) return;
    // The callback is stored in the movement component, so it holds a Ref instead of a bare this
    // and checks it on each call.
    rw::Ref<PlayerController> self(this);
    m->fallingAction = [self](bool isFalling, rw::vec3 point) {
        if (PlayerController* me = self.Get()) me->OnFallingAction(isFalling, point);
    };
}

void PlayerController::DisableFallingEvent() {
    if (PlayerMovement* m = movement.Get()) m->fallingAction = nullptr;
}

// Called with true when a fall begins and with false on landing, where point gives the ground.
// isDoStandUpAfterFalling is false only between the two, so a landing reported twice, or without a
// fall, is ignored.
void PlayerController::OnFallingAction(bool isFalling, rw::vec3 point) {
    if (isFalling) {
        isDoStandUpAfterFalling = false;
        state = PlayerState::Falling;
        if (PlayerAnimation* anim = animation.Get()) anim->SetAnimation(AnimState::FallDown);
        return;
    }
    if (isDoStandUpAfterFalling) return;
    rw::Transform& root = movement ? movement->transform() : transform();
    const rw::vec3 p = root.position();
    // Only the height changes, to just above the ground: a point at y 2 puts the root at 2.05.
    root.SetPosition({p.x, point.y + 0.05f, p.z});
    isDoStandUpAfterFalling = true;
    StartRoutine(StandUpRoutine());
}

// The state stays Falling until the end, which keeps the player from moving. With a stand-up clip
// of 1.2 seconds the wait is 1 + 1.2 + 0.5 = 2.7 seconds; without a clip it is 1.5.
rw::Routine PlayerController::StandUpRoutine() {
    co_await rw::WaitForSeconds(1.0f);
    PlayerAnimation* anim = animation.Get();
    if (anim) anim->SetAnimation(AnimState::StandUp);
    const float standUp = anim ? anim->GetAnimationDuration(AnimState::StandUp) : 0;
    co_await rw::WaitForSeconds(standUp + 0.5f);
    state = PlayerState::Walking;
    isDoStandUpAfterFalling = true;
}

void PlayerController::DoStartHorizontal(rw::vec3 position) {
    PlayerMovement* m = movement.Get();
    if (!m) return;
    rw::Tweens::MoveX(m->transform(), position.x, 0.1f);
    m->isRotateMovementControl = true;
    m->isJumping = true;
    // The weight is checked after the 0.1 second slide to the bar's x. If the player has left the
    // bar by then, DoEndHorizontal has cleared isRotateMovementControl and the check does nothing.
    RW_INVOKE(DoCheckBodyOnHorizontalBar, 0.3f);
}

void PlayerController::DoEndHorizontal() {
    PlayerMovement* m = movement.Get();
    if (!m) return;
    m->isRotateMovementControl = false;
    m->isJumping = false;
    m->canHorizontalMove = true;
    m->ResetRotate();
}

void PlayerController::DoCheckBodyOnHorizontalBar() {
    PlayerMovement* m = movement.Get();
    if (!m || !m->isRotateMovementControl) return;
    // The limit itself is already too heavy; only a weight below it stays on the bar.
    if (info.weight < GameConfig::WEIGHT_START_DROP_TO_WATER_ON_HORIZONTAL_BAR) return;
    // Set at once so that Update stops and freezes the player, while the revive hub follows half a
    // second later through CallDoDead.
    state = PlayerState::Dead;
    CallDoDead();
    GameHelper* helper = GameHelper::Instance();
    if (IHorizontalBar* bar = helper ? helper->currentHorizontalBarBreak.Get() : nullptr) bar->DoBreak();
}

void PlayerController::StopAndJump(bool isJump) {
    state = PlayerState::Jumping;
    if (PlayerMovement* m = movement.Get()) {
        m->isMoving = !isJump;
        m->isJumping = isJump;
    }
}

// Plays the clip once from its start, on any layer; Update adds no clip of its own while Jumping.
void PlayerController::DoAnimationJump(bool flip) {
    state = PlayerState::Jumping;
    if (PlayerAnimation* anim = animation.Get()) anim->SetAnimation(flip ? AnimState::JumpFlip : AnimState::Jump, -1);
}

void PlayerController::DoStop() {
    FreezeBody();
    // Update has no case for Endline, so the flags set below stay as they are.
    state = PlayerState::Endline;
    if (PlayerMovement* m = movement.Get()) m->isMoving = m->isEnableControlling = false;
}

// Does not change the state, so the dance lasts only under a state whose case in Update plays no
// clip, such as Endline after DoStop.
void PlayerController::DoDancing() {
    if (SoundController* sound = SoundController::Instance()) {
        sound->StopMusic(SoundName::Music_GB);
        sound->PlayMusic(SoundName::Music_Dance, true, 1);
    }
    if (PlayerMovement* m = movement.Get()) m->isMoving = m->isEnableControlling = false;
    if (PlayerAnimation* anim = animation.Get()) anim->SetAnimation(AnimState::Dancing);
}

void PlayerController::DoDead(float) {
    state = PlayerState::Dead;
    if (GameHelper* helper = GameHelper::Instance()) helper->ShowReviveHub();
}

void PlayerController::CallDoDead() { StartRoutine(CallDoDeadRoutine()); }

rw::Routine PlayerController::CallDoDeadRoutine() {
    co_await rw::WaitForSeconds(0.5f);
    DoDead(4);
}

void PlayerController::ReviveAt(rw::vec3 position) {
    // A fall or slip still under way would stand her up and run her off before the tap.
    StopAllRoutines();
    // The routine behind this handle has just been stopped, so a later DoSlip must not try to stop
    // it again.
    slipRoutine = {};
    // No fall is pending any more; a late landing report would otherwise move the player and start
    // standing up.
    isDoStandUpAfterFalling = true;
    if (PlayerAnimation* anim = animation.Get()) anim->sceneObject().SetActive(true);
    DoEndHorizontal();
    transform().SetPosition(position);
    if (PlayerSkin* s = skin.Get()) s->transform().SetPosition(position);
    state = PlayerState::Idle;
    if (PlayerMovement* m = movement.Get()) {
        // Dead and Slip clear this flag, and Idle does not restore it.
        m->isEnableControlling = true;
        m->isJumping = false;
    }
    GameHelper* helper = GameHelper::Instance();
    // The camera may have stopped following, so it is given the player as its target again.
    if (CameraFollow* camera = helper ? helper->CameraFollower() : nullptr) camera->FollowPlayer();
}
