/*
 * Generates skinned meshes in code: a dressed body, a hair piece or a curtain, picked by model
 * name. Bodies and hair are built from closed tubes and ellipsoids that a builder appends to one
 * vertex and index list, so parts overlap instead of sharing vertices. Besides joint weights, each
 * vertex carries a region number and two offsets, fat and thin, that reshape the figure. An outfit
 * is first turned into region choices and garment lengths, which the body reads while it lays down
 * torso, limbs and skirt around the skeleton's rest positions.
 */
#include "platform/backend/humanoid_mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rw {
namespace {

constexpr float kPi = 3.14159265358979f;

// Up to four joints with their weights, which must add up to 1.
struct Binding {
    int j[4] = {0, 0, 0, 0};
    float w[4] = {1, 0, 0, 0};
};

Binding Bind(int a) { return Binding{{a, a, a, a}, {1, 0, 0, 0}}; }
// wb is joint b's share, from 0 to 1, and a gets the rest. The two unused slots have weight 0.
Binding Bind(int a, int b, float wb) {
    Binding r;
    r.j[0] = a; r.j[1] = b;
    r.w[0] = 1 - wb; r.w[1] = wb;
    return r;
}

// One ring of a tube.
struct Station {
    vec3 centre;
    vec2 radius;       // across (u) and along the second axis (v)
    vec2 fat{0};       // radius added at full fat
    float fatFront = 0;  // extra at full fat on the +z side (a belly)
    float thin = 0;    // fraction of the radius removed at full thin
    Binding bind;
    int region = kRegionSkin;
};

// Collects several shapes in one mesh. Shapes only append, so a caller can note the vertex count
// first and then adjust just the new vertices, as the limbs and the skirt do.
class Builder {
public:
    SkinnedMeshData data;

    // Fat and thin are offsets from p, not scales. The normal may have any length but zero.
    void Add(vec3 p, vec3 n, vec3 fat, vec3 thin, const Binding& b, int region) {
        SkinVertex v;
        v.position = p;
        v.normal = glm::normalize(n);
        v.fat = fat;
        v.thin = thin;
        v.joints = vec4(b.j[0], b.j[1], b.j[2], b.j[3]);
        v.weights = vec4(b.w[0], b.w[1], b.w[2], b.w[3]);
        v.region = static_cast<float>(region);
        data.vertices.push_back(v);
    }

