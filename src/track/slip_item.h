#pragma once
// SlipItem: a mud puddle. It slips the player through ISlip on every entry and stays.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace rw {
class Animator;
}

class SlipItem : public rw::Component {
public:
    // The trigger of the mud's own break animation.
    static constexpr const char* breakAnimParam = "break";

    rw::Ref<rw::Animator> anim;  // may be empty: a puddle without a break animation
    rw::vec4 splashColor{0.45f, 0.28f, 0.14f, 1};

    void OnTriggerEnter(rw::Collider& other) override;
};
