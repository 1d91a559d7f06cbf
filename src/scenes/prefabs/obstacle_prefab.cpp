/*
 * Builds the obstacles of a run: the glass floor, the heavy walls, the hole to jump and the bar to
 * hang from. Each builder makes a root under the given parent, lays its parts out along the root's
 * z, and hands the track component its settings and pointers to those parts. Except for the wall
 * group, the returned component sits on a child and not on the root, so moving its own object
 * would not move the whole obstacle. Break effects are prepared here but left for later: recipes
 * for the glass, inactive children for the walls.
 */
#include "scenes/prefabs/obstacle_prefab.h"

#include <algorithm>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/breakable_pieces.h"
#include "platform/render/crack_decal.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "scenes/mesh_parts.h"
#include "scenes/prefabs/road_prefab.h"
#include "track/glass_platform.h"
#include "track/heavy_wall.h"
#include "track/hole_object.h"
#include "track/horizontal_bar.h"

namespace {

using parts::Part;
using rw::PrimitiveMesh;

const rw::vec4 kGlass = rw::ColorFromHex(0x9FE9FF, 0.55f);
const rw::vec4 kGlassEdge = rw::ColorFromHex(0xE8FBFF, 0.9f);
const rw::vec4 kBrick = rw::ColorFromHex(0xB5432F);
const rw::vec4 kMortar = rw::ColorFromHex(0x8A2E20);
const rw::vec4 kChrome = rw::ColorFromHex(0xDCE6EE);
const rw::vec4 kChromeDark = rw::ColorFromHex(0x9AA8B4);

// A negative result means the project has no layer of that name; the fixed number then keeps the
// collider on a usable layer.
int Layer(const char* name, int fallback) {
    const int layer = rw::LayerMask::NameToLayer(name);
    return layer >= 0 ? layer : fallback;
}

// Returns the box because an object may carry more than one, as the heavy wall does, and the
// caller then has to tell them apart.
rw::BoxCollider& TriggerBox(rw::SceneObject& o, rw::vec3 size, rw::vec3 centre) {
    auto& box = o.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(size);
    box.SetCenter(centre);
    return box;
}

// The marker's box stands on the road, 4 high, and reaches half a unit before and after z.
template <class T>
T& Marker(const char* name, rw::Transform& parent, float z, float width) {
    rw::SceneObject& o = rw::SceneObject::Create(name, &parent);
    o.transform().SetLocalPosition({0, 0, z});
    TriggerBox(o, {width, 4, 1}, {0, 2, 0});
    return o.AddComponent<T>();
}

// White and red stripes across the road at a gap's edge: the drop reads from afar.
void EdgeStripes(rw::Transform& parent, float z, float width) {
    // Rounds down and stretches the stripes to fill the width: 5 wide gives 6 stripes of about
    // 0.83, starting with red on the -x side.
    const int stripes = std::max(2, static_cast<int>(width / 0.8f));
    const float size = width / stripes;
    for (int i = 0; i < stripes; ++i) {
        Part(parent, "EdgeStripe", PrimitiveMesh::Box, {-width * 0.5f + size * (i + 0.5f), 0.01f, z},
             {size, 0.02f, 0.5f}, rw::ColorFromHex(i % 2 ? 0xFFFFFF : 0xFF5A5A));
    }
}

}  // namespace

