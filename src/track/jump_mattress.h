#pragma once
// The springy mattresses. A mattress series: a start mattress throws her into a chain of curved
// jumps over the water, from mattress to mattress, that she steers in the air; the last target is
// solid ground. The second floor: a mattress that throws her up onto a raised floor when she is
// heavy enough, or back onto the ground floor, and the floor's end that jumps her back down.
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"

namespace rw {
class Animator;
}  // namespace rw
class PlayerJump;
class PlayerController;
class StartJumpLine;

// The failing reason while she is in a mattress zone.
inline constexpr const char* kDeadMattress = "DEAD_MATTRESS";

// One mattress series.
class JumpMattressController : public rw::Component {
public:
    // Scene data: targets in jump order, all but the last mattresses.
    std::vector<rw::Ref<rw::SceneObject>> jumpTargets;
    rw::Ref<PlayerJump> playerJump;
    rw::Ref<rw::SceneObject> revivePoint;
    int currentPos = 0;  // the target of the jump in flight
    bool flip = false;   // alternates the jump animation

    void OnDestroy() override;

    // Listens to MattressJump (again on every call) and sets the failing reason.
    void RegisEvent();
    void SetRevivePoint();
    void JumpToTarget(const EventPayload& data);
    // The arc's high point: the midpoint raised by clamp(weight / 2, 10, 15).
    rw::vec3 CreateHighestPos() const;
    // clamp(|her z - the target's z| / 10, 0, 1.2) seconds.
    float JumpTimme() const;

private:
    void OnLanded(const EventPayload& data);
    void EndJump();
    PlayerController* Player() const;
    rw::SceneObject* Target() const;
};

// The trigger before a series: the series listens from here on.
class MattressDetect : public rw::Component {
public:
    rw::Ref<JumpMattressController> mattressController;
    void OnTriggerEnter(rw::Collider& other) override;
};

// The trigger at the start mattress: the first jump.
class StartJumpLine : public rw::Component {
public:
    void OnTriggerEnter(rw::Collider& other) override;
};

// On every mattress: its squash, and the landing report of a landing mattress.
class MattressJumpAnim : public rw::Component {
public:
    rw::Ref<StartJumpLine> startJumpLine;  // on the same object, if any; taken at creation
    rw::Ref<rw::Animator> animator;        // taken at creation

    void Awake() override;
    void OnTriggerEnter(rw::Collider& other) override;
    // Plays the mattress's "Push".
    void SetAnimation();
    bool IsLanding() const { return !startJumpLine; }
};

// The mattress that throws her to the ground floor or up to the second floor by her weight.
class SecondFloorMattress : public rw::Component {
public:
    rw::Ref<rw::SceneObject> firstFloor, secondFloor;  // landing points
    rw::Ref<rw::Animator> mattressAnimator;
    int minWeightToPass = 75;

    void OnTriggerEnter(rw::Collider& other) override;
};

// The end of the second floor: she jumps back down.
class EndOfSecondFloor : public rw::Component {
public:
    rw::Ref<rw::SceneObject> floor1ContinuePos;
    void OnTriggerEnter(rw::Collider& other) override;
};

// On the player: one floor-to-floor jump.
class PlayerJumpTo2ndFloor : public rw::Component {
public:
    rw::Ref<PlayerController> playerController;  // the level's player, taken before the first frame
    float jumpForce = 10;
    float jumpSpeed = 30;

    void Start() override;
    void JumpTo(rw::SceneObject& jumpToPosition);
};
