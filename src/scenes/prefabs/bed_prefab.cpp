/*
 * Assembles the bed with its small animated scene, and the tap panel for the HUD. The bed's clips
 * move its children by name, so "Blanket", "Sleeper" and "Dreams" must read the same in BedClips
 * and in MakeBed, and both take their resting places from the same constants. One controller and
 * one clip library are built on first use and shared by every bed. The panel is wired from the
 * inside out: taps on a full-screen button reach BedTapTapController, which holds the bar and the
 * fade. It is handed back switched off, while the fade stays outside it as a sibling.
 */
#include "scenes/prefabs/bed_prefab.h"

#include <memory>
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "scenes/mesh_parts.h"
#include "scenes/ui_parts.h"
#include "track/bed_tap_tap.h"

namespace {

using parts::Part;
using rw::PrimitiveMesh;
using rw::vec2;
using rw::vec3;
using rw::vec4;

vec4 Hex(uint32_t rgb) { return rw::ColorFromHex(rgb); }

// One trigger drives the whole cycle: each "SwitchNext" moves a single step, and a third one from
// "Sleeping" leads back there. The states name no clip of their own; the clips in BedClips carry
// the same names, so rename both together.
std::shared_ptr<const rw::AnimatorController> BedSceneController() {
    static const auto controller = [] {
        auto c = std::make_shared<rw::AnimatorController>();
        c->name = "Bed";
        c->defaultState = "Sleeping";
        c->AddState({.name = "Sleeping"});
        c->AddState({.name = "Struggling"});
        c->AddState({.name = "Awake"});
        c->AddTransition({.trigger = "SwitchNext", .from = "Sleeping", .to = "Struggling"});
        c->AddTransition({.trigger = "SwitchNext", .from = "Struggling", .to = "Awake"});
        c->AddTransition({.trigger = "SwitchNext", .from = "Awake", .to = "Sleeping"});
        return c;
    }();
    return controller;
}

// Where the parts rest: the bed's foot at the origin, its head kBedLength further on.
constexpr float kBedLength = 4.6f;
// With a length of 4.6 the sleeper rests at z 3.6, the quilt's centre at 1.85 and the Zzz at 3.8.
// MakeBed places the children here and the clips key from here, so the first frame brings no jump.
const vec3 kSleeperRest{0, 1.05f, kBedLength - 1.0f};
const vec3 kBlanketRest{0, 1.05f, kBedLength * 0.5f - 0.45f};
const vec3 kDreamsRest{0.9f, 2.3f, kBedLength - 0.8f};
// A scale, not a position: it shrinks an object to a thousandth, which hides it while the object
// itself stays active.
const vec3 kHidden(0.001f);

rw::AnimationClip Clip(const char* name, float length, bool loop) {
    rw::AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = loop;
    return clip;
}

// The sleeper's states, each owning the whole pose of the quilt, the sleeper and the Zzz.
const rw::AnimationLibrary& BedClips() {
    // Animators are given the address of this library, so it has to outlive them; being static, it
    // is built once and kept.
    static const rw::AnimationLibrary library = [] {
        const vec3 b = kBlanketRest, s = kSleeperRest, d = kDreamsRest, none{0, 0, 0};
        // The quilt heaves as she breathes, the Zzz rise.
        rw::AnimationClip sleeping = Clip("Sleeping", 2.4f, true);
        // The quilt ends on the pose it began with, so the loop shows no seam. The Zzz climb 0.5
        // and drop back to their start when the clip wraps.
        sleeping.AddObjectPose("Blanket", 0, b, none)
            .AddObjectPose("Blanket", 1.2f, b + vec3(0, 0.08f, 0), none, {1, 1.12f, 1})
            .AddObjectPose("Blanket", 2.4f, b, none)
            .AddObjectPose("Sleeper", 0, s, none)
            .AddObjectPose("Dreams", 0, d, none)
            .AddObjectPose("Dreams", 2.4f, d + vec3(0, 0.5f, 0), none);
        // She tosses and fights the quilt, faster as the bar fills.
        rw::AnimationClip struggling = Clip("Struggling", 0.6f, true);
        // Quilt and sleeper swing against each other: at 0.15 s the quilt is 0.25 to one side and
        // tilted -6 degrees, she is 0.15 to the other and tilted 12. Both are back at rest at 0.3
        // and 0.6, which closes the loop.
        struggling.AddObjectPose("Blanket", 0, b, none)
            .AddObjectPose("Blanket", 0.15f, b + vec3(0.25f, 0.15f, 0), {0, 0, -6})
            .AddObjectPose("Blanket", 0.3f, b, none)
            .AddObjectPose("Blanket", 0.45f, b + vec3(-0.25f, 0.15f, 0), {0, 0, 6})
            .AddObjectPose("Blanket", 0.6f, b, none)
            .AddObjectPose("Sleeper", 0, s, none)
            .AddObjectPose("Sleeper", 0.15f, s + vec3(-0.15f, 0.1f, 0), {0, 0, 12})
            .AddObjectPose("Sleeper", 0.3f, s, none)
            .AddObjectPose("Sleeper", 0.45f, s + vec3(0.15f, 0.1f, 0), {0, 0, -12})
            .AddObjectPose("Sleeper", 0.6f, s, none)
            .AddObjectPose("Dreams", 0, d, none, kHidden);
        // Up: the quilt thrown back to the foot of the bed, nobody in it.
        rw::AnimationClip awake = Clip("Awake", 0.8f, false);
        // Plays once. The quilt's centre goes from z 1.85 to 0.65 and settles at 0.55, squeezed to
        // under half its length, while the sleeper rises and shrinks away within the first 0.3 s.
        awake.AddObjectPose("Blanket", 0, b, none)
            .AddObjectPose("Blanket", 0.5f, b + vec3(0, 0.4f, -1.2f), {-25, 0, 0}, {1, 1, 0.6f})
            .AddObjectPose("Blanket", 0.8f, b + vec3(0, 0.05f, -1.3f), none, {1, 0.8f, 0.45f})
            .AddObjectPose("Sleeper", 0, s, none)
            .AddObjectPose("Sleeper", 0.3f, s + vec3(0, 1.0f, -0.5f), none, kHidden)
            .AddObjectPose("Dreams", 0, d, none, kHidden);
        rw::AnimationLibrary clips;
        clips.Add(std::move(sleeping));
        clips.Add(std::move(struggling));
        clips.Add(std::move(awake));
        return clips;
    }();
    return library;
}

}  // namespace

