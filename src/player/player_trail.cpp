/*
 * Tweens the trail object out to a point and back to the position stored by SetTrailStatPos, which
 * must be set before the return leg starts.
 */
#include "player/player_trail.h"

#include "platform/engine/tween.h"

void PlayerTrail::SetTrailStatPos(rw::vec3 startPos) {
    originalPos = startPos;
    if (rw::SceneObject* trail = trailTrans.Get()) trail->transform().SetPosition(startPos);
}

void PlayerTrail::ShowTrail(rw::vec3 targetPoint) {
    rw::SceneObject* trail = trailTrans.Get();
    if (!trail) return;
    trail->SetActive(true);
    // The callback runs later, so it holds a Ref and looks up both objects again.
    rw::Ref<PlayerTrail> self(this);
    rw::Tweens::Move(trail->transform(), targetPoint, 1).OnComplete([self] {
        PlayerTrail* me = self.Get();
        rw::SceneObject* t = me ? me->trailTrans.Get() : nullptr;
        if (t) rw::Tweens::Move(t->transform(), me->originalPos, 0.5f);
    });
}
