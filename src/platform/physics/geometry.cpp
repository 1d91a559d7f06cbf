/*
 * Builds world-space boxes and spheres from matrices and answers overlap, penetration and ray
 * queries on them. ShapesOverlap and ShapePenetration both go through Dispatch, which picks a pair
 * test by shape kind and takes a null normal to mean that only yes or no is wanted. The pair tests
 * write normal and depth together and only on a hit, so a caller that passes one must pass both.
 * Nothing is kept between calls, and the box tests rely on the axes of a WorldShape having unit
 * length.
 */
#include "platform/physics/geometry.h"

#include <algorithm>
#include <cmath>

namespace rw {
namespace {

// One tolerance plays several parts: a smallest usable length, a smallest squared length for the
// crossed edges in BoxBox, and padding in BoxBoxOverlap. Changing it shifts all of them.
constexpr float kParallel = 1e-6f;

vec3 Column(const mat4& m, int i) { return vec3(m[i]); }

// p in the box's own frame (components along its axes).
vec3 LocalOf(const WorldShape& box, vec3 p) {
    vec3 d = p - box.center;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

bool SphereSphere(const WorldShape& a, const WorldShape& b, vec3* normal, float* depth) {
    vec3 d = a.center - b.center;
    float r = a.radius + b.radius;
    float d2 = glm::dot(d, d);
    // Comparing squares spares a miss the square root. Equality passes, so touching spheres hit
    // with depth 0.
    if (d2 > r * r) return false;
    if (normal) {
        // Coincident centres give no direction, so up stands in. Radii 1 and 2 with centres 2
        // apart give depth 1.
        float len = std::sqrt(d2);
        *normal = len > kParallel ? d / len : kUp;
        *depth = r - len;
    }
    return true;
}

// a is the sphere, b the box; the normal points from the box towards the sphere.
bool SphereBox(const WorldShape& sphere, const WorldShape& box, vec3* normal, float* depth) {
    vec3 local = LocalOf(box, sphere.center);
    // The clamp yields the box point nearest the sphere's centre. With the centre inside, that is
    // the centre itself, so d becomes zero and the nearest-face part below takes over.
    vec3 closest = glm::clamp(local, -box.half, box.half);
    vec3 d = local - closest;
    float d2 = glm::dot(d, d);
    if (d2 > sphere.radius * sphere.radius) return false;
    if (!normal) return true;
    // n is still in the box's frame; summing the axes weighted by it turns it back to world space.
    if (d2 > kParallel * kParallel) {
        float len = std::sqrt(d2);
        vec3 n = d / len;
        *normal = box.axis[0] * n.x + box.axis[1] * n.y + box.axis[2] * n.z;
        *depth = sphere.radius - len;
        return true;
    }
    // Centre inside: leave through the nearest face.
    int best = 0;
    // The gap is how far the centre lies below a face. With half sizes (1, 2, 3) and local (0.8,
    // 0, 0) the gaps are 0.2, 2 and 3, so axis 0 wins and the depth is the radius plus 0.2.
    float bestGap = box.half[0] - std::abs(local[0]);
    for (int i = 1; i < 3; ++i) {
        float gap = box.half[i] - std::abs(local[i]);
        if (gap < bestGap) { bestGap = gap; best = i; }
    }
    *normal = box.axis[best] * (local[best] < 0 ? -1.0f : 1.0f);
    *depth = sphere.radius + bestGap;
    return true;
}

// Separating axis test of two oriented boxes; with normal, the axis of least overlap.
bool BoxBox(const WorldShape& a, const WorldShape& b, vec3* normal, float* depth) {
    vec3 t = a.center - b.center;
    float best = INFINITY;
    vec3 bestAxis{0, 1, 0};
    // Returns false when the axis separates the boxes. The axis is normalised because overlaps
    // along different axes are compared with each other as lengths.
    auto test = [&](vec3 axis) {
        float len2 = glm::dot(axis, axis);
        if (len2 < kParallel) return true;  // parallel edges: the face axes decide
        float inv = 1.0f / std::sqrt(len2);
        axis *= inv;
        // ra and rb are the half widths of the boxes as seen along the axis. Two aligned unit
        // cubes with centres 0.8 apart along x give 0.5 + 0.5 - 0.8, an overlap of 0.2.
        float ra = a.half.x * std::abs(glm::dot(a.axis[0], axis)) + a.half.y * std::abs(glm::dot(a.axis[1], axis)) +
                   a.half.z * std::abs(glm::dot(a.axis[2], axis));
        float rb = b.half.x * std::abs(glm::dot(b.axis[0], axis)) + b.half.y * std::abs(glm::dot(b.axis[1], axis)) +
                   b.half.z * std::abs(glm::dot(b.axis[2], axis));
        float dist = glm::dot(t, axis);
        float overlap = ra + rb - std::abs(dist);
        if (overlap < 0) return false;
        // The strict comparison keeps the earlier axis on a tie, so a face axis wins over an
        // equally good edge axis.
        if (overlap < best) {
            best = overlap;
            // t runs from b to a, so an axis with a negative distance is flipped to point towards
            // a.
            bestAxis = dist < 0 ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i) {
        if (!test(a.axis[i])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!test(b.axis[i])) return false;
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (!test(glm::cross(a.axis[i], b.axis[j]))) return false;
        }
    }
    if (normal) {
        *normal = bestAxis;
        *depth = best;
    }
    return true;
}

// Boolean separating axis test in a's frame, no normalisation (Ericson, Real-Time Collision
// Detection 4.4): the hot exact test of the broad phase.
bool BoxBoxOverlap(const WorldShape& a, const WorldShape& b) {
    // R holds b's axes in a's frame and AR their absolute values. The padding matters for nearly
    // parallel edges, where both sides of the edge tests shrink towards zero and rounding alone
    // could report a gap.
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            AR[i][j] = std::abs(R[i][j]) + kParallel;
        }
    }
    vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const vec3& ha = a.half;
    const vec3& hb = b.half;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(t[i]) > ha[i] + hb[0] * AR[i][0] + hb[1] * AR[i][1] + hb[2] * AR[i][2]) return false;
    }
    // Column j of R turns the offset t into its component along b's axis j.
    for (int j = 0; j < 3; ++j) {
        float s = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::abs(s) > ha[0] * AR[0][j] + ha[1] * AR[1][j] + ha[2] * AR[2][j] + hb[j]) return false;
    }
    // Crossed edges: both sides carry the same unnormalised axis length, so the comparison holds
    // without dividing by it. The cross product has no part along a's axis i or b's axis j, which
    // is why only the other two half sizes of each box appear.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ha[i1] * AR[i2][j] + ha[i2] * AR[i1][j];
            float rb = hb[j1] * AR[i][j2] + hb[j2] * AR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool Dispatch(const WorldShape& a, const WorldShape& b, vec3* normal, float* depth) {
    if (a.kind == ShapeKind::Sphere) {
        return b.kind == ShapeKind::Sphere ? SphereSphere(a, b, normal, depth) : SphereBox(a, b, normal, depth);
    }
    if (b.kind == ShapeKind::Sphere) {
        // SphereBox wants the sphere first, so the arguments are swapped and its normal points
        // towards b. Negating it restores the b-towards-a direction; the depth needs no change.
        bool hit = SphereBox(b, a, normal, depth);
        if (hit && normal) *normal = -*normal;
        return hit;
    }
    // Because of its padding, BoxBoxOverlap can accept boxes a hair apart that BoxBox rejects.
    return normal ? BoxBox(a, b, normal, depth) : BoxBoxOverlap(a, b);
}

}  // namespace

