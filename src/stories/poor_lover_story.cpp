/*
 * DoStory shows the stage and starts a routine that sets him waiting and sends her running. The
 * rest hangs on that run's completion: TurnHimDown plays the refusal, starts his walk and the
 * camera turn, and requests the win.
 */
#include "stories/poor_lover_story.h"

#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "player/player_controller.h"
#include "stories/story_staging.h"

void PoorLoverStory::SetupStory() {
    if (rw::SceneObject* stage = storyObject.Get()) stage->SetActive(true);
    staging::PlayState(loverAnimation, "Boy_PoorIdle");
}

void PoorLoverStory::DoStory() {
    NotePlayed();
    if (rw::SceneObject* stage = storyObject.Get()) stage->SetActive(true);
    playerController = LevelPlayer();
    StartRoutine(ProgressStory());
}

rw::Routine PoorLoverStory::ProgressStory() {
    staging::PlayState(loverAnimation, "Boy_PoorIdle");
    co_await rw::WaitForSeconds(0.05f);

    PlayerController* player = playerController.Get();
    Animate(player, AnimState::RunExpandHands);
    if (!player) co_return;
    // With no girlPosition the target is her own place; the move is still started, because its
    // completion carries the story on.
    const rw::vec3 to = girlPosition ? girlPosition->transform().position() : player->transform().position();
    rw::Tweens::Move(player->transform(), to, 0.5f).SetOwner(this).OnComplete([this] { TurnHimDown(); });
}

void PoorLoverStory::TurnHimDown() {
    PlayerController* player = playerController.Get();
    Animate(player, AnimState::PoorLover);
    staging::PlayState(loverAnimation, "PoorLover");
    if (rw::Animator* lover = loverAnimation.Get(); lover && boyFinalPos) {
        // He walks from 1.55 s to 4.55 s, inside the popup's 5 s delay.
        rw::Tweens::Move(lover->transform(), boyFinalPos->transform().position(), 3).SetDelay(1.55f);
    }
    RotateCameraBy(30, 1);
    if (player) player->ShowWinPopup(5, false);
}