GlassPlatfom& MakeGlassPlatform(const GlassSettings& settings, float width, float length, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("GlassPlatform", parent);
    rw::SceneObject& body = rw::SceneObject::Create("Glass", &root.transform());
    // The root is the near edge of the glass and this child its middle, so the parts below run
    // from -length / 2 to length / 2 in z.
    body.transform().SetLocalPosition({0, 0, length * 0.5f});
    TriggerBox(body, {width, 3, length}, {0, 1.5f, 0});

    // The solid floor is an object of its own so that it can be on the road layer while the
    // trigger above it stays off it.
    rw::SceneObject& floor = rw::SceneObject::Create("GlassFloor", &body.transform());
    floor.SetLayer(Layer("Road", 8));
    auto& solid = floor.AddComponent<rw::BoxCollider>();
    solid.SetSize({width, kRoadThickness * 0.3f, length});
    // Lowered by half its own thickness, which puts the top of the collider at height 0, level
    // with the top of the pane.
    solid.SetCenter({0, -kRoadThickness * 0.15f, 0});
    rw::MeshRenderer& pane =
        Part(body.transform(), "Pane", PrimitiveMesh::Box, {0, -0.1f, 0}, {width - 0.5f, 0.2f, length}, kGlass);
    pane.material.transparent = true;
    // A frame of brighter glass along the edges, and thin seams across: it reads as panes.
    for (float side : {-1.0f, 1.0f}) {
        Part(pane.transform(), "Frame", PrimitiveMesh::Box, {side * (width * 0.5f - 0.12f), 0.05f, 0},
             {0.25f, 0.3f, length}, kGlassEdge)
            .material.transparent = true;
    }
    // For a length of 20 the seams fall at -7, -4, -1, 2, 5 and 8; the limit keeps one from
    // landing within a unit of the far edge.
    for (float z = -length * 0.5f + 3; z < length * 0.5f - 1; z += 3) {
        Part(body.transform(), "Seam", PrimitiveMesh::Box, {0, 0.005f, z}, {width - 0.6f, 0.01f, 0.08f},
             rw::ColorFromHex(0xFFFFFF, 0.7f))
            .material.transparent = true;
    }
    // Slanted glints on each pane: it shines like glass rather than lying flat like water.
    for (float z = -length * 0.5f + 1.5f; z < length * 0.5f - 1; z += 3) {
        for (float x : {-width * 0.22f, width * 0.18f}) {
            rw::MeshRenderer& glint = Part(body.transform(), "Glint", PrimitiveMesh::Box, {x, 0.006f, z},
                                           {0.18f, 0.01f, 1.6f}, rw::ColorFromHex(0xFFFFFF, 0.45f));
            glint.material.transparent = true;
            glint.material.unlit = true;
            glint.transform().SetLocalEulerAngles({0, 35, 0});
        }
    }

    auto& glass = body.AddComponent<GlassPlatfom>();
    glass.weightToStartBreaking = settings.weightToStartBreaking;
    glass.weightToFall = settings.weightToFall;
    glass.spawnBreakingFxInterval = settings.spawnBreakingFxInterval;
    glass.glassCollision = &solid;
    glass.glassRenderer = &pane;
    // Three crack variants that differ only in their seed. The seed is captured by value, since
    // the recipe can run long after this loop has ended.
    for (uint32_t seed : {3u, 11u, 27u}) {
        glass.breakingGlassEffect.emplace_back("GlassCrack", [seed](rw::Transform* p) -> rw::SceneObject& {
            return rw::MakeCrackDecal({.rays = 8, .radius = 1.6f, .width = 0.08f,
                                       .color = rw::ColorFromHex(0xFFFFFF), .seed = seed},
                                      p);
        });
    }
    // Width and length are captured by value for the same reason. The shards take the pane's
    // footprint and colour, so they can stand in for it when it breaks.
    glass.brokenGlassEffect = rw::Prefab("GlassShards", [width, length](rw::Transform* p) -> rw::SceneObject& {
        rw::BreakablePieces& shards = rw::BreakablePieces::Build(
            {.size = {width - 0.5f, 0.15f, length}, .cuts = {5, 1, 8}, .color = kGlass, .transparent = true, .gap = 0.08f,
             .seed = 7},
            p);
        shards.breakOnStart = true;
        shards.burstSpeed = 2.5f;
        shards.upSpeed = 3;
        shards.fadeDelay = 1.5f;
        return shards.sceneObject();
    });
    // Marks the far edge of the glass. It hangs from the root, so its z is the full length and not
    // half of it.
    rw::SceneObject& end = rw::SceneObject::Create("GlassEnd", &root.transform());
    end.transform().SetLocalPosition({0, 0, length});
    end.AddComponent<GlassEnd>();
    return glass;
}

