#pragma once
// The stand model of the shop: it plays a random one of its shop animations in turn, and turns
// as the pointer drags over the invisible element in front of it.
#include <optional>
#include <string>
#include <vector>

#include "core/player_types.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform_ref.h"
#include "platform/ui/pointer_events.h"

namespace rw {
class Transform;
}
class PlayerAnimation;

class AnimationControllerOnShop : public rw::Component {
public:
    // Scene data.
    rw::Ref<PlayerAnimation> animation;
    std::vector<AnimState> animationStates;
    float animationCooldown = 0;

    void Update() override;

    // The state to play for a random draw; with no state authored, Idle (and a warning), never
    // a division by zero.
    AnimState Pick(int draw) const;
    // Why a list of shop animations cannot serve; nothing when it is good.
    static std::optional<std::string> CheckStates(const std::vector<AnimState>& states);
};

class RotateShopModel : public rw::Component, public rw::IDragHandler {
public:
    // Scene data.
    rw::TransformRef player;

    // One degree of yaw less per pixel dragged to the right.
    void OnDrag(rw::PointerEventData& data) override;
};
