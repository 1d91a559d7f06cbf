#pragma once
// PlayerController: the heart of the player character. Owns her numbers (weight, beauty,
// energy) and her state, turns the state into movement flags and an animation every frame, and
// offers the operations through which pickups and obstacles act on her. The end-of-level win and
// fail sequences are its operations too.
#include <string>

#include "core/game_helper.h"
#include "core/player_types.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/physics/rigidbody.h"
#include "player/player_animation.h"
#include "player/player_effect.h"
#include "player/player_interfaces.h"
#include "player/player_movement.h"
#include "player/player_skin.h"
#include "player/player_trail.h"

class PlayerController : public rw::Component,
                         public IPlayerInfo,
                         public IEatFood,
                         public IBeauty,
                         public ISlip,
                         public IStartHorizontalBar,
                         public ILevelRunner,
                         public ILevelFlowPlayer {
public:
    // Scene data.
    rw::Ref<PlayerAnimation> animation;
    rw::Ref<PlayerSkin> skin;
    rw::Ref<PlayerMovement> movement;
    PlayerInfo info;
    rw::Ref<PlayerTrail> trail;
    rw::Ref<rw::Rigidbody> rigidbody;
    rw::Ref<PlayerEffect> fx;
    PlayerState state = PlayerState::Idle;

    bool isDoStandUpAfterFalling = true;  // true while no fall is pending
    rw::RoutineHandle slipRoutine;

    PlayerAnimation* Animation() const { return animation.Get(); }
    PlayerSkin* Skin() const { return skin.Get(); }
    PlayerMovement* Movement() const { return movement.Get(); }
    PlayerInfo& Info() override { return info; }
    PlayerInfo& GetPlayerInfo() { return info; }
    PlayerState State() const override { return state; }
    void State(PlayerState value) { state = value; }
    void SetPlayerState(PlayerState value) override { state = value; }

    void Start() override;
    void Update() override;

    void SetSkin();
    void DoEat(Food food) override;
    void DoBeauty(Beauty beauty) override;
    rw::Routine UpgradeLevelBeauty(int beauty) override;
    void TurnOfBeautyEffect();
    void DoSlip() override;
    void EnableFallingEvent() override;
    void DisableFallingEvent();
    void OnFallingAction(bool isFalling, rw::vec3 point);
    void DoStartHorizontal(rw::vec3 position) override;
    void DoEndHorizontal();
    void DoCheckBodyOnHorizontalBar();
    void StopAndJump(bool isJump);
    void DoAnimationJump(bool flip);
    void DoStop() override;
    void DoDancing() override;
    void DoDead(float duration) override;
    void SetMovementJumping(bool jumping) override {
        if (PlayerMovement* m = movement.Get()) m->IsJumping(jumping);
    }
    void CallDoDead();

    // Revive (the flow's part): back on the track at position, idle until the next tap.
    void ReviveAt(rw::vec3 position) override;
    void TurnOffIsJumping() override { SetMovementJumping(false); }

    // Level result sequences.
    void ShowWinPopup(float delay, bool isSkipKeySys);
    void ShowFailPopup(float delay, bool isDead) override;
    rw::Routine ShowFailHub(float delay, bool isDead);
    rw::Routine ShowWinHub(float delay);
    rw::Routine OpenKeySystem(float delay);
    void TrackingFirebase(bool isFinish, const std::string& failStatus);
    // The review rule: whether the play count asks for the store review now.
    static bool ReviewDue(int64_t gamePlayNum, int64_t first, int64_t again);

private:
    void FreezeBody();
    rw::Routine SlipRoutine();
    rw::Routine StandUpRoutine();
    rw::Routine CallDoDeadRoutine();
    void RankReached(int rank);
    void CheckReview();
    void CountPlay();
};