// Models the bed from primitives, then adds the animator, the trigger and the two marker points,
// and returns the controller wired to them. Most sizes follow the look's width, while the length
// is fixed by kBedLength because the clips are keyed to it.
BedController& MakeBed(const BedLook& look, float endDistance, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("Bed", parent);
    rw::Transform& t = root.transform();
    const float w = look.width, len = kBedLength;
    const vec4 wood = Hex(0xF7E3F0), quilt = Hex(0xB48CF0), quiltLight = Hex(0xD9C4FF), sheet = Hex(0xFFFFFF);
    // The bed stands with its foot at the origin, its head 4.6 further on.
    Part(t, "Frame", PrimitiveMesh::Box, {0, 0.35f, len * 0.5f}, {w, 0.5f, len}, wood).blobShadow = 0.7f;
    Part(t, "Mattress", PrimitiveMesh::Box, {0, 0.78f, len * 0.5f}, {w - 0.2f, 0.4f, len - 0.2f}, sheet);
    Part(t, "Headboard", PrimitiveMesh::Box, {0, 1.5f, len + 0.1f}, {w + 0.3f, 2.4f, 0.3f}, Hex(0xFF9CC8));
    Part(t, "HeadboardTop", PrimitiveMesh::Cylinder, {0, 2.7f, len + 0.1f}, {0.42f, (w + 0.3f) * 0.5f, 0.42f},
         Hex(0xFF9CC8), {0, 0, 90});
    Part(t, "Footboard", PrimitiveMesh::Box, {0, 0.7f, -0.1f}, {w + 0.3f, 1.0f, 0.25f}, Hex(0xFF9CC8));
    for (float x : {-1.0f, 1.0f}) {
        // The posts stand 0.1 outside the frame's edge: for a width of 6.4 that is x -3.3 and 3.3.
        Part(t, "Post", PrimitiveMesh::Sphere, {x * (w * 0.5f + 0.1f), 1.35f, -0.1f}, {0.4f, 0.4f, 0.4f}, Hex(0xFFD1E6));
        Part(t, "Post", PrimitiveMesh::Sphere, {x * (w * 0.5f + 0.1f), 2.95f, len + 0.1f}, {0.45f, 0.45f, 0.45f},
             Hex(0xFFD1E6));
    }
    Part(t, "Pillow", PrimitiveMesh::Sphere, {-0.9f, 1.12f, len - 0.55f}, {1.5f, 0.42f, 0.8f}, sheet);
    Part(t, "Pillow", PrimitiveMesh::Sphere, {0.9f, 1.12f, len - 0.55f}, {1.5f, 0.42f, 0.8f}, Hex(0xFFF0F7));

    // The sleeper: her head on the pillow, her body under the quilt.
    rw::SceneObject& sleeper = rw::SceneObject::Create("Sleeper", &t);
    sleeper.transform().SetLocalPosition(kSleeperRest);
    Part(sleeper.transform(), "Head", PrimitiveMesh::Sphere, {0, 0.2f, 0.15f}, {0.62f, 0.58f, 0.62f}, Hex(0xFAD0B5));
    Part(sleeper.transform(), "Hair", PrimitiveMesh::Sphere, {0, 0.26f, 0.32f}, {0.72f, 0.62f, 0.6f}, Hex(0x5A3520));
    Part(sleeper.transform(), "Cap", PrimitiveMesh::Sphere, {0, 0.5f, 0.2f}, {0.5f, 0.28f, 0.5f}, Hex(0xFF7EB6));
    Part(sleeper.transform(), "Pompom", PrimitiveMesh::Sphere, {0, 0.66f, 0.05f}, {0.18f, 0.18f, 0.18f}, sheet);

    // The quilt with a folded-over band; it heaves as she sleeps and is thrown back when she is up.
    rw::SceneObject& blanket = rw::SceneObject::Create("Blanket", &t);
    blanket.transform().SetLocalPosition(kBlanketRest);
    // The quilt is 3.5 long around z 1.85, so it covers 0.1 to 3.6 and stops right at the
    // sleeper's resting point, leaving her head and the pillows in view.
    Part(blanket.transform(), "Quilt", PrimitiveMesh::Box, {0, 0, 0}, {w - 0.05f, 0.3f, len - 1.1f}, quilt);
    Part(blanket.transform(), "Bump", PrimitiveMesh::Sphere, {0, 0.12f, 0.1f}, {2.2f, 0.4f, 2.6f}, quilt);
    // The centre lies 1.5 ahead of the quilt's, and half the band's depth is 0.25, so its far edge
    // falls on the quilt's own edge at 1.75.
    Part(blanket.transform(), "Fold", PrimitiveMesh::Box, {0, 0.06f, (len - 1.1f) * 0.5f - 0.25f}, {w, 0.34f, 0.5f},
         quiltLight);
    // These places are fixed and don't follow the width. The outer hearts reach 1.95 from the
    // middle, so a bed narrower than about 4 would leave them hanging over the quilt's sides.
    for (float x : {-1.8f, 0.0f, 1.8f}) {
        for (float z : {-1.2f, 0.0f}) {
            Part(blanket.transform(), "Heart", PrimitiveMesh::Sphere, {x, 0.16f, z}, {0.3f, 0.04f, 0.3f}, Hex(0xFF9CC8));
        }
    }
    // Zzz over her head while she sleeps.
    rw::SceneObject& dreams = rw::SceneObject::Create("Dreams", &t);
    dreams.transform().SetLocalPosition(kDreamsRest);
    // Each one sits further out, higher and larger than the last: sizes 0.16, 0.22 and 0.28.
    for (int i = 0; i < 3; ++i) {
        Part(dreams.transform(), "Z", PrimitiveMesh::Sphere, {0.35f * i, 0.4f * i, 0}, vec3(0.16f + 0.06f * i),
             Hex(0xFFFFFF));
    }

    auto& animator = root.AddComponent<rw::Animator>();
    animator.SetLibrary(&BedClips());
    animator.SetController(BedSceneController());

    // The trigger reaches from z -1.3 to -0.3, just short of the footboard, so the runner enters
    // it before she meets the bed. It takes the road's width rather than the bed's, so running to
    // one side doesn't miss it.
    auto& box = root.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({look.roadWidth, 3, 1});
    box.SetCenter({0, 1.5f, -0.8f});

    auto& bed = root.AddComponent<BedController>();
    bed.animator = &animator;
    // The close view: from above the foot of the bed, looking down at the sleeper.
    rw::SceneObject& view = rw::SceneObject::Create("CameraPoint", &t);
    // Pitched down 40 degrees from this height, the view's axis meets the mattress at about z 2.1,
    // close to the middle of the bed.
    view.transform().SetLocalPosition({0, 9.5f, -8.0f});
    view.transform().SetLocalEulerAngles({40, 0, 0});
    bed.cameraPoint = &view;
    rw::SceneObject& end = rw::SceneObject::Create("EndPoint", &t);
    // The distance counts from the foot of the bed, not the head, so a value under 4.6 would put
    // the point inside it.
    end.transform().SetLocalPosition({0, 0, endDistance});
    bed.endPoint = &end;
    return bed;
}