bool Bounds::Contains(vec3 p) const {
    vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    vec3 d = glm::abs(center - o.center);
    vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

// A default Bounds is a point at the origin, so growing one from there keeps the origin inside.
void Bounds::Encapsulate(vec3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }

Aabb WorldShape::aabb() const {
    vec3 e;
    if (kind == ShapeKind::Sphere) {
        e = vec3(radius);
    } else {
        // Each axis adds its absolute components times its half size. A cube of half size 1 turned
        // 45 degrees about z reaches about 1.41 in x and y.
        e = glm::abs(axis[0]) * half.x + glm::abs(axis[1]) * half.y + glm::abs(axis[2]) * half.z;
    }
    return {center - e, center + e};
}

WorldShape MakeBoxShape(const mat4& m, vec3 center, vec3 size) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = vec3(m * vec4(center, 1));
    for (int i = 0; i < 3; ++i) {
        vec3 c = Column(m, i);
        float len = glm::length(c);
        // A column scaled to nothing has no direction, so the default axis stays and keeps its
        // unit length, while the half size falls to nearly zero. Otherwise size 2 under scale 3
        // gives a half size of 3.
        if (len > kParallel) s.axis[i] = c / len;
        s.half[i] = std::abs(size[i]) * 0.5f * len;
    }
    return s;
}

