/*
 * Models the pieces of the level's end from primitives and text pictures: score platforms, a
 * height board, a prize, a curtain, blinking signs, a stage and a plaza. Each maker creates one
 * root under the given parent and returns either that root or the component that runs the piece.
 * Lettering goes by name: Label stores a picture in the shared text sprites and Sign shows it
 * through the same key. The curtain depends on names too, since its clips move the drapes called
 * "Left" and "Right". Several parts are offset by a few hundredths so that neighbouring faces
 * don't share a plane and flicker.
 */
#include "scenes/prefabs/end_area_prefab.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_sprite.h"
#include "scenes/mesh_parts.h"
#include "stories/fat_thin_blink.h"

namespace {

using parts::Part;
using rw::PrimitiveMesh;

using rw::vec3;
using rw::vec4;

const vec4 kLilac = rw::ColorFromHex(0xC9B3F2);
const vec4 kPink = rw::ColorFromHex(0xF6B8D9);
const vec4 kWhite = rw::ColorFromHex(0xFFFFFF);
const vec4 kGold = rw::ColorFromHex(0xFFC93C);
const vec4 kDeepPink = rw::ColorFromHex(0xFF4F9A);

// Bold white text with a pink outline, as a world sprite's picture.
void Label(const std::string& sprite, const std::string& text, vec4 fill, vec4 outline) {
    // The first picture stored under a name stays; a later call with other text or colours changes
    // nothing. A new wording or style therefore needs a new name.
    if (rw::TextSprites::Shared().Find(sprite)) return;
    rw::TextStyle style;
    style.fontSize = 110;
    style.fillTop = fill;
    style.fillBottom = fill;
    style.outlineColor = outline;
    style.outlineWidth = 10;
    rw::TextSprites::Shared().Set(sprite, text, style);
}

rw::SpriteRenderer& Sign(rw::Transform& parent, const char* name, const std::string& sprite, vec3 at, rw::vec2 size) {
    rw::SceneObject& o = rw::SceneObject::Create(name, &parent);
    o.transform().SetLocalPosition(at);
    auto& s = o.AddComponent<rw::SpriteRenderer>();
    s.sprite = sprite;
    s.size = size;
    s.preserveAspect = true;
    // Keeps the direction of its parent instead of turning to the camera, so the lettering stays
    // flat against its board.
    s.billboard = false;
    return s;
}

const rw::AnimationLibrary& CurtainClips() {
    // Built once and never changed: the drape of her side is drawn up and out to its side and stays
    // above the frame, open before she and the camera behind her reach it. Lifted, it leaves the
    // whole half clear, so neither her walk nor the camera trailing it comes near cloth (a drape
    // slid aside stood in the camera's way as the walk turned out to her side).
    static const rw::AnimationLibrary* library = [] {
        // Never deleted, because animators hold its address for as long as they live.
        auto* l = new rw::AnimationLibrary();
        constexpr float kOpenSeconds = 0.5f;
        // The one word serves twice: as the name of the drape to move and as the end of the clip's
        // name, which CurtainController spells out in full.
        for (const char* open : {"Left", "Right"}) {
            rw::AnimationClip clip;
            clip.name = std::string("Curtain") + open;
            clip.length = kOpenSeconds;
            const float side = std::string(open) == "Left" ? -1.0f : 1.0f;
            // Matches the place MakeCurtain gives the drape; a change to one without the other
            // would make the cloth jump as the clip starts.
            clip.AddObjectPosition(open, 0, vec3(side * 0.25f, 0, 0));
            // These are fractions of the curtain's size, as its root is scaled. At width 8 and
            // height 5 the drape goes from 2 to 4.8 sideways and 5.5 up, which takes its lower
            // edge past the top bar.
            clip.AddObjectPosition(open, kOpenSeconds, vec3(side * 0.6f, 1.1f, 0));
            l->Add(std::move(clip));
        }
        return l;
    }();
    return *library;
}

std::shared_ptr<const rw::AnimatorController> CurtainController() {
    // A "Curtain" controller in the shared library takes precedence over the one built below.
    if (auto shared = rw::AnimatorControllerLibrary::Shared().Find("Curtain")) return shared;
    static const std::shared_ptr<const rw::AnimatorController> controller = [] {
        auto c = std::make_shared<rw::AnimatorController>();
        c->name = "Curtain";
        c->defaultState = "Closed";
        // Has no clip to take a duration from, so it states one. No transitions join the three
        // states, so no trigger leads from one to another.
        c->AddState({.name = "Closed", .length = 1});
        c->AddState({.name = "Left", .clip = "CurtainLeft"});
        c->AddState({.name = "Right", .clip = "CurtainRight"});
        return c;
    }();
    return controller;
}

}  // namespace