    // Rings along the stations, closed by rounded caps; regions and bindings per station.
    void Tube(std::vector<Station> st, int segments = 14) {
        // One station gives no axis. The first and last centres must also differ, or the axis has
        // no direction.
        if (st.size() < 2) return;
        vec3 axis = glm::normalize(st.back().centre - st.front().centre);
        // The reference must not be parallel to the axis, or the cross product vanishes. For a
        // vertical tube, going up or down, v comes out as +z, so radius.y is the depth from back
        // to front.
        vec3 ref = std::abs(axis.y) > 0.9f ? vec3(0, 0, 1) : vec3(0, 1, 0);
        vec3 u = glm::normalize(glm::cross(ref, axis));
        vec3 v = glm::normalize(glm::cross(axis, u));
        if (std::abs(axis.y) <= 0.9f) { u = vec3(1, 0, 0); v = glm::normalize(glm::cross(axis, u)); }
        // Rounded ends: extra rings shrinking like a half ellipse.
        auto cap = [&](const Station& s, float dir) {
            std::vector<Station> rings;
            const float len = std::min(s.radius.x, s.radius.y) * 0.9f;
            // The angles are 67.5, 45 and 22.5 degrees, tip first: the first ring sits at 0.92 of
            // the cap length with 0.38 of the radius. Fat shrinks too, so the end stays round on a
            // fat figure.
            for (int i = 3; i >= 1; --i) {
                float a = kPi / 2 * static_cast<float>(i) / 4;
                Station c = s;
                c.centre = s.centre + axis * (dir * len * std::sin(a));
                c.radius = s.radius * std::cos(a);
                c.fat = s.fat * std::cos(a);
                c.fatFront = s.fatFront * std::cos(a);
                rings.push_back(c);
            }
            return rings;
        };
        std::vector<Station> all;
        for (auto& c : cap(st.front(), -1)) all.push_back(c);
        all.insert(all.end(), st.begin(), st.end());
        // The rings come tip first, which suits the start; the end needs them reversed to keep
        // running along the axis.
        auto endCaps = cap(st.back(), 1);
        all.insert(all.end(), endCaps.rbegin(), endCaps.rend());

        const uint32_t base = static_cast<uint32_t>(data.vertices.size());
        for (const Station& s : all) {
            // The last vertex repeats the first one's place, so 14 segments take 15 vertices and
            // the index arithmetic never wraps round.
            for (int k = 0; k <= segments; ++k) {
                float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
                float c = std::cos(a), sn = std::sin(a);
                vec3 dir = u * c + v * sn;
                vec3 p = s.centre + u * (c * s.radius.x) + v * (sn * s.radius.y);
                // An ellipse's normal divides by the radii, so it leans towards the flatter side.
                // The floor of 0.001 keeps a zero radius from dividing by zero.
                vec3 n = u * (c / std::max(s.radius.x, 1e-3f)) + v * (sn / std::max(s.radius.y, 1e-3f));
                vec3 fat = u * (c * s.fat.x) + v * (sn * s.fat.y);
                // The belly follows the square of how far the direction faces +z: all of fatFront
                // straight ahead, half at 45 degrees, none at the sides or back. The torso's waist
                // row thus moves out by 0.076 + 0.13 = 0.206 in front.
                if (dir.z > 0) fat.z += s.fatFront * dir.z * dir.z;
                vec3 thin = -(p - s.centre) * s.thin;
                Add(p, n, fat, thin, s.bind, s.region);
            }
        }
        // Poles close the ends.
        const uint32_t stride = static_cast<uint32_t>(segments + 1);
        for (size_t r = 0; r + 1 < all.size(); ++r) {
            for (int k = 0; k < segments; ++k) {
                uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(k);
                uint32_t b = a + stride;
                // Both triangles run counterclockwise seen from outside; another order would turn
                // them inside out.
                data.indices.insert(data.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
            }
        }
        // Closes an end with a fan around one new vertex. The start faces against the axis, so its
        // triangles run the other way round to point outward.
        auto pole = [&](size_t ringIndex, vec3 at, bool start) {
            const Station& s = all[ringIndex];
            uint32_t centre = static_cast<uint32_t>(data.vertices.size());
            Add(at, start ? -axis : axis, vec3(0), vec3(0), s.bind, s.region);
            uint32_t ring = base + static_cast<uint32_t>(ringIndex) * stride;
            for (int k = 0; k < segments; ++k) {
                uint32_t a = ring + static_cast<uint32_t>(k);
                if (start) data.indices.insert(data.indices.end(), {centre, a + 1, a});
                else data.indices.insert(data.indices.end(), {centre, a, a + 1});
            }
        };
        // Must match the length used in cap, so that the pole lands just beyond the last ring.
        const float l0 = std::min(st.front().radius.x, st.front().radius.y) * 0.9f;
        const float l1 = std::min(st.back().radius.x, st.back().radius.y) * 0.9f;
        pole(0, st.front().centre - axis * l0, true);
        pole(all.size() - 1, st.back().centre + axis * l1, false);
    }

    // A lat-long ellipsoid; skip(p) leaves out faces (a face opening in a hair cap).
    void Ellipsoid(vec3 c, vec3 r, const Binding& b, int region, float fat = 0, float thin = 0,
                   const std::function<bool(vec3)>& skip = nullptr, int rings = 10, int segments = 16) {
        const uint32_t base = static_cast<uint32_t>(data.vertices.size());
        for (int i = 0; i <= rings; ++i) {
            float phi = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
            for (int k = 0; k <= segments; ++k) {
                float th = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
                vec3 d(std::cos(phi) * std::sin(th), std::sin(phi), std::cos(phi) * std::cos(th));
                vec3 p = c + d * r;
                // Dividing by the radii gives the true normal of a stretched sphere, so no radius
                // may be zero. Fat is a distance outward, while thin is a fraction of the radii.
                Add(p, d / r, d * fat, -(d * r) * thin, b, region);
            }
        }
        const uint32_t stride = static_cast<uint32_t>(segments + 1);
        for (int i = 0; i < rings; ++i) {
            for (int k = 0; k < segments; ++k) {
                uint32_t a = base + static_cast<uint32_t>(i) * stride + static_cast<uint32_t>(k);
                uint32_t bb = a + stride;
                if (skip) {
                    // The middle of the diagonal decides for the whole quad, so an opening follows
                    // the grid in steps. The vertices stay in the mesh, which keeps the indices
                    // regular.
                    vec3 mid = (data.vertices[a].position + data.vertices[bb + 1].position) * 0.5f;
                    if (skip(mid)) continue;
                }
                data.indices.insert(data.indices.end(), {a, a + 1, bb, a + 1, bb + 1, bb});
            }
        }
    }
};

// Which region covers each body part in one outfit. The defaults give long sleeves and long
// trousers, so a style states only what differs.
struct Cut {
    int upperArm = kRegionTop, lowerArm = kRegionTop;   // sleeves
    float sleeve = 1;        // fraction of the upper arm covered when lowerArm is skin
    int upperLeg = kRegionBottom, lowerLeg = kRegionBottom;
    float shorts = 1;        // fraction of the upper leg covered when lowerLeg is skin
    int waist = kRegionTop;  // the band between chest and hips
    int lowerTorso = kRegionBottom;
    float skirtHem = -1;     // y of the hem (model units); < 0: no skirt
    float skirtFlare = 0.2f;
    int skirt = kRegionBottom;
    bool neckline = false;   // bare shoulders
};

Cut CutOf(OutfitStyle style) {
    Cut c;
    switch (style) {
        case OutfitStyle::Tracksuit: break;
        case OutfitStyle::Suit: break;
        case OutfitStyle::Casual: c.lowerArm = kRegionSkin; c.sleeve = 0.45f; break;
        case OutfitStyle::Sporty:
            c.upperArm = c.lowerArm = kRegionSkin; c.sleeve = 0;
            c.waist = kRegionSkin; c.lowerLeg = kRegionSkin; c.shorts = 0.35f;
            break;
        case OutfitStyle::Smart:
            c.lowerArm = kRegionSkin; c.sleeve = 0.8f;
            c.upperLeg = c.lowerLeg = kRegionSkin; c.shorts = 0;
            c.skirtHem = 0.52f; c.skirtFlare = 0.2f;
            break;
        case OutfitStyle::Party:
            c.upperArm = c.lowerArm = kRegionSkin; c.sleeve = 0;
            c.upperLeg = c.lowerLeg = kRegionSkin; c.shorts = 0;
            // A dress uses the top's region below the waist too, so bodice and skirt match.
            c.lowerTorso = kRegionTop; c.skirt = kRegionTop;
            c.skirtHem = 0.66f; c.skirtFlare = 0.23f; c.neckline = true;
            break;
        case OutfitStyle::Glamour:
            c.upperArm = c.lowerArm = kRegionSkin; c.sleeve = 0;
            c.upperLeg = c.lowerLeg = kRegionSkin; c.shorts = 0;
            c.lowerTorso = kRegionTop; c.skirt = kRegionTop;
            c.skirtHem = 0.10f; c.skirtFlare = 0.2f; c.neckline = true;
            break;
        case OutfitStyle::Gown:
            c.upperArm = c.lowerArm = kRegionSkin; c.sleeve = 0;
            c.upperLeg = c.lowerLeg = kRegionSkin; c.shorts = 0;
            c.lowerTorso = kRegionTop; c.skirt = kRegionTop;
            c.skirtHem = 0.02f; c.skirtFlare = 0.42f; c.neckline = true;
            break;
    }
    return c;
}

// A limb from joint a to its end, blending into the parent at the start and the child at the end.
void Limb(Builder& b, vec3 from, vec3 to, float r0, float r1, int joint, int parent, int child,
          float fat0, float fat1, float thin, int regionNear, int regionFar, float split, vec3 fatShift) {
    std::vector<Station> st;
    const int n = 7;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / n;
        Station s;
        s.centre = glm::mix(from, to, t);
        float r = glm::mix(r0, r1, t);
        s.radius = vec2(r, r);
        float f = glm::mix(fat0, fat1, t);
        s.fat = vec2(f, f);
        s.thin = thin;
        // The parent's share falls from a half at the start to none at a quarter of the length;
        // the child's rises likewise over the last quarter. The second ring, at 1/7, gets 0.21 of
        // the parent. Where upper and lower limb meet, both are split half and half between the
        // same joints, so their ends move together in a bend. A joint of -1 means no neighbour.
        float toParent = parent >= 0 ? 0.5f * (1 - std::clamp(t / 0.25f, 0.0f, 1.0f)) : 0;
        float toChild = child >= 0 ? 0.5f * std::clamp((t - 0.75f) / 0.25f, 0.0f, 1.0f) : 0;
        if (toParent > 0) s.bind = Bind(joint, parent, toParent);
        else if (toChild > 0) s.bind = Bind(joint, child, toChild);
        else s.bind = Bind(joint);
        // A ring has one region, so lengths snap to rings: a sleeve of 0.45 ends at the ring at
        // 3/7, or 0.43. A split of 1 uses the near region throughout.
        s.region = t <= split ? regionNear : regionFar;
        st.push_back(s);
    }
    size_t first = b.data.vertices.size();
    b.Tube(st, 12);
    // Applied after the tube is built, so that caps and poles shift too.
    for (size_t i = first; i < b.data.vertices.size(); ++i) b.data.vertices[i].fat += fatShift;
}

// Builds the figure in its rest pose, with y up, the face towards +z and left at -x. The torso's
// table heights fit the female figure; the male one stretches them by k, while hip, waist and
// chest widths are set per sex.
SkinnedMeshData BuildBody(bool male, OutfitStyle style) {
    const Skeleton& sk = HumanSkeleton(male);
    const Cut cut = CutOf(style);
    const float k = male ? 1.06f : 1.0f;
    Builder b;

    // Torso, bottom to shoulders; bound by height across hips, spine and chest.
    struct Row { float y, rx, rz, fx, ff; int region; };
    const float hipW = male ? 0.145f : 0.165f, waistW = male ? 0.135f : 0.115f, chestW = male ? 0.165f : 0.145f;
    const Row rows[] = {
        {0.84f, 0.12f, 0.09f, 0.05f, 0.02f, cut.lowerTorso},
        {0.89f, hipW, 0.115f, 0.075f, 0.05f, cut.lowerTorso},
        {0.98f, hipW * 0.9f, 0.105f, 0.085f, 0.09f, cut.lowerTorso},
        {1.07f, waistW, 0.09f, 0.095f, 0.13f, cut.waist},
        {1.17f, waistW * 1.1f, 0.095f, 0.07f, 0.08f, cut.waist == kRegionSkin ? kRegionSkin : kRegionTop},
        {1.27f, chestW, 0.10f, 0.045f, 0.04f, kRegionTop},
        {1.38f, chestW * 1.05f, 0.09f, 0.03f, 0.02f, kRegionTop},
        {1.44f, 0.10f, 0.065f, 0.02f, 0.0f, cut.neckline ? kRegionSkin : kRegionTop},
    };
    std::vector<Station> torso;
    for (const Row& r : rows) {
        Station s;
        // Compared below with the joints' rest heights, so table and skeleton must agree in scale.
        // A row halfway from hips to spine gets half of each. Above the chest the neck takes at
        // most 0.3, which the female top row reaches: (1.44 - 1.40) / 0.1 is 0.4, cut to 0.3.
        const float y = r.y * k;
        s.centre = vec3(0, y, 0);
        s.radius = vec2(r.rx, r.rz);
        s.fat = vec2(r.fx, r.fx * 0.8f);
        s.fatFront = r.ff;
        s.thin = 0.22f;
        // Bound by height between the hips, spine and chest joints.
        if (y <= sk.rest[kHips].y) s.bind = Bind(kHips);
        else if (y <= sk.rest[kSpine].y) s.bind = Bind(kHips, kSpine, (y - sk.rest[kHips].y) / (sk.rest[kSpine].y - sk.rest[kHips].y));
        else if (y <= sk.rest[kChest].y) s.bind = Bind(kSpine, kChest, (y - sk.rest[kSpine].y) / (sk.rest[kChest].y - sk.rest[kSpine].y));
        else s.bind = Bind(kChest, kNeck, std::clamp((y - 1.40f * k) / 0.1f, 0.0f, 0.3f));
        s.region = r.region;
        torso.push_back(s);
    }
    b.Tube(torso, 18);

    if (!male) {
        for (float side : {-1.0f, 1.0f}) {
            b.Ellipsoid(vec3(side * 0.062f, 1.29f, 0.065f), vec3(0.058f, 0.055f, 0.05f), Bind(kChest), kRegionTop, 0.03f, 0.3f, nullptr, 8, 12);
        }
    }
    // Neck and head.
    Limb(b, vec3(0, 1.40f * k, 0), vec3(0, 1.54f * k, 0), 0.045f, 0.042f, kNeck, kChest, kHead, 0.02f, 0.02f, 0.15f,
         kRegionSkin, kRegionSkin, 1, vec3(0));
    const vec3 headRadius = male ? vec3(0.098f, 0.118f, 0.108f) : vec3(0.1f, 0.12f, 0.108f);
    // Placed one vertical radius below the headTop point, so the crown meets it for either head
    // size. The skeleton must have this point and both hand points, as the lookups are
    // dereferenced directly.
    const vec3 head = sk.RestPoint(*sk.FindPoint("headTop")) - vec3(0, headRadius.y, 0);
    b.Ellipsoid(head, headRadius, Bind(kHead), kRegionSkin, 0.012f, 0.05f);
    for (float side : {-1.0f, 1.0f}) {
        b.Ellipsoid(head + vec3(side * 0.037f, 0.005f, 0.095f), vec3(0.016f, 0.02f, 0.012f), Bind(kHead), kRegionDark, 0, 0, nullptr, 6, 8);
    }
    b.Ellipsoid(head + vec3(0, -0.055f, 0.093f), vec3(0.025f, 0.009f, 0.01f), Bind(kHead), kRegionLips, 0, 0, nullptr, 6, 8);

    // Arms and legs, left (-x) and right.
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const int ua = side == 0 ? kUpperArmL : kUpperArmR, la = side == 0 ? kLowerArmL : kLowerArmR;
        const int ul = side == 0 ? kUpperLegL : kUpperLegR, ll = side == 0 ? kLowerLegL : kLowerLegR;
        const vec3 armOut(sx * 0.06f, 0, 0);  // a fuller body pushes the arms out
        const float ar = male ? 1.15f : 1.0f;
        // With a bare forearm, the sleeve fraction sets where skin begins on the upper arm;
        // otherwise the whole upper arm keeps one region. The thigh uses the shorts fraction in
        // the same way.
        Limb(b, sk.rest[ua] + vec3(0, 0.02f, 0), sk.rest[la], 0.05f * ar, 0.04f * ar, ua, kChest, la, 0.035f, 0.025f, 0.3f,
             cut.upperArm, cut.lowerArm == kRegionSkin ? kRegionSkin : cut.upperArm, cut.lowerArm == kRegionSkin ? cut.sleeve : 1, armOut);
        const vec3 hand = sk.RestPoint(*sk.FindPoint(side == 0 ? "hand.L" : "hand.R"));
        // The hand reaches 0.05 up from its centre, so it overlaps the end of the arm and hides
        // the join.
        const vec3 wrist = hand + vec3(0, 0.045f, 0);
        Limb(b, sk.rest[la], wrist, 0.04f * ar, 0.03f * ar, la, ua, -1, 0.02f, 0.012f, 0.25f, cut.lowerArm, cut.lowerArm, 1, armOut);
        // The hand has no joint of its own here and follows the lower arm, as the shoe follows the
        // lower leg.
        b.Ellipsoid(hand, vec3(0.03f, 0.05f, 0.022f), Bind(la), kRegionSkin, 0.008f, 0.1f, nullptr, 6, 10);

        const vec3 ankle(sx * 0.09f, 0.07f * k, 0);
        const vec3 legOut(sx * 0.03f, 0, 0);
        Limb(b, sk.rest[ul] + vec3(0, 0.02f, 0), sk.rest[ll], 0.085f, 0.055f, ul, kHips, ll, 0.06f, 0.03f, 0.3f,
             cut.upperLeg, cut.lowerLeg == kRegionSkin ? kRegionSkin : cut.upperLeg, cut.lowerLeg == kRegionSkin ? cut.shorts : 1, legOut);
        Limb(b, sk.rest[ll], ankle, 0.055f, 0.036f, ll, ul, -1, 0.03f, 0.015f, 0.25f, cut.lowerLeg, cut.lowerLeg, 1, legOut * 0.6f);
        b.Ellipsoid(vec3(sx * 0.09f, 0.04f, 0.045f), vec3(0.045f, 0.042f, 0.105f), Bind(ll), kRegionShoes, 0.006f, 0, nullptr, 6, 10);
    }

