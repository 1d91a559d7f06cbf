/*
 * Shows the beauty effects and flies a title picture when the rank changes or is set again.
 * SetCurrentBeautyTitle clears away a title in flight, lets SetBeautySprite choose the picture by
 * comparing the new rank with currentBeauty, and starts FlyBeautyTitle as a routine. The flight
 * ends in ResetBeautySprite, which relies on the position stored by Start.
 */
#include "player/player_effect.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"
#include "platform/render/render_tweens.h"

void PlayerEffect::Awake() {
    if (rw::ParticleSystem* vfx = beautyVFX.Get()) vfx->Stop(true);
}

void PlayerEffect::Start() {
    if (rw::SpriteRenderer* sprite = beautySpriteRender.Get()) {
        originPos = sprite->transform().localPosition();
        // The resting position is read before any flight can change it; the short fade then hides
        // the title.
        rw::Tweens::Fade(*sprite, 0, 0.1f);
    }
}

void PlayerEffect::EnableBeautyEffect(bool enable) {
    if (rw::SceneObject* fx = beautyFx.Get()) fx->SetActive(enable);
}

void PlayerEffect::PlayVfxBeauty() {
    if (rw::ParticleSystem* vfx = beautyVFX.Get()) vfx->Play();
}

// The routine does not wait for its last tweens, so this turns false while the title is still
// fading out.
bool PlayerEffect::IsTitleFlying() const {
    return beautySpriteRoutine && rw::Engine::Current().routines().IsRunning(beautySpriteRoutine);
}

void PlayerEffect::SetCurrentBeautyTitle(int beauty) {
    rw::SpriteRenderer* sprite = beautySpriteRender.Get();
    if (!sprite) return;
    if (sprite->transform().localPosition().y <= -1) {
        if (beautySpriteRoutine) StopRoutine(beautySpriteRoutine);
    } else {
        // The move runs on the transform and the fade on the renderer, so both are stopped before
        // the reset; otherwise they would go on writing over it.
        rw::Tweens::Kill(sprite->transform());
        rw::Tweens::Kill(sprite);
        if (beautySpriteRoutine) StopRoutine(beautySpriteRoutine);
        ResetBeautySprite();
    }
    beautySpriteRoutine = {};
    if (!SetBeautySprite(beauty)) return;
    beautySpriteRoutine = StartRoutine(FlyBeautyTitle(0));
}

bool PlayerEffect::SetBeautySprite(int beauty) {
    rw::SpriteRenderer* sprite = beautySpriteRender.Get();
    const int count = static_cast<int>(beautyTitle.size());
    // Without titles count - 1 is -1; the inner max keeps the upper bound at 0, because std::clamp
    // needs a range that is not reversed.
    const int r = std::clamp(beauty, 0, std::max(0, count - 1));
    bool shown = false;
    // A drop from rank 3 to 2 takes uglyTitle[2], a rise from 2 to 3 takes beautyTitle[2]. Staying
    // on a rank counts as praise.
    if (r < currentBeauty) {
        if (r < static_cast<int>(uglyTitle.size())) {
            if (sprite) sprite->sprite = uglyTitle[static_cast<size_t>(r)];
            shown = true;
        }
    } else if (r >= 1 && r - 1 < count) {
        if (sprite) sprite->sprite = beautyTitle[static_cast<size_t>(r - 1)];
        shown = true;
    }
    // The rank is stored even when no picture was found, so the next comparison starts from it.
    currentBeauty = r;
    return shown && sprite;
}

rw::Routine PlayerEffect::FlyBeautyTitle(float time) {
    if (time > 0) co_await rw::WaitForSeconds(time);
    else co_await rw::NextFrame();
    rw::SpriteRenderer* sprite = beautySpriteRender.Get();
    if (!sprite) co_return;
    sprite->color = {1, 1, 1, 1};
    rw::Tweens::LocalMoveY(sprite->transform(), 5, 1).SetEase(rw::Ease::OutBack);
    co_await rw::WaitForSeconds(1.5f);
    // The renderer may have gone during the wait, so it is looked up again.
    sprite = beautySpriteRender.Get();
    if (!sprite) co_return;
    rw::Tweens::LocalMoveY(sprite->transform(), 7, 1);
    // The fade lasts 1.5 and the move 1, so the move is over before the reset puts the title back.
    rw::Tweens::Fade(*sprite, 0, 1.5f).OnComplete([this] { ResetBeautySprite(); });
}

void PlayerEffect::ResetBeautySprite() {
    rw::SpriteRenderer* sprite = beautySpriteRender.Get();
    if (!sprite) return;
    sprite->color = {1, 1, 1, 0};
    sprite->transform().SetLocalPosition(originPos);
}