// Gets the controller built ahead of the first curtain, unless the shared library already has one.
// The clips are still made later, with the first MakeCurtain.
void RegisterCurtainAnimation() { (void)CurtainController(); }

rw::SceneObject& MakeRankPlatform(int score, vec3 size, float height, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("RankPlatform", parent);
    // Height is where she stands, while a box is placed by its centre. For height 3 and a slab 0.6
    // thick the centre is 2.7, which brings the upper face to exactly 3.
    const float top = height - size.y * 0.5f;
    // Lilac and pink in turn like the road, a white rim, a pink front with the score on it.
    Part(root.transform(), "Slab", PrimitiveMesh::Box, {0, top, 0}, size, score % 2 == 0 ? kLilac : kPink);
    // A white edge round the slab, just below its top.
    Part(root.transform(), "Rim", PrimitiveMesh::Box, {0, top - 0.08f, 0},
         {size.x + 0.3f, size.y * 0.7f, size.z + 0.3f}, kWhite);
    // With the same figures this runs from 2.22 to 2.46, so it starts inside the slab and shows
    // 0.18 below it.
    Part(root.transform(), "Underside", PrimitiveMesh::Box, {0, top - size.y * 0.6f, 0},
         {size.x * 0.8f, size.y * 0.4f, size.z * 0.8f}, rw::ColorFromHex(0xB79BE8));
    // The score is part of the key, so platforms with equal scores share one picture and different
    // scores never do.
    const std::string sprite = "rankScore" + std::to_string(score);
    Label(sprite, "x" + std::to_string(score), kWhite, kDeepPink);
    // The rim stands out 0.15 from the slab's front, so 0.25 keeps the score 0.1 clear of it.
    rw::SpriteRenderer& label = Sign(root.transform(), "Score", sprite, {0, top - size.y, -size.z * 0.5f - 0.25f},
                                     {size.x * 0.6f, size.y * 2.4f});
    (void)label;
    return root;
}

// The root lies at the top edge and the panel hangs down from it, so setting the root's height
// sets the mark directly.
rw::SceneObject& MakeRankBoard(vec3 size, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("RankBoard", parent);
    // A tall pink panel whose white top edge marks the height she reached.
    Part(root.transform(), "Panel", PrimitiveMesh::Box, {0, -size.y * 0.5f, 0}, size, kPink);
    Part(root.transform(), "Edge", PrimitiveMesh::Box, {0, -0.15f, 0}, {size.x + 0.1f, 0.3f, size.z + 0.2f}, kWhite);
    return root;
}

rw::SceneObject& MakeWinPrize(rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("WinPrize", parent);
    Part(root.transform(), "Pedestal", PrimitiveMesh::Box, {0, 0.4f, 0}, {1.6f, 0.8f, 1.6f}, kWhite);
    Part(root.transform(), "Crown", PrimitiveMesh::Sphere, {0, 1.3f, 0}, {1.3f, 0.9f, 1.3f}, kGold);
    for (int i = 0; i < 5; ++i) {
        // Five points a fifth of a turn apart, 72 degrees, on a circle of radius 0.6.
        const float a = 6.2831853f * static_cast<float>(i) / 5;
        Part(root.transform(), "Point", PrimitiveMesh::Sphere, {0.6f * std::cos(a), 2.0f, 0.6f * std::sin(a)},
             vec3(0.34f), kGold);
    }
    // On the -z side, the same side the platforms show their scores on.
    Part(root.transform(), "Jewel", PrimitiveMesh::Sphere, {0, 1.3f, -0.72f}, vec3(0.36f), kDeepPink);
    return root;
}

