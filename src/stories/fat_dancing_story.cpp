/*
 * Start puts the extras into their named states; DoStory then releases the camera, begins
 * one-second turns for the marked extras and the camera, and requests the win in the same call,
 * without a routine.
 */
#include "stories/fat_dancing_story.h"

#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "stories/story_staging.h"

void FatDancingStory::Start() {
    for (const AnimToPlay& a : animsToPlay) staging::PlayState(a.animator, a.animationName);
}

void FatDancingStory::DoStory() {
    NotePlayed();
    PlayerController* player = LevelPlayer();
    CameraFollow* camera = LevelCamera();
    if (camera) camera->UnFollow();
    Animate(player, AnimState::RunExpandHands);
    if (player) {
        for (const AnimToPlay& a : animsToPlay) {
            if (rw::Animator* extra = a.animator.Get(); extra && a.rotateToPlayer) {
                rw::Tweens::LookAt(extra->transform(), player->transform().position(), 1);
            }
        }
    }
    // The angles are an absolute target, unlike RotateCameraBy, which adds to the current yaw.
    if (camera) rw::Tweens::Rotate(camera->transform(), rw::vec3(-3, 31, 0), 1);
    Animate(player, AnimState::Fat2);
    if (player) player->ShowWinPopup(4, false);
}