WallGroup& MakeWallGroup(const WallSettings& settings, float width, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("WallGroup", parent);
    auto& group = root.AddComponent<WallGroup>();
    // Counts an empty list as one wall, which avoids a division by zero below; the group then
    // comes back with no walls in it.
    const size_t count = std::max<size_t>(1, settings.walls.size());
    // Walls share the width with a small gap, but none is wider than a third of the road. On a
    // width of 8, one wall is about 2.52 wide, not 7.85, and four are 1.85 each.
    const float wallWidth = std::min(width / static_cast<float>(count) - 0.15f, width / 3 - 0.15f);
    const float height = 2.6f, depth = 0.7f;
    for (const WallSettings::Wall& w : settings.walls) {
        rw::SceneObject& o = rw::SceneObject::Create("HeavyWall", &root.transform());
        o.transform().SetLocalPosition({w.x, 0, 0});
        // The trigger spans z -1.15 to 0.35 while the solid box starts at -0.35, so she enters it
        // 0.8 before she meets the wall. It is also 0.15 narrower on each side, which keeps
        // neighbouring walls' triggers apart.
        rw::BoxCollider& trigger = TriggerBox(o, {wallWidth - 0.3f, 3, depth + 0.8f}, {0, 1.5f, -0.4f});
        auto& solid = o.AddComponent<rw::BoxCollider>();
        solid.SetSize({wallWidth, height, depth});
        solid.SetCenter({0, height * 0.5f, 0});
        o.SetLayer(Layer("Obstacle", 11));

        // Bricks, mortar and number hang from this one object, so they can be hidden together; the
        // burst is its sibling and is not hidden with them.
        rw::SceneObject& graphics = rw::SceneObject::Create("WallGraphics", &o.transform());
        Part(graphics.transform(), "Bricks", PrimitiveMesh::Box, {0, height * 0.5f, 0}, {wallWidth, height, depth},
             kBrick);
        // Mortar lines on the face, every other row offset: a brick wall at a glance.
        const float face = -depth * 0.5f - 0.01f;
        // Five lines part the face into six rows.
        for (int row = 1; row < 6; ++row) {
            Part(graphics.transform(), "Mortar", PrimitiveMesh::Box, {0, row * height / 6, face},
                 {wallWidth, 0.05f, 0.02f}, kMortar);
        }
        for (int row = 0; row < 6; ++row) {
            // Bricks are 0.7 long and odd rows start half a brick earlier. The loop ends 0.1 short
            // of the edge so that no sliver of a brick is left there.
            for (float x = -wallWidth * 0.5f + (row % 2 ? 0.35f : 0.7f); x < wallWidth * 0.5f - 0.1f; x += 0.7f) {
                Part(graphics.transform(), "Mortar", PrimitiveMesh::Box, {x, (row + 0.5f) * height / 6, face},
                     {0.05f, height / 6, 0.02f}, kMortar);
            }
        }
        rw::SceneObject& label = rw::SceneObject::Create("HeavyText", &graphics.transform());
        // Slightly in front of the mortar, which would otherwise cut through the number.
        label.transform().SetLocalPosition({0, height * 0.5f, face - 0.03f});
        auto& sprite = label.AddComponent<rw::SpriteRenderer>();
        sprite.billboard = false;
        sprite.preserveAspect = true;
        sprite.size = {wallWidth * 0.85f, height * 0.75f};
        auto& text = label.AddComponent<rw::WorldText>();
        // The text draws into the sprite beside it. Only its style is set here, and the wall gets
        // the text object as heavyText.
        text.target = &sprite;
        text.styleName = "wallNumber";
        text.style.fontSize = 160;
        text.style.fillTop = text.style.fillBottom = rw::vec4(1);
        text.style.outlineColor = rw::ColorFromHex(0x5A1A10);
        text.style.outlineWidth = 10;

        // The seed comes from the weight, so walls of different weights break into different
        // patterns and equal ones alike: a weight of 20 gives seed 25.
        rw::BreakablePieces& burst = rw::BreakablePieces::Build(
            {.size = {wallWidth, height, depth}, .cuts = {4, 6, 1}, .color = kBrick, .gap = 0.06f,
             .seed = static_cast<uint32_t>(w.weight + 5)},
            &o.transform());
        // The pieces are built around their own centre, so they are raised by half the height to
        // cover the bricks.
        burst.transform().SetLocalPosition({0, height * 0.5f, 0});
        burst.breakOnStart = true;
        burst.burstSpeed = 5;
        // Set to break on start but switched off, so the burst waits until its object is
        // activated.
        burst.sceneObject().SetActive(false);

        auto& wall = o.AddComponent<HeavyWall>();
        wall.decreasedWeight = settings.decreasedWeight;
        wall.timeBetweenDecrease = settings.timeBetweenDecrease;
        wall.weight = w.weight;
        wall.heavyText = &text;
        wall.wallGraphics = &graphics;
        wall.breakingEffect = &burst.sceneObject();
        // The wall object carries two boxes, so the component is told which one blocks and which
        // one only senses her.
        wall.boxCollider = &solid;
        wall.pushTrigger = &trigger;
        group.walls.push_back({&wall, w.weight});
    }
    return group;
}

