/*
 * Draws a crack as flat, unlit boxes in the parent's xz plane. MakeCrackDecal walks the rays
 * around the circle and hands each segment to Stroke, which turns two plane points into one child
 * object. One random state runs through all rays, so an added or removed draw changes everything
 * after it.
 */
#include "platform/render/crack_decal.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace rw {
namespace {

float Next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// A stroke from a to b (in the crack's plane).
void Stroke(Transform& parent, vec2 a, vec2 b, float width, vec4 color) {
    const vec2 d = b - a;
    const float length = glm::length(d);
    if (length < 1e-3f) return;
    SceneObject& s = SceneObject::Create("CrackStroke", &parent);
    const vec2 mid = (a + b) * 0.5f;
    s.transform().SetLocalPosition({mid.x, 0.02f, mid.y});
    // Yaw is measured from +z, the box's long axis: d = (1, 0) gives 90 degrees.
    s.transform().SetLocalEulerAngles({0, glm::degrees(std::atan2(d.x, d.y)), 0});
    s.transform().SetLocalScale({width, 0.02f, length});
    auto& r = s.AddComponent<MeshRenderer>();
    r.material.color = color;
    r.material.unlit = true;
}

}  // namespace

SceneObject& MakeCrackDecal(const CrackDecalDef& def, Transform* parent) {
    SceneObject& crack = SceneObject::Create("Crack", parent);
    uint32_t state = def.seed;
    const int rays = std::max(1, def.rays);
    for (int i = 0; i < rays; ++i) {
        // Jitter covers at most 60% of a ray's sector, so neighbours never cross over: 7 rays stay
        // at least 20 degrees apart.
        const float angle = (static_cast<float>(i) + 0.6f * Next(state)) * 6.2831853f / static_cast<float>(rays);
        const float length = def.radius * (0.45f + 0.55f * Next(state));
        // Two segments with a kink, as glass breaks.
        const vec2 dir{std::sin(angle), std::cos(angle)};
        const vec2 side{dir.y, -dir.x};
        const vec2 kink = dir * length * 0.5f + side * (Next(state) - 0.5f) * length * 0.2f;
        const vec2 tip = dir * length;
        Stroke(crack.transform(), {0, 0}, kink, def.width, def.color);
        Stroke(crack.transform(), kink, tip, def.width * 0.8f, def.color);
        if (Next(state) < 0.5f) {
            const float turn = (Next(state) < 0.5f ? -1.0f : 1.0f) * 0.7f;
            const vec2 branchDir{std::sin(angle + turn), std::cos(angle + turn)};
            // The kink lies at most about 0.51 of length out and the branch adds 0.4, so its end
            // stays within radius.
            const vec2 end = kink + branchDir * std::min(length * 0.4f, def.radius - glm::length(kink));
            Stroke(crack.transform(), kink, end, def.width * 0.7f, def.color);
        }
    }
    return crack;
}

}  // namespace rw
