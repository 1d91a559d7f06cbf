#pragma once
// World convention: +X right, +Y up, +Z forward (the direction of the run), angles in degrees.
// Euler angles rotate about Z, then X, then Y, so a yaw never tilts the roll axis.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rw {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using glm::mat4;

inline constexpr vec3 kForward{0, 0, 1};
inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kRight{1, 0, 0};

// Euler angles in degrees (x pitch, y yaw, z roll) to a rotation.
quat EulerToQuat(vec3 degrees);
// A rotation to Euler angles in degrees, each in [0, 360).
vec3 QuatToEuler(quat rotation);
// A rotation that looks along forward with the given up.
quat LookRotation(vec3 forward, vec3 up = kUp);

// Angle in [0, 360).
float WrapAngle360(float degrees);
// Shortest signed difference b - a in (-180, 180].
float DeltaAngle(float a, float b);

float Clamp01(float value);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);

// A point moved straight towards target by at most maxDistanceDelta, never past it; a negative
// delta moves it away.
vec3 MoveTowards(vec3 current, vec3 target, float maxDistanceDelta);
// Direction vectors turned from a to b along the shorter arc, t clamped to 0..1, the length
// going linearly from |a| to |b|. Opposite vectors turn over a fixed side (through up, or through
// right for vertical ones) so the result never flips from call to call; a zero vector has no
// direction, so then the vectors are blended linearly.
vec3 Slerp(vec3 a, vec3 b, float t);

}  // namespace rw
