/*
 * Switches a man between following and standing; while isMoving is set, each physics step passes
 * his motion to FollowerMovement.
 */
#include "followers/follower.h"

#include "platform/engine/scene_object.h"

#include "followers/follower_movement.h"

void Follower::StartFollow() {
    currentState = FollowerState::Follow;
    isMoving = true;
}

void Follower::StopFollow() {
    currentState = FollowerState::Stop;
    isMoving = false;
}

void Follower::FixedUpdate() {
    if (!isMoving) return;
    if (FollowerMovement* movement = followerMovement.Get()) movement->MoveWithPlayer();
}
