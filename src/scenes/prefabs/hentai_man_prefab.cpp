/*
 * Builds the man in two layers: a root that holds the triggers and the controller, and a turned
 * body beneath it that holds the animator, the clothed mesh and the head's props. The root's axes
 * stay unturned, so the triggers are placed in road direction whatever way the body faces. The
 * controller is added last, when the animation and both colliders it is given already exist.
 */
#include "scenes/prefabs/hentai_man_prefab.h"

#include <memory>
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/bone_attachment.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/player_animation.h"
#include "scenes/mesh_parts.h"
#include "track/hentai_man.h"

namespace {

rw::vec4 Hex(uint32_t rgb) { return rw::ColorFromHex(rgb); }

// Also the source of the state names for the fallback controller below, so a clip added here is
// known there as well.
std::vector<AnimInfo> HentaiAnims() {
    return {{AnimState::HentaiIdle, "HentaiIdle"},
            {AnimState::HentaiShowSuck, "HentaiShowSuck"},
            {AnimState::HentaiWasHit, "HentaiWasHit"}};
}

// The authored "HentaiMan" controller, or one of the same states when the registry lacks it.
std::shared_ptr<const rw::AnimatorController> HentaiController() {
    // Without a shared controller, a new one gets its states from HentaiAnims, with names but no
    // motion, and rests in "HentaiIdle".
    if (auto shared = rw::AnimatorControllerLibrary::Shared().Find("HentaiMan")) return shared;
    auto controller = std::make_shared<rw::AnimatorController>();
    controller->name = "HentaiMan";
    controller->defaultState = "HentaiIdle";
    for (const AnimInfo& info : HentaiAnims()) controller->AddState({.name = info.clipName});
    return controller;
}

}  // namespace

HentaiManController& MakeHentaiMan(const HentaiManOptions& options, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create("HentaiMan", parent);
    rw::SceneObject& body = rw::SceneObject::Create("Body", &root.transform());
    // Half a turn about y makes the body's +z point along the root's -z, the side on which the
    // outer trigger lies.
    body.transform().SetLocalEulerAngles({0, 180, 0});  // facing her
    body.AddComponent<rw::Animator>().SetController(HentaiController());
    auto& animation = body.AddComponent<PlayerAnimation>();
    animation.anims = HentaiAnims();

    rw::SceneObject& coat = rw::SceneObject::Create("Coat", &body.transform());
    auto& mesh = coat.AddComponent<rw::SkinnedMeshRenderer>();
    mesh.model = rw::Models::kMan;
    mesh.blobShadow = 0.5f;
    mesh.look.style = rw::OutfitStyle::Suit;
    mesh.look.skin = Hex(0xE9B99A);
    mesh.look.top = Hex(0xC8A26B);     // the long beige coat
    mesh.look.bottom = Hex(0x8A6A45);
    mesh.look.shoes = Hex(0x3A2A1E);
    mesh.look.accent = Hex(0x6B4A2A);
    rw::SceneObject& hair = rw::SceneObject::Create("Hair", &coat.transform());
    auto& hairMesh = hair.AddComponent<rw::SkinnedMeshRenderer>();
    hairMesh.model = rw::Models::kHairShort;
    hairMesh.material.color = Hex(0x2B2B2B);
    // Dark glasses and a hat brim on his head.
    rw::SceneObject& head = rw::SceneObject::Create("HeadBone", &body.transform());
    // The hat and the glasses are children of this object, so they follow the "headTop" joint as
    // he moves, and their offsets count from that joint.
    head.AddComponent<rw::BoneAttachment>().joint = "headTop";
    auto part = [&](const char* name, rw::PrimitiveMesh shape, rw::vec3 at, rw::vec3 size, uint32_t colour) {
        parts::Part(head.transform(), name, shape, at, size, Hex(colour));
    };
    part("Hat", rw::PrimitiveMesh::Cylinder, {0, 0.02f, 0}, {0.5f, 0.03f, 0.5f}, 0x6B4A2A);
    part("HatTop", rw::PrimitiveMesh::Cylinder, {0, 0.12f, 0}, {0.3f, 0.1f, 0.3f}, 0x6B4A2A);
    part("Glasses", rw::PrimitiveMesh::Box, {0, -0.1f, 0.16f}, {0.3f, 0.07f, 0.04f}, 0x151515);

    // Outer: across the road, reaching towards her; inner: his body.
    auto& outer = root.AddComponent<rw::BoxCollider>();
    outer.SetIsTrigger(true);
    // With the default options the box is 16 wide and 1 deep, centred 14 before him: x from -8 to
    // 8, z from -14.5 to -13.5, y from 0 to 3. Twice the road's width leaves no way round it on
    // the road.
    outer.SetSize({options.roadWidth * 2, 3, 1});
    outer.SetCenter({0, 1.5f, -options.noticeDistance});
    auto& inner = root.AddComponent<rw::BoxCollider>();
    inner.SetIsTrigger(true);
    // Covers x from -1 to 1, y from 0 to 2 and z from -0.4 to 0.4 around the root.
    inner.SetSize({2.0f, 2, 0.8f});
    inner.SetCenter({0, 1, 0});

    auto& man = root.AddComponent<HentaiManController>();
    man.animation = &animation;
    // Order matters to whoever reads the list by index: the outer trigger is first, the inner one
    // second.
    man.colliders = {&outer, &inner};
    man.moveSpeed = options.moveSpeed;
    return man;
}