HoleObject& MakeHole(const HoleSettings& settings, float width, float gapStart, float gapEnd, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("Hole", parent);
    rw::SceneObject& edge = rw::SceneObject::Create("HoleEdge", &root.transform());
    // The trigger is 1 deep and ends 0.3 before the drop. With a gap from 4 to 10 it covers 2.7 to
    // 3.7, the jump starts at 4 and its stop point is at 13, three units past the far edge.
    edge.transform().SetLocalPosition({0, 0, gapStart - 0.8f});
    TriggerBox(edge, {width, 3, 1}, {0, 1.5f, 0});
    rw::SceneObject& start = rw::SceneObject::Create("StartJumpPosition", &root.transform());
    start.transform().SetLocalPosition({0, 0, gapStart});
    rw::SceneObject& stop = rw::SceneObject::Create("StopJumpPosition", &root.transform());
    stop.transform().SetLocalPosition({0, 0, gapEnd + 3});
    // Stripes are 0.5 deep, so this offset leaves them on the road, 0.1 clear of the gap on either
    // side.
    EdgeStripes(root.transform(), gapStart - 0.35f, width);
    EdgeStripes(root.transform(), gapEnd + 0.35f, width);
    auto& hole = edge.AddComponent<HoleObject>();
    hole.startJumpPosition = &start;
    hole.stopJumpPosition = &stop;
    hole.jumpForce = settings.jumpForce;
    hole.jumpDuration = settings.jumpDuration;
    hole.maxWeightToPass = settings.maxWeightToPass;
    return hole;
}

HorizontalBarController& MakeHorizontalBar(const BarSettings& settings, float width, float barStart, float barEnd,
                                           rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("HorizontalBar", parent);
    // Two chrome rails at her hands' height, one each side of her: she hangs between them, and
    // the camera behind her sees her, not the bar.
    const float height = 1.45f, rail = 0.95f, length = barEnd - barStart;

    rw::SceneObject& barObject = rw::SceneObject::Create("Bar", &root.transform());
    // The bar's origin is the middle of its length, and the fragments are placed around it.
    barObject.transform().SetLocalPosition({0, height, barStart + length * 0.5f});
    barObject.SetLayer(Layer("Obstacle", 11));
    auto& barCollider = barObject.AddComponent<rw::BoxCollider>();
    // One collider covers both rails and the space between them, 2.1 wide.
    barCollider.SetSize({2 * rail + 0.2f, 0.2f, length});
    auto& bar = barObject.AddComponent<HorizontalBarController>();
    bar.collider = &barCollider;
    // At least one fragment, so the division below always has a valid count.
    const int count = std::max(1, settings.fragments);
    const float piece = length / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        rw::SceneObject& frag = rw::SceneObject::Create("BarFragment", &barObject.transform());
        // For a bar 12 long in 4 fragments the centres are -4.5, -1.5, 1.5 and 4.5. The list is
        // therefore filled from the near end to the far end.
        frag.transform().SetLocalPosition({0, 0, -length * 0.5f + piece * (i + 0.5f)});
        auto& hide = frag.AddComponent<HorizontalBarFragHide>();
        for (float side : {-1.0f, 1.0f}) {
            // Cylinders stand along y; turned, they lie along the bar. A hair short, so the joins show.
            rw::MeshRenderer& mesh =
                Part(frag.transform(), "Rail", PrimitiveMesh::Cylinder, {side * rail, 0, 0},
                     {0.13f, piece * 0.5f - 0.03f, 0.13f}, i % 2 ? kChrome : glm::mix(kChrome, kChromeDark, 0.3f));
            mesh.transform().SetLocalEulerAngles({90, 0, 0});
            hide.meshes.emplace_back(&mesh);
        }
        // Kinematic, so gravity leaves the rails hanging until something changes the body.
        auto& body = frag.AddComponent<rw::Rigidbody>();
        body.isKinematic = true;
        hide.body = &body;
        bar.frags.emplace_back(&hide);
    }
    // A chrome frame at each end: a post under each rail and a beam across.
    for (float z : {barStart, barEnd}) {
        // The posts' y scale is half their height, as with any cylinder here, so they reach from
        // the road to the rails.
        for (float side : {-1.0f, 1.0f}) {
            Part(root.transform(), "Post", PrimitiveMesh::Cylinder, {side * rail, height * 0.5f, z},
                 {0.16f, height * 0.5f, 0.16f}, kChromeDark);
        }
        Part(root.transform(), "Beam", PrimitiveMesh::Box, {0, height, z}, {2 * rail + 0.2f, 0.14f, 0.14f}, kChrome);
    }
    EdgeStripes(root.transform(), barStart - 0.35f, width);
    EdgeStripes(root.transform(), barEnd + 0.35f, width);

    // The entry trigger is at the root's origin, on a different object from the controller, so it
    // is given a pointer to it.
    auto& entry = Marker<EnterHorizontalBarCollider>("EnterHorizontalBar", root.transform(), 0, width);
    entry.controller = &bar;
    // With a bar from 5 to 17 this trigger covers 3 to 4, so it is met before the gap, and the end
    // trigger covers 17.5 to 18.5, just past the bar.
    Marker<HorizontalBarStartCollider>("HorizontalBarStart", root.transform(), barStart - 1.5f, width);
    Marker<HorizontalBarEndCollider>("HorizontalBarEnd", root.transform(), barEnd + 1.0f, width);
    return bar;
}
