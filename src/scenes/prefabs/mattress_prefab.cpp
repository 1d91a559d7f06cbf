#include "scenes/prefabs/mattress_prefab.h"

#include <memory>

#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/prop_animation.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/prefabs/road_prefab.h"
#include "track/jump_mattress.h"

namespace {

using rw::PrimitiveMesh;
using rw::vec3;
using rw::vec4;

vec4 Hex(uint32_t rgb) { return rw::ColorFromHex(rgb); }

rw::MeshRenderer& Part(rw::Transform& parent, const char* name, PrimitiveMesh mesh, vec3 position, vec3 scale,
                       vec4 colour) {
    rw::SceneObject& o = rw::SceneObject::Create(name, &parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<rw::MeshRenderer>();
    r.mesh = mesh;
    r.material.color = colour;
    return r;
}

std::shared_ptr<const rw::AnimatorController> MattressController() {
    static const auto controller = [] {
        auto c = std::make_shared<rw::AnimatorController>();
        c->name = "Mattress";
        c->defaultState = "Idle";
        c->AddState({.name = "Idle", .loop = true, .length = 1});
        c->AddState({.name = "Push", .loop = false, .next = "Idle", .length = 0.45f});
        return c;
    }();
    return controller;
}

// The cushion flattens under her and springs back a little past its rest.
std::vector<rw::PropKey> Squash(vec3 rest, vec3 size) {
    return {{0.0f, rest, {0, 0, 0}, size},
            {0.1f, rest - vec3(0, size.y * 0.2f, 0), {0, 0, 0}, size * vec3(1.12f, 0.55f, 1.12f)},
            {0.26f, rest + vec3(0, size.y * 0.1f, 0), {0, 0, 0}, size * vec3(0.95f, 1.18f, 0.95f)},
            {0.45f, rest, {0, 0, 0}, size}};
}

// A puffy pink cushion with tufts, its top at the object's origin; returns the cushion.
rw::SceneObject& Cushion(rw::Transform& root, float width, float length) {
    const vec4 pink = Hex(0xFF7EB6), light = Hex(0xFFB3D4), deep = Hex(0xE8559A);
    Part(root, "Frame", PrimitiveMesh::Box, {0, -0.55f, 0}, {width + 0.1f, 0.3f, length + 0.1f}, Hex(0xFFFFFF));
    rw::SceneObject& cushion = rw::SceneObject::Create("Cushion", &root);
    const vec3 rest{0, -0.2f, 0};
    cushion.transform().SetLocalPosition(rest);
    rw::Transform& c = cushion.transform();
    Part(c, "Body", PrimitiveMesh::Box, {0, 0, 0}, {width, 0.42f, length}, pink).blobShadow = 0.6f;
    Part(c, "Puff", PrimitiveMesh::Sphere, {0, 0.18f, 0}, {width * 0.98f, 0.3f, length * 0.98f}, light);
    for (float x : {-0.3f, 0.3f}) {
        for (float z : {-0.3f, 0.3f}) {
            Part(c, "Tuft", PrimitiveMesh::Sphere, {x * width, 0.31f, z * length}, {0.14f, 0.06f, 0.14f}, deep);
        }
    }
    Part(c, "Stripe", PrimitiveMesh::Box, {0, 0.0f, -length * 0.5f - 0.005f}, {width * 0.9f, 0.08f, 0.02f}, Hex(0xFFFFFF));
    return cushion;
}

rw::Animator& SquashAnimator(rw::SceneObject& root, rw::SceneObject& cushion) {
    auto& animator = root.AddComponent<rw::Animator>();
    animator.SetController(MattressController());
    auto& props = root.AddComponent<rw::PropAnimation>();
    props.animator = &animator;
    props.AddTrack("Push", cushion, Squash(cushion.transform().localPosition(), cushion.transform().localScale()));
    return animator;
}

}  // namespace

MattressJumpAnim& MakeMattress(const MattressLook& look, bool start, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create(start ? "StartMattress" : "Mattress", parent);
    rw::SceneObject& cushion = Cushion(root.transform(), look.width, look.length);
    if (look.onPillar) {
        Part(root.transform(), "Pillar", PrimitiveMesh::Cylinder, {0, -0.7f - look.pillarDepth * 0.5f, 0},
             {0.7f, look.pillarDepth * 0.5f, 0.7f}, Hex(0xF4F0FA));
    }
    auto& box = root.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({look.width, 1.2f, look.length});
    box.SetCenter({0, 0.3f, 0});
    SquashAnimator(root, cushion);
    if (start) root.AddComponent<StartJumpLine>();
    return root.AddComponent<MattressJumpAnim>();
}

SecondFloorMattress& MakeSecondFloorMattress(rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("SecondFloorMattress", parent);
    rw::SceneObject& body = rw::SceneObject::Create("Raised", &root.transform());
    body.transform().SetLocalPosition({0, 0.55f, 0});
    rw::SceneObject& cushion = Cushion(body.transform(), 3.2f, 2.6f);
    auto& box = root.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({8, 2, 1.2f});
    box.SetCenter({0, 1, 0});
    auto& mattress = root.AddComponent<SecondFloorMattress>();
    mattress.mattressAnimator = &SquashAnimator(root, cushion);
    return mattress;
}

rw::SceneObject& MakeSecondFloor(const SecondFloorLook& look, rw::Transform* parent) {
    rw::SceneObject& floor = rw::SceneObject::Create("SecondFloor", parent);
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
    for (float side : {-1.0f, 1.0f}) {
        for (float z = 1.5f; z < look.floorLength; z += 6) {
            Part(floor.transform(), "Leg", PrimitiveMesh::Cylinder,
                 {side * (look.width * 0.5f + 0.25f), -kRoadThickness - legHeight * 0.5f, z},
                 {0.35f, legHeight * 0.5f, 0.35f}, Hex(0xF4F0FA));
        }
    }
    return floor;
}