BedTapTapController& MakeBedTapPanel(const BedTapPanelValues& values, rw::Transform& hudRoot) {
    // The fade sits beside the panel: it goes on after the panel has closed.
    rw::SceneObject& fade = ui::MakeRect("BedFade", hudRoot, {0, 0}, {400, 400});
    // Starts both transparent and at scale zero, and takes no raycasts, so it neither shows nor
    // holds up taps until something brings it in.
    auto& fadeImage = fade.AddComponent<rw::Image>();
    fadeImage.sprite = "circle_badge";
    fadeImage.color = {1, 1, 1, 0};
    fadeImage.raycastTarget = false;
    fade.transform().SetLocalScale(vec3(0));

    rw::SceneObject& panel = ui::MakeRect("BedTapPanel", hudRoot, {0, 0}, {0, 0});
    panel.GetComponent<rw::RectTransform>()->Stretch();
    auto& tap = panel.AddComponent<BedTapTapController>();
    tap.plusAmount = values.plusAmount;
    tap.minusAmount = values.minusAmount;
    tap.timeOffset = values.timeOffset;
    tap.timeToLose = values.timeToLose;
    tap.fadeImg = &fade;

    // The whole screen takes the taps.
    rw::SceneObject& area = ui::MakeRect("TapTapArea", panel.transform(), {0, 0}, {0, 0});
    area.GetComponent<rw::RectTransform>()->Stretch();
    // Invisible, yet it must stay a raycast target: this image is what the button's taps land on.
    // The bar, needle, mark and hand come later and would cover it, so their images have raycasts
    // turned off.
    auto& catcher = area.AddComponent<rw::Image>();
    catcher.color = {1, 1, 1, 0};
    auto& button = area.AddComponent<rw::Button>();
    // Plain white, so a press doesn't tint the area.
    button.colors.pressedColor = {1, 1, 1, 1};
    // The handler keeps a Ref and asks it on each tap, so a tap that finds no controller behind it
    // does nothing.
    rw::Ref<BedTapTapController> panelRef = &tap;
    button.onClick.Connect(&button, [panelRef] {
        if (BedTapTapController* p = panelRef.Get()) p->OnTapTap();
    });

    // The bar: a dark capsule, the pink fill, a white needle, the full mark.
    const float width = values.barWidth, height = 96;
    rw::SceneObject& frame = ui::MakeRect("BedBar", panel.transform(), {0, -420}, {width, height});
    auto& back = frame.AddComponent<rw::Image>();
    back.sprite = "bar_back";
    back.color = {0.30f, 0.09f, 0.32f, 0.7f};
    back.raycastTarget = false;
    // Inset by 8 on every side, so the dark capsule shows as a border: 784 by 80 in a bar of 800
    // by 96.
    rw::SceneObject& fillObject = ui::MakeRect("BedBarFill", frame.transform(), {0, 0}, {width - 16, height - 16});
    auto& fill = fillObject.AddComponent<rw::Image>();
    fill.sprite = "bar_fill";
    fill.color = {0.98f, 0.36f, 0.62f, 1};
    fill.type = rw::ImageType::Filled;
    fill.fillMethod = rw::FillMethod::Horizontal;
    fill.raycastTarget = false;
    fill.SetFillAmount(0);
    // Placed from the bar's centre: at width 800 it lies 360 to the right, which is 95 percent of
    // the way from the left end. It is 30 taller than the bar, so it stands out above and below.
    rw::SceneObject& mark = ui::MakeRect("FullMark", frame.transform(), {width * 0.45f, 0}, {10, height + 30});
    auto& markImage = mark.AddComponent<rw::Image>();
    markImage.color = {1.0f, 0.80f, 0.22f, 1};
    markImage.raycastTarget = false;
    // Begins at the bar's left end, in line with the empty fill.
    rw::SceneObject& needle = ui::MakeRect("Kim", frame.transform(), {-width * 0.5f, 0}, {64, 140});
    auto& needleImage = needle.AddComponent<rw::Image>();
    needleImage.sprite = "circle_badge";
    needleImage.color = {1, 1, 1, 1};
    needleImage.raycastTarget = false;
    auto& bar = frame.AddComponent<BedBar>();
    bar.amountTran = frame.GetComponent<rw::RectTransform>();
    bar.amountImg = &fill;
    bar.kim = needle.GetComponent<rw::RectTransform>();
    tap.bedBar = &bar;

    rw::Text& title = ui::MakeText("BedTapTxt", panel.transform(), {0, -250}, {1000, 140}, "TAP TAP! WAKE UP!", 96);
    title.bold = true;
    title.outlineColor = {0.30f, 0.09f, 0.32f, 1};
    title.outlineWidth = 8;
    rw::SceneObject& hand = ui::MakeRect("BedTapHand", panel.transform(), {0, -620}, {200, 200});
    auto& handImage = hand.AddComponent<rw::Image>();
    handImage.sprite = "icon_hand_tap";
    handImage.preserveAspect = true;
    handImage.raycastTarget = false;
    // Comes last, once everything is wired. The fade isn't a child of the panel, so it stays
    // active.
    panel.SetActive(false);
    return tap;
}
