#pragma once
// Follower: one man of the group, whether he follows the player and at which beauty.
#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"

class FollowerMovement;

enum class FollowerState : int32_t { Follow = 0, Stop = 1 };

class Follower : public rw::Component {
public:
    rw::Ref<FollowerMovement> followerMovement;  // scene data
    int id = 0;                                 // the beauty at which he follows
    bool isMoving = false;
    FollowerState currentState = FollowerState::Follow;

    // The rules' Id property; Object::Id is the engine's handle.
    int GetId() const { return id; }
    void Init(int newId) { id = newId; }
    void StartFollow();
    void StopFollow();

    void FixedUpdate() override;
};
