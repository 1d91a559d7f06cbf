#pragma once
// FollowerAnimation: which animation a man plays, through his Animator and an authored table
// of states to controller states. Carried by the men of the group and the end-screen men.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

enum class FollowAnimState : int32_t {
    Walking = 0,
    Kneel = 1,
    Shake = 2,
    Support = 3,
    IsKickedByTheGirl = 4,
};

struct FollowAnimInfo {
    FollowAnimState state = FollowAnimState::Walking;
    std::string clipName;  // a state of the man's animator controller
};

class FollowerAnimation : public rw::Component {
public:
    std::vector<FollowAnimInfo> anims;  // scene data

    void Awake() override;
    void Start() override;

    // Plays the state of the first matching entry at once; without one nothing changes.
    void SetAnimation(FollowAnimState state);
    rw::Animator* animator() const { return animator_.Get(); }

private:
    rw::Ref<rw::Animator> animator_;
};
