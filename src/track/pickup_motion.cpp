/*
 * Start records the resting height and a phase, and Update derives the bob from them and adds the
 * spin.
 */
#include "track/pickup_motion.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

void PickupMotion::Start() {
    baseY_ = transform().localPosition().y;
    // Neighbours bob out of step, by where they stand.
    const rw::vec3 p = transform().position();
    // Wrapped to one turn in radians. At x 0, z 10 gives 3.1, about half a bob away from a pickup
    // at z 0.
    phase_ = std::fmod(p.x * 0.7f + p.z * 0.31f, 6.2831853f);
}

void PickupMotion::Update() {
    const float t = rw::Engine::Current().time().time;
    rw::vec3 p = transform().localPosition();
    // Worked out from the resting height and not the last frame's, so the bob never drifts.
    p.y = baseY_ + bobHeight * std::sin(phase_ + t * bobPerSecond * 6.2831853f);
    transform().SetLocalPosition(p);
    if (spinDegreesPerSecond != 0) {
        transform().Rotate({0, spinDegreesPerSecond * rw::Engine::Current().time().deltaTime, 0});
    }
}
