/*
 * Plays the scene as one routine that awaits two smaller ones, so her walk ends before the
 * suitor's begins and both come before the kick. Each walk is a tween whose completion sets a flag
 * that its routine waits on. A missing player or suitor makes that walk return at once, and the
 * scene goes on.
 */
#include "stories/suitor_story.h"

#include "platform/engine/tween.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"

void SuitorStory::SetupStory() {
    if (timing_.showOnSetup) sceneObject().SetActive(true);
}

void SuitorStory::DoStory() {
    NotePlayed();
    playerController = LevelPlayer();
    StartRoutine(ProgressStory());
}

rw::Routine SuitorStory::ProgressStory() {
    const rw::vec3 stand = PositionOf(playerStandPoint, playerController.Get());
    if (CameraFollow* cam = LevelCamera()) rw::Tweens::LookAt(cam->transform(), stand, 0.5f).SetOwner(this);
    // Both branches turn her to the stand point before she walks; with pauses, the 0.6 s wait
    // first lets the 0.5 s camera look-at finish.
    if (timing_.pauses) {
        co_await rw::WaitForSeconds(0.6f);
        TurnToward(playerController.Get(), stand);
        Animate(playerController.Get(), AnimState::Idle);
        co_await rw::WaitForSeconds(1);
    } else {
        TurnToward(playerController.Get(), stand);
    }
    co_await PlayerMoveToStandPoint();
    co_await FollowerMoveToStandPoint();
    RotateCameraBy(30, timing_.cameraTurn);
    co_await rw::WaitForSeconds(timing_.cameraTurn);
    Animate(playerController.Get(), AnimState::KickBoyFriend);
    if (FollowerAnimation* suitor = followerAnimation.Get()) suitor->SetAnimation(FollowAnimState::IsKickedByTheGirl);
    co_await rw::WaitForSeconds(7);
    if (CameraFollow* cam = LevelCamera()) {
        cam->UnFollow();
        cam->MoveZFromCurrentTo(-2, 0.5f);
    }
    // Counted from DoStory, the default timings get here after about 13.6 s (0.6 + 1 + 2 + 2 + 1 +
    // 7), and LoveConfessingStory's after about 9.5 s (1 + 1 + 0.5 + 7).
    if (PlayerController* player = playerController.Get()) player->ShowWinPopup(timing_.winDelay, false);
}

rw::Routine SuitorStory::PlayerMoveToStandPoint() {
    if (FollowerAnimation* suitor = followerAnimation.Get()) suitor->sceneObject().SetActive(true);
    PlayerController* player = playerController.Get();
    if (!player) co_return;
    Animate(player, AnimState::RunExpandHands);
    // Cleared before the tween starts, or a true left by an earlier play would end the wait below
    // at once.
    playerArrived_ = false;
    rw::Tweens::Move(player->transform(), PositionOf(playerStandPoint, player), timing_.walk).SetOwner(this).OnComplete([this] {
        Animate(playerController.Get(), AnimState::Idle);
        playerArrived_ = true;
    });
    co_await rw::WaitUntil([this] { return playerArrived_; });
}

rw::Routine SuitorStory::FollowerMoveToStandPoint() {
    FollowerAnimation* suitor = followerAnimation.Get();
    if (!suitor) co_return;
    suitor->SetAnimation(FollowAnimState::Walking);
    suitorArrived_ = false;
    const rw::vec3 to = followerStandPoint ? followerStandPoint->transform().position() : suitor->transform().position();
    rw::Tweens::Move(suitor->transform(), to, timing_.walk).SetOwner(this).OnComplete([this] {
        suitorArrived_ = true;
        if (FollowerAnimation* s = followerAnimation.Get()) s->SetAnimation(FollowAnimState::Support);
    });
    co_await rw::WaitUntil([this] { return suitorArrived_; });
}
