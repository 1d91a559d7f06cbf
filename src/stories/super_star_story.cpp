/*
 * Turns her to the pose, brings the camera onto it, then runs a routine that hands the crown to
 * the boy and from him to her head. DoStory fills player and camera first, since the routine reads
 * her from the player field after its waits.
 */
#include "stories/super_star_story.h"

#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "player/camera_follow.h"
#include "player/player_animation.h"
#include "player/player_controller.h"
#include "stories/story_staging.h"

void SuperStarStory::Start() { staging::PlayState(boy, "Thin3_Idle"); }

void SuperStarStory::DoStory() {
    NotePlayed();
    player = LevelPlayer();
    camera = LevelCamera();
    rw::SceneObject* pose = playerRotation.Get();
    PlayerController* p = player.Get();
    CameraFollow* cam = camera.Get();
    if (!pose || !cam) {
        // Nothing to frame her with: the story goes on from its first step.
        StartRoutine(ProgressStory());
        return;
    }
    if (p) p->transform().SetRotation(pose->transform().rotation());
    cam->UnFollow();
    rw::Tweens::Move(cam->transform(), pose->transform().position(), 1);
    // This begins after the 1 s move is over and ends at 2.2 s (1.2 + 1), so its completion marks
    // the end of both tweens and can start the routine.
    rw::Tweens::Rotate(cam->transform(), pose->transform().rotation(), 1).SetDelay(1.2f).SetOwner(this).OnComplete([this] {
        StartRoutine(ProgressStory());
    });
}

rw::Routine SuperStarStory::ProgressStory() {
    PlayerController* p = player.Get();
    rw::Ref<rw::SceneObject> head;
    if (PlayerAnimation* animation = p ? p->Animation() : nullptr) head = animation->GetSpecialBone(1);
    RotateCameraBy(30, 1);
    Animate(p, AnimState::Thin3);
    staging::PlayState(boy, boyAnimName);
    co_await rw::WaitForSeconds(2.5f);

    staging::PlayState(anotherGirl, anotherGirlAnimName);
    rw::SceneObject* c = crown.Get();
    if (c && boyhand) c->transform().SetParent(&boyhand->transform(), true);
    co_await rw::WaitForSeconds(1.5f);

    // The crown is read from its Ref again, not from the pointer taken before the wait.
    c = crown.Get();
    if (c && head) {
        c->transform().SetParent(&head->transform(), true);
        c->transform().SetLocalPosition(kCrownOnHead);
        // Upright on her head, however the boy's hand had tilted it.
        c->transform().SetLocalRotation(rw::quat(1, 0, 0, 0));
    }
    if (PlayerController* q = player.Get()) q->ShowWinPopup(4, false);
}
