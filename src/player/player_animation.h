#pragma once
// PlayerAnimation: plays the states of the game's animation vocabulary on a model through its
// authored state-to-clip table. Also drives the hentai man and the shop model.
#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "core/player_types.h"

// clipName names both the controller state and its clip.
struct AnimInfo {
    AnimState state = AnimState::Idle;
    std::string clipName;
};

class PlayerAnimation : public rw::Component {
public:
    // Scene data.
    std::vector<AnimInfo> anims;
    std::vector<rw::Ref<rw::SceneObject>> specialBones;  // 0: the object in her hand, 1: her head

    void Awake() override;
    void Start() override;

    // Plays the state's clip, continuing it when it already plays (safe every frame).
    void SetAnimation(AnimState state);
    // Plays the state's clip from its start on layer `loop` (-1: any layer).
    void SetAnimation(AnimState state, int loop);
    // Seconds of the state's clip, or 0.
    float GetAnimationDuration(AnimState state) const;
    // Seconds of the state now playing on layer 0.
    float GetCurrentStateDuration() const;
    rw::SceneObject* GetSpecialBone(int index) const;

    rw::Animator* animator() const { return animator_.Get(); }

private:
    const AnimInfo* Find(AnimState state) const;
    rw::Ref<rw::Animator> animator_;
};
