/*
 * Builds the squashing mattresses and the raised second floor out of primitive parts. The "Push"
 * clip moves a child by the name "Cushion", so the part builder and the clip must agree on that
 * name, and the Animator goes on the object that directly holds the cushion. The controller and
 * the clips are made once, on first use, and shared by the mattresses. The second floor uses none
 * of this: it is a row of road pieces with legs under it.
 */
#include "scenes/prefabs/mattress_prefab.h"

#include <memory>

#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/mesh_parts.h"
#include "scenes/prefabs/road_prefab.h"
#include "track/jump_mattress.h"

namespace {

using parts::Part;
using rw::PrimitiveMesh;
using rw::vec3;
using rw::vec4;

vec4 Hex(uint32_t rgb) { return rw::ColorFromHex(rgb); }

// The cushion rests here under the mattress's top; its parts carry the sizes.
const vec3 kCushionRest{0, -0.2f, 0};

std::shared_ptr<const rw::AnimatorController> MattressController() {
    // A function-local static, so the first mattress builds the controller and later ones get the
    // same pointer. "Push" does not loop and names "Idle" as its next state.
    static const auto controller = [] {
        auto c = std::make_shared<rw::AnimatorController>();
        c->name = "Mattress";
        c->defaultState = "Idle";
        c->AddState({.name = "Idle", .loop = true, .length = 1});
        c->AddState({.name = "Push", .next = "Idle"});
        return c;
    }();
    return controller;
}

// The cushion flattens under her and springs back a little past its rest.
const rw::AnimationLibrary& MattressClips() {
    // Animators are handed the plain address of this library, so it has to outlive them; being
    // static, it lasts for the whole run.
    static const rw::AnimationLibrary library = [] {
        rw::AnimationClip push;
        push.name = "Push";
        push.length = 0.45f;
        const vec3 rest = kCushionRest, none{0, 0, 0};
        // The first and last keys are the pose Cushion() builds, so a push starts and ends without
        // a jump. In between the cushion's centre goes from -0.2 down to -0.4 while it widens,
        // then up to -0.1 while it stretches tall.
        push.AddObjectPose("Cushion", 0.0f, rest, none)
            .AddObjectPose("Cushion", 0.1f, rest - vec3(0, 0.2f, 0), none, {1.12f, 0.55f, 1.12f})
            .AddObjectPose("Cushion", 0.26f, rest + vec3(0, 0.1f, 0), none, {0.95f, 1.18f, 0.95f})
            .AddObjectPose("Cushion", 0.45f, rest, none);
        rw::AnimationLibrary clips;
        clips.Add(std::move(push));
        return clips;
    }();
    return library;
}

// A puffy pink cushion with tufts, its top at the object's origin: the frame and the "Cushion"
// that squashes.
void Cushion(rw::Transform& root, float width, float length) {
    const vec4 pink = Hex(0xFF7EB6), light = Hex(0xFFB3D4), deep = Hex(0xE8559A);
    Part(root, "Frame", PrimitiveMesh::Box, {0, -0.55f, 0}, {width + 0.1f, 0.3f, length + 0.1f}, Hex(0xFFFFFF));
    // The frame stays on the root and keeps still; only what hangs from this object squashes. The
    // body, 0.42 high around -0.2, reaches from -0.41 up to 0.01, which puts its top at the root's
    // origin.
    rw::SceneObject& cushion = rw::SceneObject::Create("Cushion", &root);
    cushion.transform().SetLocalPosition(kCushionRest);
    rw::Transform& c = cushion.transform();
    Part(c, "Body", PrimitiveMesh::Box, {0, 0, 0}, {width, 0.42f, length}, pink).blobShadow = 0.6f;
    Part(c, "Puff", PrimitiveMesh::Sphere, {0, 0.18f, 0}, {width * 0.98f, 0.3f, length * 0.98f}, light);
    for (float x : {-0.3f, 0.3f}) {
        for (float z : {-0.3f, 0.3f}) {
            Part(c, "Tuft", PrimitiveMesh::Sphere, {x * width, 0.31f, z * length}, {0.14f, 0.06f, 0.14f}, deep);
        }
    }
    Part(c, "Stripe", PrimitiveMesh::Box, {0, 0.0f, -length * 0.5f - 0.005f}, {width * 0.9f, 0.08f, 0.02f}, Hex(0xFFFFFF));
}

// On the cushion's parent, whose "Push" squashes the cushion.
rw::Animator& SquashAnimator(rw::SceneObject& holder) {
    auto& animator = holder.AddComponent<rw::Animator>();
    animator.SetLibrary(&MattressClips());
    animator.SetController(MattressController());
    return animator;
}

}  // namespace

