#pragma once
// World-space shapes of colliders and the exact tests between them: overlap, penetration, ray.
#include <cstdint>

#include "platform/engine/math.h"

namespace rw {

// An axis-aligned box by centre and half size, as collider bounds are reported.
struct Bounds {
    vec3 center{0};
    vec3 extents{0};

    static Bounds FromMinMax(vec3 min, vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    vec3 size() const { return extents * 2.0f; }
    vec3 min() const { return center - extents; }
    vec3 max() const { return center + extents; }
    bool Contains(vec3 point) const;
    // Touching counts.
    bool Intersects(const Bounds& other) const;
    void Encapsulate(vec3 point);
};

// Tight min/max box; the broad phase's unit.
struct Aabb {
    vec3 min{0};
    vec3 max{0};
    bool Overlaps(const Aabb& o) const {
        // Non-short-circuit: one branch instead of six in the broad phase's inner loop.
        return (min.x <= o.max.x) & (o.min.x <= max.x) & (min.y <= o.max.y) & (o.min.y <= max.y) &
               (min.z <= o.max.z) & (o.min.z <= max.z);
    }
};

enum class ShapeKind : uint8_t { Box, Sphere };

// A collider placed in the world: an oriented box or a sphere.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    vec3 center{0};
    vec3 axis[3] = {kRight, kUp, kForward};  // box axes, unit length
    vec3 half{0.5f};                          // box half size along its axes
    float radius = 0.5f;                      // sphere

    Aabb aabb() const;
    void Translate(vec3 delta) { center += delta; }
};

// Box of size `size` centred at local `center` under the world matrix m (scale included).
WorldShape MakeBoxShape(const mat4& m, vec3 center, vec3 size);
// Sphere scaled by the largest axis scale, as engines do for non-uniform scale.
WorldShape MakeSphereShape(const mat4& m, vec3 center, float radius);

// Exact overlap; touching counts.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// How to move a out of b: unit normal (pointing from b towards a) and depth >= 0.
// False when they do not overlap.
bool ShapePenetration(const WorldShape& a, const WorldShape& b, vec3* normal, float* depth);

// Ray against a shape: the first entry point at distance in [0, maxDistance].
// A ray starting inside the shape does not hit it.
struct ShapeRayHit {
    float distance = 0;
    vec3 normal{0};
};
bool RayShape(const WorldShape& shape, vec3 origin, vec3 unitDirection, float maxDistance, ShapeRayHit* hit);

// Ray against an AABB: entry distance (0 when starting inside), false when it misses within maxDistance.
bool RayAabb(const Aabb& box, vec3 origin, vec3 inverseDirection, float maxDistance, float* entry);

}  // namespace rw