    // A skirt or a dress: a cone from the waist to the hem, following the legs a little.
    if (cut.skirtHem >= 0) {
        std::vector<Station> st;
        const float top = 1.0f * k, hem = cut.skirtHem;
        const int n = 6;
        for (int i = 0; i <= n; ++i) {
            float t = static_cast<float>(i) / n;
            Station s;
            s.centre = vec3(0, glm::mix(top, hem, t), 0.0f);
            // The flare widens faster further down: for the female smart outfit the radius goes
            // from 0.157 through 0.236 halfway to 0.365 at the last station.
            float r = glm::mix(hipW * 0.95f, hipW + cut.skirtFlare * (0.5f + 0.5f * t), t);
            s.radius = vec2(r, r * 0.85f);
            s.fat = vec2(0.08f + 0.03f * t);
            s.fatFront = 0.05f * (1 - t);
            s.thin = 0.12f * (1 - t);
            s.bind = Bind(kHips);
            s.region = cut.skirt;
            st.push_back(s);
        }
        size_t first = b.data.vertices.size();
        b.Tube(st, 20);
        // Lower rings lean with the leg on their side.
        for (size_t i = first; i < b.data.vertices.size(); ++i) {
            SkinVertex& v = b.data.vertices[i];
            // The clamp covers the cap vertices beyond both ends, and the 0.01 floor prevents a
            // division by zero.
            float t = std::clamp((top - v.position.y) / std::max(top - hem, 0.01f), 0.0f, 1.0f);
            float side = std::clamp(v.position.x / 0.15f, -1.0f, 1.0f);
            // The leg's pull grows downward and sideways, up to 0.45; halfway down at x = 0.075 it
            // is 0.11. It is 0 on the middle line, so the change from left to right leg leaves no
            // tear there.
            float w = 0.45f * t * std::abs(side);
            int leg = side < 0 ? kUpperLegL : kUpperLegR;
            v.joints = vec4(kHips, leg, 0, 0);
            v.weights = vec4(1 - w, w, 0, 0);
        }
    }
    // A belt, or the sparkle band, at the waist of every outfit but the sporty one.
    if (style != OutfitStyle::Sporty && !male) {
        // Drawn for the female figure only, where k is 1, so the heights need no scaling.
        Station a, c;
        a.centre = vec3(0, 1.035f, 0); c.centre = vec3(0, 1.06f, 0);
        a.radius = c.radius = vec2(waistW * 1.09f, 0.098f);
        // Fat, belly and thin stay close to the waist row's 0.095, 0.13 and 0.22, so the band
        // follows the body as its build changes.
        a.fat = c.fat = vec2(0.1f, 0.08f);
        a.fatFront = c.fatFront = 0.13f;
        a.thin = c.thin = 0.22f;
        a.bind = c.bind = Bind(kHips, kSpine, 0.8f);
        a.region = c.region = kRegionAccent;
        b.Tube({a, c}, 18);
    }
    return b.data;
}