WorldShape MakeSphereShape(const mat4& m, vec3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = vec3(m * vec4(center, 1));
    float scale = std::max({glm::length(Column(m, 0)), glm::length(Column(m, 1)), glm::length(Column(m, 2))});
    s.radius = std::abs(radius) * scale;
    return s;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) { return Dispatch(a, b, nullptr, nullptr); }

bool ShapePenetration(const WorldShape& a, const WorldShape& b, vec3* normal, float* depth) {
    return Dispatch(a, b, normal, depth);
}

bool RayShape(const WorldShape& s, vec3 origin, vec3 dir, float maxDistance, ShapeRayHit* hit) {
    if (s.kind == ShapeKind::Sphere) {
        vec3 m = origin - s.center;
        float b = glm::dot(m, dir);
        float c = glm::dot(m, m) - s.radius * s.radius;
        // c is the squared distance to the centre less the squared radius, so a start exactly on
        // the surface passes and can hit at distance 0.
        if (c < 0) return false;  // starts inside
        if (b > 0) return false;  // starts outside, points away
        float disc = b * b - c;
        if (disc < 0) return false;
        // The smaller root is the entry point; dir must have unit length, as the quadratic leaves
        // out its squared length. From 5 away, straight at a sphere of radius 1: b is -5, c is 24,
        // disc is 1 and t is 4.
        float t = std::max(0.0f, -b - std::sqrt(disc));
        if (t > maxDistance) return false;
        hit->distance = t;
        vec3 n = origin + dir * t - s.center;
        float len = glm::length(n);
        hit->normal = len > kParallel ? n / len : -dir;
        return true;
    }
    vec3 o = LocalOf(s, origin);
    vec3 d{glm::dot(dir, s.axis[0]), glm::dot(dir, s.axis[1]), glm::dot(dir, s.axis[2])};
    float tmin = -INFINITY, tmax = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so only its origin decides, and
        // the division is avoided.
        if (std::abs(d[i]) < kParallel) {
            if (std::abs(o[i]) > s.half[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (-s.half[i] - o[i]) * inv;
        float t2 = (s.half[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside the box once it has entered all the slabs, so the one entered last
        // supplies the face that was hit.
        if (t1 > tmin) { tmin = t1; axis = i; }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative tmin also covers a box wholly behind the ray.
    if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;  // inside, or too far
    hit->distance = tmin;
    hit->normal = s.axis[axis] * (d[axis] > 0 ? -1.0f : 1.0f);
    return true;
}

// inv holds the reciprocals of the ray direction's components, so a caller testing many boxes
// divides once. Sorting the plane distances with min and max makes the direction's sign
// irrelevant, and folding 0 and maxDistance into the interval lets one comparison settle the range
// too.
bool RayAabb(const Aabb& box, vec3 origin, vec3 inv, float maxDistance, float* entry) {
    vec3 t1 = (box.min - origin) * inv;
    vec3 t2 = (box.max - origin) * inv;
    vec3 lo = glm::min(t1, t2), hi = glm::max(t1, t2);
    float tmin = std::max({lo.x, lo.y, lo.z, 0.0f});
    float tmax = std::min({hi.x, hi.y, hi.z, maxDistance});
    if (tmin > tmax) return false;
    if (entry) *entry = tmin;
    return true;
}

}  // namespace rw
