#pragma once
// HoleObject: a gap in the road. At its edge she jumps by herself: light enough
// (maxWeightToPass or less) she lands on the far side, heavier she lands in the middle and
// falls. PlayerJumpOnHole is the player's side of it.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "player/player_interfaces.h"

class PlayerController;
class PlayerMovement;

class HoleObject : public rw::Component {
public:
    rw::Ref<rw::SceneObject> startJumpPosition;
    rw::Ref<rw::SceneObject> stopJumpPosition;
    float jumpForce = 3;
    float jumpDuration = 0.7f;
    int maxWeightToPass = 10;
    rw::Ref<rw::SceneObject> revivePoint;

    bool IsPlayerPassThis() const { return isPlayerPassThis; }
    void OnTriggerEnter(rw::Collider& other) override;

private:
    bool isPlayerPassThis = false;
};

class PlayerJumpOnHole : public rw::Component, public IJumpOnHole {
public:
    rw::Ref<PlayerController> playerController;
    rw::Ref<PlayerMovement> playerMovement;

    void DoJumpOnHole(HoleObject& holeObject) override;

private:
    rw::Routine SuccessJump(rw::vec3 to, float height, float duration);
    rw::Routine FailedJump(rw::vec3 to, float height, float duration);
};
