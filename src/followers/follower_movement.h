#pragma once
// FollowerMovement: how a man closes in on his place behind the player, one physics step at a
// time, kept within the half width of the road she runs on.
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

class PlayerController;

class FollowerMovement : public rw::Component {
public:
    float speed = 3;          // catch-up rate per second
    rw::vec3 offset{0};       // his place relative to her, subtracted from her position
    rw::vec3 roadPoint{0};    // her road centre, refreshed each step
    float clampRoadX = 0;     // her half width of the road, refreshed each step
    rw::Ref<PlayerController> player;

    // Sideways offsets are drawn from [-kMaxSide, kMaxSide] outside (-kMinSide, kMinSide), so no
    // man walks on her line; the depth from [kMinBehind, kMaxBehind].
    static constexpr float kMaxSide = 5;
    static constexpr float kMinSide = 0.2f;
    static constexpr float kMinBehind = 1.5f;
    static constexpr float kMaxBehind = 7;

    void Start() override;

    // Draws the offset; Start does this once.
    void DrawOffset();
    // One step of following.
    void MoveWithPlayer();
};
