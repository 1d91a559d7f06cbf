/*
 * Plays the story as one routine of timed steps: look, pose, bat in hand, throw, win. The steps
 * are spaced by fixed waits, not by the end of an animation, and the curtain runs beside them on
 * its own delayed tween, so changing one wait shifts the later steps against both. The first step
 * stores the bat in her hand, which the swap and the throw then work on.
 */
#include "stories/love_chair_story.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/bone_attachment.h"
#include "platform/render/render_tweens.h"
#include "player/player_animation.h"
#include "player/player_controller.h"
#include "stories/story_staging.h"

void LoveChairStory::SetupStory() {
    // staging::StorySupportsSetup answers false for this class's name; the two have to change
    // together.
    throw std::logic_error("LoveChairStory.SetupStory is not implemented: the story plays only from a beauty list");
}

void LoveChairStory::DoStory() {
    NotePlayed();
    StartRoutine(ProgressStory());
}

rw::Routine LoveChairStory::ProgressStory() {
    PlayerController* player = LevelPlayer();
    if (player && playerLookAt) {
        rw::Tweens::LookAt(player->transform(), playerLookAt->transform().position(), 0.5f, rw::LookAxis::LockVertical);
    }
    if (PlayerAnimation* animation = player ? player->Animation() : nullptr) {
        baseballBatInPlayerHand = animation->GetSpecialBone(0);
    }
    co_await rw::WaitForSeconds(1);

    // The player is looked up again after the wait instead of keeping the raw pointer from before
    // it.
    Animate(LevelPlayer(), AnimState::Thin2);
    staging::PlayState(boy, "Thin2");
    // The fade begins 6.5 s from here and lasts 1 s, ending at 7.5 s; the waits of 4 and 7 s put
    // the throw at about 11 s, after the curtain has opened.
    OpenCurtain(1, 6.5f);
    co_await rw::WaitForSeconds(4);

    if (rw::SceneObject* bat = baseballBat.Get()) bat->SetActive(false);
    if (rw::SceneObject* bat = baseballBatInPlayerHand.Get()) bat->SetActive(true);
    co_await rw::WaitForSeconds(7);

    ThrowBaseballBat();
    co_await rw::WaitForSeconds(5);

    if (PlayerController* p = LevelPlayer()) p->ShowWinPopup(1, false);
}

void LoveChairStory::OpenCurtain(float duration, float delay) {
    rw::MeshRenderer* shadow = shadowOnCurtain.Get();
    if (!shadow) return;
    curtainProgress_ = 0;
    rw::Tweens::Color(*shadow, rw::vec4(1, 1, 1, 0), duration)
        .SetDelay(delay)
        .SetOwner(this)
        .OnUpdate([this, duration] {
            curtainProgress_ += rw::Time::deltaTime();
            // Elapsed share in percent: 0.25 s of 1 s gives 25. A zero duration counts as open
            // instead of dividing by zero.
            const float open = duration > 0 ? curtainProgress_ / duration * 100 : 100;
            if (rw::SkinnedMeshRenderer* c = curtain.Get()) c->SetBlendShapeWeight(0, std::clamp(open, 0.0f, 100.0f));
        })
        .OnComplete([this] {
            // Frame steps can leave the count a hair short of the duration: it ends open.
            if (rw::SkinnedMeshRenderer* c = curtain.Get()) c->SetBlendShapeWeight(0, 100);
        });
}

void LoveChairStory::ThrowBaseballBat() {
    rw::SceneObject* bat = baseballBatInPlayerHand.Get();
    if (!bat) return;
    // Out of her hand: the joint no longer carries it, physics does.
    if (auto* hand = bat->GetComponent<rw::BoneAttachment>()) hand->SetEnabled(false);
    bat->transform().SetParent(nullptr, true);
    auto* body = bat->GetComponent<rw::Rigidbody>();
    // A body already on the bat is reused; the settings below apply either way.
    if (!body) body = &bat->AddComponent<rw::Rigidbody>();
    body->mass = 1;
    body->isKinematic = false;
    body->useGravity = true;
    body->angularVelocity = {12, 0, 0};  // end over end
    body->AddForce(kThrowForce, rw::ForceMode::Force);
}
