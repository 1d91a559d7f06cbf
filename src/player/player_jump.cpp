/*
 * Carries the player through a jump, one step per frame. CurveMove stores the curve and raises
 * IsJumping, which keeps PlayerMovement from reporting ground or a fall; Update then advances the
 * time, places her and finally calls the callback. The sideways position comes from the touch and
 * road data that PlayerMovement keeps.
 */
#include "player/player_jump.h"

#include <utility>

#include "platform/engine/time.h"
#include "player/player_controller.h"
#include "player/player_movement.h"

void PlayerJump::Awake() {
    _playerMovement = GetComponent<PlayerMovement>();
    _controller = GetComponent<PlayerController>();
}

void PlayerJump::CurveMove(rw::vec3 startPosition, rw::vec3 endPosition, rw::vec3 highest, float time,
                           std::function<void()> callBack) {
    _startPos = startPosition;
    _endPos = endPosition;
    _highPos = highest;
    _moveTime = time;
    _callBack = std::move(callBack);
    _time = 0;
    _isStarted = true;
    if (PlayerMovement* movement = _playerMovement.Get()) movement->IsJumping(true);
}

rw::vec3 PlayerJump::MoveWithXControl(float curveTime) {
    float x = transform().position().x;
    if (PlayerMovement* movement = _playerMovement.Get()) {
        if (movement->IsTouchScreen()) x = movement->TargetX();
        const float road = movement->RoadPoint().x;
        if (x > road + movement->ClampRoadX()) x = road + movement->ClampRoadX();
        if (x < road - movement->ClampRoadX()) x = road - movement->ClampRoadX();
    }
    // With the same x in all three points the curve cannot shift her sideways; it supplies only y
    // and z.
    _startPos.x = _highPos.x = _endPos.x = x;
    // The high point pulls the curve but is not reached: heights 0, 4 and 0 give 2 at the halfway
    // parameter.
    return QuadraticCurve(_startPos, _highPos, _endPos, curveTime);
}

void PlayerJump::Update() {
    PlayerController* controller = _controller.Get();
    if (controller && controller->State() == PlayerState::Dead) {
        _isStarted = false;  // dropped without its callback
        return;
    }
    if (!_isStarted) return;
    _time += rw::Time::deltaTime();
    // A jump without duration lands at once instead of dividing by zero.
    const bool instant = _moveTime <= 0;
    transform().SetPosition(MoveWithXControl(instant ? 1.0f : _time / _moveTime));
    if (instant || _time > _moveTime) {
        // Time and flag are cleared before the callback runs; cleared afterwards, they would
        // cancel a jump it starts.
        _time = 0;
        _isStarted = false;
        // The callback may start the next jump, which replaces this one's callback.
        std::function<void()> callBack = std::move(_callBack);
        _callBack = nullptr;
        if (callBack) callBack();
    }
}