MattressJumpAnim& MakeMattress(const MattressLook& look, bool start, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create(start ? "StartMattress" : "Mattress", parent);
    Cushion(root.transform(), look.width, look.length);
    if (look.onPillar) {
        // The frame's underside is at -0.7, where the pillar starts. The cylinder's y scale is
        // half its height, so a depth of 4 spans -0.7 to -4.7.
        Part(root.transform(), "Pillar", PrimitiveMesh::Cylinder, {0, -0.7f - look.pillarDepth * 0.5f, 0},
             {0.7f, look.pillarDepth * 0.5f, 0.7f}, Hex(0xF4F0FA));
    }
    auto& box = root.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({look.width, 1.2f, look.length});
    // The trigger runs from 0.3 below the mattress's top to 0.9 above it.
    box.SetCenter({0, 0.3f, 0});
    SquashAnimator(root);
    if (start) root.AddComponent<StartJumpLine>();
    return root.AddComponent<MattressJumpAnim>();
}

SecondFloorMattress& MakeSecondFloorMattress(rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("SecondFloorMattress", parent);
    rw::SceneObject& body = rw::SceneObject::Create("Raised", &root.transform());
    // The cushion is lifted on a child while the root, with its trigger, stays at road height. The
    // Animator goes on this child as well, because it is the cushion's parent, and the component
    // on the root gets a pointer to it.
    body.transform().SetLocalPosition({0, 0.55f, 0});
    Cushion(body.transform(), 3.2f, 2.6f);
    auto& box = root.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    // Much wider than the 3.2 cushion: the trigger reaches 2.4 past it on each side.
    box.SetSize({8, 2, 1.2f});
    box.SetCenter({0, 1, 0});
    auto& mattress = root.AddComponent<SecondFloorMattress>();
    mattress.mattressAnimator = &SquashAnimator(body);
    return mattress;
}

rw::SceneObject& MakeSecondFloor(const SecondFloorLook& look, rw::Transform* parent) {
    rw::SceneObject& floor = rw::SceneObject::Create("SecondFloor", parent);
    // Rounds to the nearest count of pieces about 6 long, at least one, then stretches them to
    // fit: 20 gives 3 pieces of about 6.67.
    const int pieces = std::max(1, static_cast<int>(look.floorLength / 6.0f + 0.5f));
    const float pieceLength = look.floorLength / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        RoadPieceLook piece;
        piece.width = look.width;
        piece.length = pieceLength;
        piece.pink = i % 2 == 0;
        rw::SceneObject& p = MakeRoadPiece(piece, &floor.transform());
        p.transform().SetLocalPosition({0, 0, pieceLength * (static_cast<float>(i) + 0.5f)});
    }
    // White legs at the sides, down to the road under it.
    const float legHeight = look.floorY - kRoadThickness;
    // Legs start at the road's underside and end floorY below the surface. A floor 20 long gets
    // them at z 1.5, 7.5, 13.5 and 19.5 on each side.
    for (float side : {-1.0f, 1.0f}) {
        for (float z = 1.5f; z < look.floorLength; z += 6) {
            Part(floor.transform(), "Leg", PrimitiveMesh::Cylinder,
                 {side * (look.width * 0.5f + 0.25f), -kRoadThickness - legHeight * 0.5f, z},
                 {0.35f, legHeight * 0.5f, 0.35f}, Hex(0xF4F0FA));
        }
    }
    return floor;
}
