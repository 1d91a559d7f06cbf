/*
 * Plays the pool ending as a chain of tweens. DoStory turns the camera and the player to the
 * float, the end of her turn calls Plunge, and the end of the float's dip opens the win popup.
 * Callbacks look their objects up again, since these may be gone by then.
 */
#include "stories/swimming_pool_story.h"

#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"
#include "stories/story_staging.h"

void SwimmingPoolStory::Start() {
    player = LevelPlayer();
    canmera = LevelCamera();
    staging::PlayState(boyAnimator, "NewBoyIdle");
}

void SwimmingPoolStory::DoStory() {
    NotePlayed();
    rw::SceneObject* floatObject = swimmingFloat.Get();
    // With no float there is nothing to look at or dip, so the popup opens at once.
    if (!floatObject) {
        rw::Log::Error("SwimmingPoolStory has no swimming float: going on to the win");
        if (PlayerController* p = player.Get()) p->ShowWinPopup(4, false);
        return;
    }
    const rw::vec3 target = floatObject->transform().position();
    if (CameraFollow* camera = canmera.Get()) rw::Tweens::LookAt(camera->transform(), target, 1);
    PlayerController* p = player.Get();
    if (!p) return;
    rw::Tweens::LookAt(p->transform(), target, 1, rw::LookAxis::LockVertical).SetOwner(this).OnComplete([this] {
        Plunge();
    });
}

void SwimmingPoolStory::Plunge() {
    Animate(player.Get(), AnimState::Fat3);
    staging::PlayState(boyAnimator, "Fat3");
    rw::SceneObject* floatObject = swimmingFloat.Get();
    if (!floatObject) return;
    const float y0 = floatObject->transform().position().y;
    // Counted from the start of Plunge, the splash shows at 1.4 s, the float sinks from 1.5 s to
    // 2.0 s, then the popup opens while the float takes 2.5 s to return to y0.
    rw::Tweens::MoveY(floatObject->transform(), y0 - kDip, 0.5f)
        .SetDelay(1.5f)
        .SetOwner(this)
        .OnComplete([this, y0] {
            if (rw::SceneObject* f = swimmingFloat.Get()) rw::Tweens::MoveY(f->transform(), y0, 2.5f);
            if (PlayerController* p = player.Get()) p->ShowWinPopup(4, false);
        });
    if (splash) {
        // The splash bursts as the float goes under.
        rw::Tweens::Float(0, 1, 1.4f, {}).SetOwner(this).OnComplete([this] {
            if (rw::SceneObject* s = splash.Get()) s->SetActive(true);
        });
    }
}
