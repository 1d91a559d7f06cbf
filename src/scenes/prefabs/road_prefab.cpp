/*
 * Puts together a road slab with its collider, and the water plane, from primitive shapes, each as
 * a new object under the given parent.
 */
#include "scenes/prefabs/road_prefab.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/mesh_parts.h"

namespace {

using parts::Part;
using rw::PrimitiveMesh;

}  // namespace

rw::SceneObject& MakeRoadPiece(const RoadPieceLook& look, rw::Transform* parent) {
    rw::SceneObject& piece = rw::SceneObject::Create("RoadPiece", parent);
    const int road = rw::LayerMask::NameToLayer("Road");
    // A project without a "Road" layer gets a negative index here; the piece then falls back to
    // layer 0.
    piece.SetLayer(road >= 0 ? road : 0);
    auto& box = piece.AddComponent<rw::BoxCollider>();
    box.SetSize({look.width, kRoadThickness, look.length});
    // Half the thickness down, so a slab 1 thick reaches from -1 to 0 and its top is level with
    // the origin.
    box.SetCenter({0, -kRoadThickness * 0.5f, 0});

    const rw::vec4 lilac = rw::ColorFromHex(0xC9B3F2), pink = rw::ColorFromHex(0xF6B8D9);
    const rw::vec4 white = rw::ColorFromHex(0xFFFFFF);
    const float edge = 0.35f;
    // A hair longer than the spacing, so neighbouring slabs never show a seam.
    Part(piece.transform(), "Surface", PrimitiveMesh::Box, {0, -kRoadThickness * 0.5f, 0},
         {look.width - 2 * edge, kRoadThickness, look.length + 0.02f}, look.pink ? pink : lilac);
    // For a width of 8 each edge strip covers 3.65 to 4 on its side, and the surface fills the 7.3
    // between them. The strips rise 0.12 above the driving surface but share its underside.
    for (float side : {-1.0f, 1.0f}) {
        Part(piece.transform(), "Edge", PrimitiveMesh::Box,
             {side * (look.width * 0.5f - edge * 0.5f), -kRoadThickness * 0.5f + 0.06f, 0},
             {edge, kRoadThickness + 0.12f, look.length + 0.02f}, white);
    }
    return piece;
}

rw::SceneObject& MakeWater(rw::vec3 centre, float sizeX, float sizeZ, rw::Transform* parent) {
    rw::SceneObject& water = rw::SceneObject::Create("Water", parent);
    water.transform().SetLocalPosition(centre);
    water.transform().SetLocalScale({sizeX / 10, 1, sizeZ / 10});  // the plane is 10 x 10
    auto& r = water.AddComponent<rw::MeshRenderer>();
    r.mesh = PrimitiveMesh::Plane;
    r.material.color = rw::ColorFromHex(0x3FD6CF);
    return water;
}
