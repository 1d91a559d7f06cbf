/*
 * Converts between Euler angles and quaternions, and moves or blends angles, numbers and vectors,
 * without keeping state. EulerToQuat and QuatToEuler are built on one rotation order, so a change
 * to the order in either needs the same change in the other.
 */
#include "platform/engine/math.h"

#include <cmath>

namespace rw {

quat EulerToQuat(vec3 degrees) {
    vec3 r = glm::radians(degrees);
    quat qx = glm::angleAxis(r.x, kRight);
    quat qy = glm::angleAxis(r.y, kUp);
    quat qz = glm::angleAxis(r.z, kForward);
    return glm::normalize(qy * qx * qz);
}

vec3 QuatToEuler(quat q) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1, col 2 in column-major) = -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond 0.9999 the pitch is within about 0.8 degrees of vertical, where yaw and roll turn
    // about nearly the same axis and only their combination can be recovered: pitch 90, yaw 30,
    // roll 10 comes back as 90, 20, 0.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    vec3 d = glm::degrees(vec3(x, y, z));
    return {WrapAngle360(d.x), WrapAngle360(d.y), WrapAngle360(d.z)};
}

quat LookRotation(vec3 forward, vec3 up) {
    if (glm::length(forward) < 1e-6f) return quat(1, 0, 0, 0);
    vec3 f = glm::normalize(forward);
    vec3 r = glm::cross(up, f);
    // With up parallel to forward, looking straight up or down takes +X as right; the next
    // fallback covers a forward along Z.
    if (glm::length(r) < 1e-6f) r = glm::cross(kForward, f.y > 0 ? -f : f);
    if (glm::length(r) < 1e-6f) r = kRight;
    r = glm::normalize(r);
    vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: the rotated right, up and forward axes
    return glm::normalize(glm::quat_cast(m));
}

float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above, and this brings
    // it back to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

float DeltaAngle(float a, float b) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float d = WrapAngle360(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

float Clamp01(float value) { return glm::clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

vec3 MoveTowards(vec3 current, vec3 target, float maxDistanceDelta) {
    const vec3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test also prevents a division by zero below when the delta is negative.
    if (distance == 0 || (maxDistanceDelta >= 0 && distance <= maxDistanceDelta)) return target;
    return current + delta * (maxDistanceDelta / distance);
}

vec3 Slerp(vec3 a, vec3 b, float t) {
    t = Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    constexpr float kTiny = 1e-12f;
    if (la < kTiny || lb < kTiny) return a + (b - a) * t;
    const vec3 ua = a / la, ub = b / lb;
    vec3 axis = glm::cross(ua, ub);
    const float sinAngle = glm::length(axis);
    const float angle = std::atan2(sinAngle, glm::dot(ua, ub));
    // A tiny sine means the vectors are nearly equal or nearly opposite, and the cross product
    // gives no usable axis; angle, near 0 or near pi, tells the two apart.
    if (sinAngle > 1e-6f) {
        axis /= sinAngle;
    } else if (angle < 1.0f) {
        return glm::normalize(glm::mix(ua, ub, t)) * glm::mix(la, lb, t);  // the same direction
    } else {
        axis = glm::cross(ua, kUp);
        if (glm::length(axis) < 1e-3f) axis = glm::cross(ua, kRight);
        axis = glm::normalize(axis);
    }
    // Rodrigues' rotation of ua about an axis square to it.
    const float turn = angle * t;
    const vec3 dir = ua * std::cos(turn) + glm::cross(axis, ua) * std::sin(turn);
    return dir * glm::mix(la, lb, t);
}

}  // namespace rw
