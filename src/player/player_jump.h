#pragma once
// PlayerJump: flies the player along a quadratic curve from a start over a high point to an end
// point in a given time, while the finger still steers her sideways within the road.
#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

class PlayerMovement;
class PlayerController;

class PlayerJump : public rw::Component {
public:
    bool isLandingOnMattress = false;  // set by mattress triggers while she is in the air

    void Awake() override;
    void Update() override;

    // Starts (or replaces) a jump and sets the movement's IsJumping; the callback's owner clears
    // it. A time of 0 or less lands her on the end point at the next frame.
    void CurveMove(rw::vec3 startPosition, rw::vec3 endPosition, rw::vec3 highest, float time,
                   std::function<void()> callBack);
    bool IsStarted() const { return _isStarted; }

    static rw::vec3 Lerp(rw::vec3 a, rw::vec3 b, float t) { return a + (b - a) * t; }
    static rw::vec3 QuadraticCurve(rw::vec3 a, rw::vec3 b, rw::vec3 c, float t) {
        return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
    }
    // Her position at curve parameter curveTime, x following the finger within the road.
    rw::vec3 MoveWithXControl(float curveTime);

private:
    float _time = 0;
    float _moveTime = 0;
    rw::vec3 _startPos{0}, _highPos{0}, _endPos{0};
    std::function<void()> _callBack;
    bool _isStarted = false;
    rw::Ref<PlayerMovement> _playerMovement;
    rw::Ref<PlayerController> _controller;
};