// Hair, in the head joint's space (the head's top is about 0.2 up).
SkinnedMeshData BuildHair(const std::string& model) {
    Builder b;
    const vec3 c(0, 0.08f, -0.008f);
    // The models share one cap, and a name that matches no branch below gets just that. The short
    // cut's opening reaches up to 0.135 instead of 0.12, baring more forehead.
    const bool shortCut = model == Models::kHairShort;
    // A cap over the head with an opening for the face.
    auto face = [shortCut](vec3 p) { return p.z > 0.02f && p.y < (shortCut ? 0.135f : 0.12f); };
    b.Ellipsoid(c, vec3(0.109f, 0.127f, 0.117f), Bind(kHead), kRegionHair, 0, 0, face, 12, 20);
    if (model == Models::kHairLong) {
        b.Ellipsoid(vec3(0, -0.07f, -0.07f), vec3(0.112f, 0.19f, 0.055f), Bind(kHead), kRegionHair);
    } else if (model == Models::kHairPonytail) {
        b.Ellipsoid(vec3(0, 0.1f, -0.13f), vec3(0.04f, 0.04f, 0.04f), Bind(kHead), kRegionAccent, 0, 0, nullptr, 6, 10);
        b.Ellipsoid(vec3(0, -0.03f, -0.15f), vec3(0.045f, 0.13f, 0.045f), Bind(kHead), kRegionHair);
    } else if (model == Models::kHairBun) {
        b.Ellipsoid(vec3(0, 0.2f, -0.06f), vec3(0.065f, 0.06f, 0.065f), Bind(kHead), kRegionHair);
    }
    // Marks the coordinates as relative to the head joint; the other builders do not set this.
    b.data.headLocal = true;
    return b.data;
}

