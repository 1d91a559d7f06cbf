#pragma once
// The small interfaces through which pickups, obstacles and markers reach the player without
// knowing her classes. Components implement them next to rw::Component, so
// SceneObject::GetComponent<IEatFood>() finds them.
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "core/player_types.h"

class HoleObject;  // track: the hole the player jumps over

class IEatFood {
public:
    virtual ~IEatFood() = default;
    virtual void DoEat(Food food) = 0;
};

class IBeauty {
public:
    virtual ~IBeauty() = default;
    virtual void DoBeauty(Beauty beauty) = 0;
};

class ISlip {
public:
    virtual ~ISlip() = default;
    virtual void DoSlip() = 0;
};

class IWalkingOnGlass {
public:
    virtual ~IWalkingOnGlass() = default;
    virtual void OnPlayerSlowDown() = 0;
    virtual void OnPlayerPass() = 0;
    virtual void OnPlayerFallAndDead() = 0;
};

class IJumpOnHole {
public:
    virtual ~IJumpOnHole() = default;
    virtual void DoJumpOnHole(HoleObject& holeObject) = 0;
};

class IStartHorizontalBar {
public:
    virtual ~IStartHorizontalBar() = default;
    virtual void DoStartHorizontal(rw::vec3 pos) = 0;
};

// A path is a list of point objects, in order; their positions are read as she reaches them.
using PathPoints = std::vector<rw::Ref<rw::SceneObject>>;

class IRoadUpDownMovement {
public:
    virtual ~IRoadUpDownMovement() = default;
    virtual void DoMovePath(const PathPoints& path) = 0;
};

// What the run's markers ask of the player: the stop line stops her, the success line makes her
// dance, the dead zone ends her fall and kills her. PlayerController implements it; a collider
// whose object carries none (a follower, a prop) passes every marker.
class ILevelRunner {
public:
    virtual ~ILevelRunner() = default;
    virtual void DoStop() = 0;
    virtual void DoDancing() = 0;
    virtual void DoDead(float duration) = 0;
    // The movement's IsJumping; true ends the falling drift and the falling reports.
    virtual void SetMovementJumping(bool jumping) = 0;
};

// The level camera as the markers reach it (GameHelper::levelCamera); CameraFollow implements it.
class ILevelCamera {
public:
    virtual ~ILevelCamera() = default;
    // Clears the followed target, so a falling player leaves the view.
    virtual void StopFollowing() = 0;
    // Switches to the down-road view.
    virtual void CallRoadDownCamera() = 0;
};