rw::Animator& MakeCurtain(float width, float height, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("Curtain", parent);
    // Everything below is modelled one unit wide and high and stretched here; depth isn't scaled.
    // At width 8 a post of 0.04 becomes 0.32 wide and stands 4 from the middle.
    root.transform().SetLocalScale(vec3(width, height, 1));
    // The frame: two posts and a bar, in white; the drapes in deep pink with pleats.
    Part(root.transform(), "PostL", PrimitiveMesh::Box, {-0.5f, 0.5f, 0}, {0.04f, 1, 0.5f}, kWhite);
    Part(root.transform(), "PostR", PrimitiveMesh::Box, {0.5f, 0.5f, 0}, {0.04f, 1, 0.5f}, kWhite);
    Part(root.transform(), "Bar", PrimitiveMesh::Box, {0, 1.02f, 0}, {1.08f, 0.06f, 0.6f}, kWhite);
    for (const char* half : {"Left", "Right"}) {
        const float side = std::string(half) == "Left" ? -1.0f : 1.0f;
        rw::SceneObject& drape = rw::SceneObject::Create(half, &root.transform());
        drape.transform().SetLocalPosition({side * 0.25f, 0, 0});
        for (int i = 0; i < 5; ++i) {
            // Five pleats of 0.1 fill a drape of 0.5, so the two drapes together close the frame
            // from -0.5 to 0.5.
            const float x = -0.2f + 0.1f * static_cast<float>(i);
            // Every second pleat is set back by 0.08 and given a darker pink, which makes the
            // folds readable.
            Part(drape.transform(), "Pleat", PrimitiveMesh::Box, {x, 0.5f, (i % 2) * 0.08f}, {0.1f, 0.98f, 0.12f},
                 i % 2 == 0 ? kDeepPink : rw::ColorFromHex(0xE0408A));
        }
    }
    auto& animator = root.AddComponent<rw::Animator>();
    animator.SetLibrary(&CurtainClips());
    // The default state moves nothing, so the drapes hang as built until one of the opening clips
    // plays.
    animator.SetController(CurtainController());
    return animator;
}

// Both places are in world space, not relative to the parent. The texts are stored before the
// signs that show them are made.
FatThinBlink& MakeFatThinSigns(vec3 fatAt, vec3 thinAt, float interval, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("FatThinSigns", parent);
    auto& blink = root.AddComponent<FatThinBlink>();
    blink.interval = interval;
    Label("signFatOn", "FAT", rw::ColorFromHex(0xFFE45C), kDeepPink);
    Label("signFatOff", "FAT", rw::ColorFromHex(0xB8A8C8), rw::ColorFromHex(0x6A5A7A));
    Label("signThinOn", "THIN", rw::ColorFromHex(0x7CF2E8), kDeepPink);
    Label("signThinOff", "THIN", rw::ColorFromHex(0xB8A8C8), rw::ColorFromHex(0x6A5A7A));
    // Fills the blink component's references through onRef and offRef, so each sign is tied to its
    // own lit and unlit picture.
    auto sign = [&](const char* name, vec3 at, const char* on, const char* off, rw::Ref<rw::SceneObject>& onRef,
                    rw::Ref<rw::SceneObject>& offRef) {
        rw::SceneObject& s = rw::SceneObject::Create(name, &root.transform());
        s.transform().SetPosition(at);  // its face toward her as she comes
        // As long as the sign is high and hung from its centre, so it reaches down to world height
        // 0: a sign at 6 gets a post of 6.
        Part(s.transform(), "Post", PrimitiveMesh::Box, {0, -at.y * 0.5f, 0.1f}, {0.25f, at.y, 0.25f}, kWhite);
        Part(s.transform(), "Board", PrimitiveMesh::Box, {0, 0, 0.06f}, {5.2f, 2.2f, 0.1f}, rw::ColorFromHex(0x5A3F7A));
        rw::SpriteRenderer& lit = Sign(s.transform(), "On", on, {0, 0, -0.02f}, {4.6f, 1.8f});
        rw::SpriteRenderer& unlit = Sign(s.transform(), "Off", off, {0, 0, -0.02f}, {4.6f, 1.8f});
        onRef = &lit.sceneObject();
        offRef = &unlit.sceneObject();
        // Both pictures occupy the same spot, so only one may be active; the sign starts unlit.
        lit.sceneObject().SetActive(false);
    };
    sign("FatSign", fatAt, "signFatOn", "signFatOff", blink.fatOn, blink.fatOff);
    sign("ThinSign", thinAt, "signThinOn", "signThinOff", blink.thinOn, blink.thinOff);
    return blink;
}

