/*
 * Plays the story as a chain in which each step starts the next: DoStory turns the camera,
 * ProgressStory walks the player to her stand point, and DoEndStory brings in the men and asks for
 * the win popup. The timings given at construction decide how long the steps wait for each other.
 * The player is held as a reference and looked up again after each wait, and the chain ends
 * quietly if she is gone.
 */
#include "stories/admirer_story.h"

#include "platform/engine/tween.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"

void AdmirerStory::SetupStory() {
    if (timing_.showOnSetup) sceneObject().SetActive(true);
}

// DoStory may be called from another component's callback: the story's tweens are its own.
void AdmirerStory::DoStory() {
    NotePlayed();
    playerController = LevelPlayer();
    CameraFollow* cam = LevelCamera();
    const rw::vec3 stand = PositionOf(playerStandPoint, playerController.Get());
    if (cam) {
        rw::Tween look = rw::Tweens::LookAt(cam->transform(), stand, 1).SetOwner(this);
        // The walk is started either by the tween's callback or by the last line, never by both,
        // hence the return. Without a camera the story starts straight away instead of waiting for
        // a turn that never happens.
        if (timing_.waitForCamera) {
            look.OnComplete([this] { StartRoutine(ProgressStory()); });
            return;
        }
    }
    StartRoutine(ProgressStory());
}

rw::Routine AdmirerStory::ProgressStory() {
    TurnToward(playerController.Get(), PositionOf(playerStandPoint, playerController.Get()));
    if (timing_.idleBeforeWalk) {
        Animate(playerController.Get(), AnimState::Idle);
        co_await rw::WaitForSeconds(1);
    } else {
        co_await rw::NextFrame();
    }
    PlayerController* player = playerController.Get();
    if (!player) co_return;
    Animate(player, AnimState::RunExpandHands);
    rw::Tweens::Move(player->transform(), PositionOf(playerStandPoint, player), 1).SetOwner(this).OnComplete([this] {
        StartRoutine(DoEndStory());
    });
}

rw::Routine AdmirerStory::DoEndStory() {
    RotateCameraBy(30, 1);
    for (const EndScreenFollower& f : followers) {
        FollowerAnimation* man = f.follower.Get();
        if (!man) continue;
        man->sceneObject().SetActive(true);
        man->SetAnimation(FollowAnimState::Walking);
        rw::SceneObject* stand = f.standPoint.Get();
        // A man without a stand point is shown but neither moves nor kneels.
        if (!stand) continue;
        // The callback holds a reference instead of the raw pointer, so a man who is gone when his
        // walk ends is skipped.
        rw::Ref<FollowerAnimation> kneeler(man);
        rw::Tweens::Move(man->transform(), stand->transform().position(), 1).SetOwner(this).OnComplete([kneeler] {
            if (FollowerAnimation* m = kneeler.Get()) m->SetAnimation(FollowAnimState::Kneel);
        });
    }
    Animate(playerController.Get(), AnimState::Idle);
    // As long as the men's walk, so her last animation begins about when they kneel.
    co_await rw::WaitForSeconds(1);
    PlayerController* player = playerController.Get();
    if (!player) co_return;
    Animate(player, AnimState::ButtShaking);
    player->ShowWinPopup(timing_.winDelay, false);
}
