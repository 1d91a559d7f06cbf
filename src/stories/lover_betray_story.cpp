/*
 * Shows the pair, then runs her to her destination while the camera leaves for the pair and later
 * comes back to her. The moves are tweens running side by side, ordered by a single 3 s wait: her
 * 1 s run and the camera's 2 s move fit inside it, so the camera is free to be sent back when she
 * starts to suffer. The pair's walk goes on past that, from 4 s to 11 s.
 */
#include "stories/lover_betray_story.h"

#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "stories/story_staging.h"

void LoverBetrayStory::SetupStory() {
    if (rw::SceneObject* stage = storyObject.Get()) stage->SetActive(true);
    staging::PlayState(lover, "StandWithLover");
    staging::PlayState(theOtherGirl, "StandWithLover");
}

void LoverBetrayStory::DoStory() {
    NotePlayed();
    if (rw::SceneObject* stage = storyObject.Get()) stage->SetActive(true);
    playerController = LevelPlayer();
    StartRoutine(ProgressStory());
}

rw::Routine LoverBetrayStory::ProgressStory() {
    PlayerController* player = playerController.Get();
    // Her starting place, read before the run moves her, because the camera offsets are measured
    // from it.
    const rw::vec3 P = player ? player->transform().position() : rw::vec3(0);
    const rw::vec3 D = playerDestination ? playerDestination->transform().position() : P;
    Animate(player, AnimState::RunExpandHands);
    if (player) {
        rw::Tweens::Move(player->transform(), D, 1).SetOwner(this).OnComplete([this] {
            Animate(playerController.Get(), AnimState::Idle);
        });
    }

    CameraFollow* camera = LevelCamera();
    rw::vec3 C1(0);
    if (camera) {
        camera->UnFollow();
        const rw::vec3 C = camera->transform().position();
        const rw::vec3 L = loverAndOtherTransform ? loverAndOtherTransform->transform().position() : P;
        // On one axis, P 0, D 4, L 10 and C -6 send the camera first to 4 and then back to C1 =
        // -2, 6 short of the pair and of her.
        C1 = C + (D - P);  // the camera's place relative to her destination
        rw::Tweens::Move(camera->transform(), C + (L - P), 2);  // frames the pair as it framed her
    }

    staging::PlayState(lover, "WalkingWithLover");
    staging::PlayState(theOtherGirl, "WalkingWithLover");
    if (loverAndOtherTransform && finalPos_loverAndOther) {
        rw::Tweens::Move(loverAndOtherTransform->transform(), finalPos_loverAndOther->transform().position(), 7)
            .SetDelay(4);
    }
    co_await rw::WaitForSeconds(3);

    Animate(playerController.Get(), AnimState::Suffering);
    if (CameraFollow* cam = LevelCamera()) rw::Tweens::Move(cam->transform(), C1, 1);
    if (PlayerController* p = playerController.Get()) p->ShowWinPopup(2.5f, false);
}