// The stage is square, with radius as half its side: radius 3 gives a floor of 6 by 6.
rw::SceneObject& MakeStoryStage(float radius, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("Stage", parent);
    // The floor 0.4 high, a white edge round it, a warm square in the middle.
    Part(root.transform(), "Floor", PrimitiveMesh::Box, {0, 0.2f, 0}, {radius * 2, 0.4f, radius * 2}, kPink);
    // Its top is at 0.34, below the floor's 0.4, so it shows only as a border 0.2 wide.
    Part(root.transform(), "Rim", PrimitiveMesh::Box, {0, 0.17f, 0}, {radius * 2 + 0.4f, 0.34f, radius * 2 + 0.4f},
         kWhite);
    // A sheet 0.01 thick resting on the floor, from 0.40 to 0.41, so it isn't lost in the floor's
    // surface.
    Part(root.transform(), "Spot", PrimitiveMesh::Box, {0, 0.405f, 0}, {radius, 0.01f, radius},
         rw::ColorFromHex(0xFFE3F0));
    // A white arch on the far side with a pink heart on it, so it reads as a stage from the way.
    const float back = radius + 0.1f, high = 4.2f;
    for (float side : {-1.0f, 1.0f}) {
        Part(root.transform(), "ArchPost", PrimitiveMesh::Box, {side * radius * 0.8f, high * 0.5f, back},
             {0.3f, high, 0.3f}, kWhite);
    }
    // Reaches 0.3 past the centre of each post, so it overhangs their outer faces by 0.15.
    Part(root.transform(), "ArchTop", PrimitiveMesh::Box, {0, high, back}, {radius * 1.6f + 0.6f, 0.35f, 0.4f}, kWhite);
    rw::SceneObject& heart = rw::SceneObject::Create("Heart", &root.transform());
    // Raised by 1 so that the lower point of the heart, about 0.73 beneath its centre, clears the
    // top of the arch.
    heart.transform().SetLocalPosition({0, high + 1.0f, back});
    for (float side : {-1.0f, 1.0f}) {
        Part(heart.transform(), "Lobe", PrimitiveMesh::Sphere, {side * 0.36f, 0.2f, 0}, vec3(0.85f, 0.85f, 0.4f),
             kDeepPink);
    }
    rw::MeshRenderer& tip =
        Part(heart.transform(), "Tip", PrimitiveMesh::Box, {0, -0.18f, 0}, {0.78f, 0.78f, 0.36f}, kDeepPink);
    // A square turned on its corner forms the lower point, and its upper sides run into the two
    // lobes.
    tip.transform().SetLocalEulerAngles({0, 0, 45});
    return root;
}

rw::SceneObject& MakePlaza(rw::vec2 size, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("Plaza", parent);
    // One thick and centred at -0.5, so the walking surface lies at the root's own height. The y
    // of size is the depth along z.
    Part(root.transform(), "Floor", PrimitiveMesh::Box, {0, -0.5f, 0}, {size.x, 1, size.y}, kLilac);
    // Sunk by 0.02, so the floor covers it except for a strip of 0.3 on each side.
    Part(root.transform(), "Rim", PrimitiveMesh::Box, {0, -0.52f, 0}, {size.x + 0.6f, 1, size.y + 0.6f}, kWhite);
    return root;
}
