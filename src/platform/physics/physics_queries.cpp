// Queries (raycasts, overlaps) and the settings facade of the running engine's physics.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"

namespace rw {
namespace {

// 1/d with a huge finite stand-in for 0, so slab tests never multiply 0 by infinity.
vec3 SafeInverse(vec3 d) {
    vec3 inv;
    // Zero keeps its sign, so -0 yields -1e30.
    for (int i = 0; i < 3; ++i) inv[i] = std::abs(d[i]) > 1e-30f ? 1.0f / d[i] : (std::signbit(d[i]) ? -1e30f : 1e30f);
    return inv;
}

}  // namespace

vec3 Physics::gravity() { return Instance().settings_.gravity; }
void Physics::SetGravity(vec3 g) { Instance().settings_.gravity = g; }
bool Physics::queriesHitTriggers() { return Instance().settings_.queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { Instance().settings_.queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Rejected before use as an array index and a shift count.
    if (a < 0 || a >= LayerMask::kLayerCount || b < 0 || b >= LayerMask::kLayerCount) return;
    Physics& p = Instance();
    if (ignore) {
        // Both rows are written, so LayersIgnored answers alike in either order. Ignoring 3 and 8
        // sets bit 8 in row 3 and bit 3 in row 8.
        p.ignore_[a] |= 1u << b;
        p.ignore_[b] |= 1u << a;
    } else {
        p.ignore_[a] &= ~(1u << b);
        p.ignore_[b] &= ~(1u << a);
    }
    // Recomputed from all rows, since clearing one pair may leave others. While it is false,
    // ResolveContacts skips the layer lookups.
    p.anyIgnored_ = false;
    for (uint32_t row : p.ignore_) p.anyIgnored_ = p.anyIgnored_ || row != 0;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // LayersIgnored masks its arguments with 31, so without this check -1 would answer for layer
    // 31.
    if (a < 0 || a >= LayerMask::kLayerCount || b < 0 || b >= LayerMask::kLayerCount) return false;
    return Instance().LayersIgnored(a, b);
}

// The layer mask applies to every collider, the trigger mode only to triggers: solid ones pass
// even with Ignore. UseGlobal reads the setting at query time, so changing it affects the next
// query.
bool Physics::Qualifies(const Record& r, LayerMask mask, QueryTriggerInteraction q) const {
    if (!mask.Contains(r.collider->sceneObject().layer())) return false;
    if (!r.trigger) return true;
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && settings_.queriesHitTriggers);
}

template <class F>
void Physics::QueryBox(const Aabb& box, F&& f) {
    // Both sources are needed: the tree holds only static colliders, while active_ holds those
    // with a body and the statics outside the tree. Only boxes are compared, so f must do the
    // exact shape test.
    tree_.Query(box, [&](const StaticTree::Item& item, uint32_t) { f(static_cast<int32_t>(item.id)); });
    for (int32_t slot : active_) {
        if (records_[slot].box.Overlaps(box)) f(slot);
    }
}

bool Physics::Raycast(vec3 origin, vec3 direction, RaycastHit* hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    Physics& p = Instance();
    // Must come before any record is read, so that moves made since the last step are seen.
    p.Prepare();
    float length = glm::length(direction);
    // Written as negations so that NaN fails too. An infinite maxDistance passes, and so does 0.
    if (!(length > 0) || !(maxDistance >= 0)) return false;
    // With a unit direction, distances are in world units: direction (0, 0, 10) with maxDistance 5
    // reaches 5 units, not 50.
    vec3 dir = direction / length;
    vec3 inv = SafeInverse(dir);
    float best = maxDistance;
    int32_t found = -1;
    ShapeRayHit nearest;
    // best starts at maxDistance and shrinks with each accepted hit. A later hit must be strictly
    // nearer, so on a tie the first one found stays.
    auto test = [&](int32_t slot) {
        const Record& r = p.records_[slot];
        ShapeRayHit h;
        if (!p.Qualifies(r, layerMask, triggers) || !RayShape(r.shape, origin, dir, best, &h)) return;
        if (found >= 0 && h.distance >= best) return;
        best = h.distance;
        found = slot;
        nearest = h;
    };
    p.tree_.RayCast(origin, inv, best, [&](const StaticTree::Item& item, uint32_t, float) {
        test(static_cast<int32_t>(item.id));
        // Hands the shortened range back to the tree, so the walk need not go beyond the nearest
        // hit so far.
        return best;
    });
    for (int32_t slot : p.active_) {
        // Starts from the range the tree hits left, and the cheap box test spares most exact shape
        // tests.
        if (RayAabb(p.records_[slot].box, origin, inv, best, nullptr)) test(slot);
    }
    if (found < 0) return false;
    // On a miss the caller's hit is left untouched. It may be null, which is how the overload
    // without a result calls this.
    if (hit) {
        hit->collider = p.records_[found].collider;
        hit->distance = nearest.distance;
        hit->normal = nearest.normal;
        hit->point = origin + dir * nearest.distance;
    }
    return true;
}

bool Physics::Raycast(vec3 origin, vec3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(vec3 origin, vec3 direction, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Physics& p = Instance();
    p.Prepare();
    float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance >= 0)) return hits;
    vec3 dir = direction / length;
    vec3 inv = SafeInverse(dir);
    // Unlike Raycast, the range never shrinks here, so a near hit does not hide those behind it.
    auto test = [&](int32_t slot) {
        const Record& r = p.records_[slot];
        ShapeRayHit h;
        if (!p.Qualifies(r, layerMask, triggers) || !RayShape(r.shape, origin, dir, maxDistance, &h)) return;
        hits.push_back({origin + dir * h.distance, h.normal, h.distance, r.collider});
    };
    p.tree_.RayCast(origin, inv, maxDistance, [&](const StaticTree::Item& item, uint32_t, float) {
        test(static_cast<int32_t>(item.id));
        return maxDistance;
    });
    for (int32_t slot : p.active_) {
        if (RayAabb(p.records_[slot].box, origin, inv, maxDistance, nullptr)) test(slot);
    }
    // Hits arrive in tree order and then active_ order, neither of which follows distance. The
    // sort is not stable, so equal distances come in no set order.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<Collider*> Physics::Overlapping(const WorldShape& shape, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    Prepare();
    QueryBox(shape.aabb(), [&](int32_t slot) {
        const Record& r = records_[slot];
        // The box query can return colliders that merely come close, such as one near a corner of
        // a sphere's box; the exact test drops them.
        if (Qualifies(r, layerMask, triggers) && ShapesOverlap(shape, r.shape)) out.push_back(r.collider);
    });
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(vec3 center, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
    WorldShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.center = center;
    // A negative radius counts as its size: -2 acts as 2. OverlapBox treats its half extents the
    // same way.
    shape.radius = std::abs(radius);
    return Instance().Overlapping(shape, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(vec3 center, vec3 halfExtents, quat orientation, LayerMask layerMask,
                                           QueryTriggerInteraction triggers) {
    WorldShape shape;
    shape.kind = ShapeKind::Box;
    shape.center = center;
    shape.half = glm::abs(halfExtents);
    // Normalized so the three axes come out unit length; otherwise the quaternion's scale could
    // distort the box. Their order matches the x, y and z of half.
    quat q = glm::normalize(orientation);
    shape.axis[0] = q * kRight;
    shape.axis[1] = q * kUp;
    shape.axis[2] = q * kForward;
    return Instance().Overlapping(shape, layerMask, triggers);
}

}  // namespace rw