// A curtain 2 wide and 2.4 high, hanging from y = 2.4; blend shape 0 gathers it to the sides.
SkinnedMeshData BuildCurtain() {
    Builder b;
    const int nx = 24, ny = 8;
    // Each half is its own grid of 25 by 9 vertices, so the two can part at the middle.
    for (int half = 0; half < 2; ++half) {
        const uint32_t base = static_cast<uint32_t>(b.data.vertices.size());
        for (int j = 0; j <= ny; ++j) {
            for (int i = 0; i <= nx; ++i) {
                float t = static_cast<float>(i) / nx;  // 0 at the middle, 1 at the side
                float side = half == 0 ? -1.0f : 1.0f;
                float x = side * t;
                float y = 2.4f * static_cast<float>(j) / ny;
                // Four full waves per half, six columns each, starting and ending at zero so that
                // the closed halves meet flat.
                float fold = 0.04f * std::sin(t * kPi * 8);
                vec3 p(x, y, fold);
                // Opened: the cloth bunches towards its side, more so at the bottom.
                float gather = (1 - t) * (0.92f - 0.1f * static_cast<float>(j) / ny);
                // The fat offset serves as the opening shape here. The inner edge moves 0.92
                // outward at the bottom and 0.82 at the top, the outer edge stays put, and the
                // folds become 2.5 times as deep.
                vec3 fat(side * gather, 0, fold * 1.5f);
                b.Add(p, vec3(0, 0, -1), fat, vec3(0), Bind(kHips), kRegionTop);
            }
        }
        const uint32_t stride = nx + 1;
        for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
                uint32_t a = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
                b.data.indices.insert(b.data.indices.end(), {a, a + 1, a + stride, a + 1, a + stride + 1, a + stride});
            }
        }
    }
    return b.data;
}

}  // namespace

// Picks the builder by name. Whatever is neither the curtain nor starts with Hair becomes a body,
// even an unknown name, and only a body uses the style.
SkinnedMeshData BuildCharacterMesh(const std::string& model, OutfitStyle style) {
    if (model == Models::kCurtain) return BuildCurtain();
    if (model.rfind("Hair", 0) == 0) return BuildHair(model);
    return BuildBody(IsMaleModel(model), style);
}

}  // namespace rw
