/*
 * Looks up a state in the authored table and plays or measures its clip on the Animator found in
 * Awake. A state without an entry, or a model without an Animator, leaves the playback as it is
 * and gives a duration of 0.
 */
#include "player/player_animation.h"

#include <stdexcept>

#include "platform/engine/log.h"

void PlayerAnimation::Awake() { animator_ = GetComponent<rw::Animator>(); }

void PlayerAnimation::Start() { SetAnimation(AnimState::Walking); }

// The first match wins, so a second entry for the same state is never used. The pointer is into
// anims and holds only until that vector changes.
const AnimInfo* PlayerAnimation::Find(AnimState state) const {
    for (const AnimInfo& info : anims) {
        if (info.state == state) return &info;
    }
    return nullptr;
}

void PlayerAnimation::SetAnimation(AnimState state) {
    const AnimInfo* info = Find(state);
    rw::Animator* animator = animator_.Get();
    if (!info || !animator) return;
    animator->Play(info->clipName);
}

void PlayerAnimation::SetAnimation(AnimState state, int loop) {
    const AnimInfo* info = Find(state);
    rw::Animator* animator = animator_.Get();
    if (!info || !animator) return;
    animator->Play(info->clipName, loop, 0.0f);
}

float PlayerAnimation::GetAnimationDuration(AnimState state) const {
    const AnimInfo* info = Find(state);
    rw::Animator* animator = animator_.Get();
    if (!info || !animator) return 0;
    const float length = animator->clipLength(info->clipName);
    if (length > 0) rw::Log::Info("found");
    return length;
}

float PlayerAnimation::GetCurrentStateDuration() const {
    rw::Animator* animator = animator_.Get();
    return animator ? animator->GetCurrentStateInfo(0).length : 0;
}

// A bad index throws, while an empty slot in range gives nullptr, so callers must still check the
// result.
rw::SceneObject* PlayerAnimation::GetSpecialBone(int index) const {
    if (index < 0 || index >= static_cast<int>(specialBones.size())) throw std::out_of_range("Special bone index out of range.");
    return specialBones[static_cast<size_t>(index)].Get();
}
