/*
 * Looks up the man's Animator in Awake, before Start asks for walking; until that lookup has
 * succeeded, a call to SetAnimation does nothing.
 */
#include "followers/follower_animation.h"

#include "platform/engine/scene_object.h"

void FollowerAnimation::Awake() { animator_ = GetComponent<rw::Animator>(); }

void FollowerAnimation::Start() { SetAnimation(FollowAnimState::Walking); }

void FollowerAnimation::SetAnimation(FollowAnimState state) {
    rw::Animator* animator = animator_.Get();
    if (!animator) return;
    for (const FollowAnimInfo& info : anims) {
        if (info.state == state) {
            animator->Play(info.clipName);
            return;
        }
    }
}
