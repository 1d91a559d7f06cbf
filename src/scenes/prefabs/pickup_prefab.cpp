/*
 * Builds a pickup as a root object that carries the trigger and the item component, with a child
 * called Look that carries the visible shapes. MakePickup branches on the kind twice: first to
 * pick the function that adds the shapes to Look, then to choose the item component and the
 * trigger's size. The shape functions work in Look's local space and keep no state. A new kind
 * needs its own case in the shape switch and in PickupColor, or it has no shapes and a white
 * burst, and it falls into the food branch unless it gets one of its own.
 */
#include "scenes/prefabs/pickup_prefab.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/mesh_parts.h"
#include "track/beauty_item.h"
#include "track/food_item.h"
#include "track/pickup_motion.h"
#include "track/slip_item.h"

namespace {

using parts::Part;
using rw::PrimitiveMesh;
using rw::vec3;
using rw::vec4;

vec4 Hex(uint32_t rgb) { return rw::ColorFromHex(rgb); }

// Cylinders are 2 high: a disc of height h is scale y = h / 2.
void Fries(rw::Transform& t) {
    // A red carton, wider at the top, with a fan of thick golden fries that reads from afar.
    Part(t, PrimitiveMesh::Box, {0, 0.28f, 0}, {0.5f, 0.56f, 0.36f}, Hex(0xE8373A));
    Part(t, PrimitiveMesh::Box, {0, 0.6f, 0}, {0.62f, 0.12f, 0.42f}, Hex(0xE8373A));
    // The carton's front face is at z = -0.36 / 2 = -0.18. The badge spans -0.195 to -0.175, so it
    // is sunk into the carton and still stands 0.015 proud of it.
    Part(t, PrimitiveMesh::Box, {0, 0.3f, -0.185f}, {0.2f, 0.2f, 0.02f}, Hex(0xFFD23F));  // the badge
    const float xs[] = {-0.24f, -0.16f, -0.08f, 0.0f, 0.08f, 0.16f, 0.24f, -0.2f, -0.1f, 0.0f, 0.1f, 0.2f};
    for (int i = 0; i < 12; ++i) {
        // The first seven fries are the front row, the last five the back row, set 0.06 higher to
        // show over the front.
        const bool back = i >= 7;
        // (i * 5) % 3 repeats 0, 2, 1, so neighbours in the front row get centres at 0.82, 0.94
        // and 0.88 instead of one flat line. The tilt grows away from the middle: 0.24 * 40 gives
        // 9.6 degrees at the ends, none at x = 0.
        Part(t, PrimitiveMesh::Box, {xs[i], 0.82f + 0.06f * ((i * 5) % 3) + (back ? 0.06f : 0), back ? 0.08f : -0.06f},
             {0.1f, 0.55f, 0.1f}, Hex(back ? 0xF5B82E : 0xFFD84A), {0, 0, (xs[i] * 40.0f)});
    }
}

void Burger(rw::Transform& t, int patties) {
    const vec4 bun = Hex(0xE3A048), patty = Hex(0x6B3A1F), lettuce = Hex(0x6CCB45), cheese = Hex(0xFFC928);
    float y = 0.08f;
    Part(t, PrimitiveMesh::Cylinder, {0, y, 0}, {0.8f, 0.08f, 0.8f}, bun);
    // The bun ends at 0.16 and a patty reaches 0.07 below its centre, so a step of 0.15 to 0.23
    // makes them touch.
    y += 0.15f;
    for (int i = 0; i < patties; ++i) {
        Part(t, PrimitiveMesh::Cylinder, {0, y, 0}, {0.84f, 0.07f, 0.84f}, patty);
        Part(t, PrimitiveMesh::Box, {0, y + 0.09f, 0}, {0.72f, 0.03f, 0.72f}, cheese, {0, 45, 0});
        Part(t, PrimitiveMesh::Cylinder, {0, y + 0.14f, 0}, {0.9f, 0.025f, 0.9f}, lettuce);
        y += 0.26f;
        // A middle bun goes only between two patties; after the last one y is left for the top
        // bun.
        if (i + 1 < patties) {
            Part(t, PrimitiveMesh::Cylinder, {0, y, 0}, {0.8f, 0.05f, 0.8f}, bun);
            y += 0.12f;
        }
    }
    Part(t, PrimitiveMesh::Sphere, {0, y + 0.08f, 0}, {0.82f, 0.42f, 0.82f}, bun);
}

void Broccoli(rw::Transform& t) {
    Part(t, PrimitiveMesh::Cylinder, {0, 0.25f, 0}, {0.18f, 0.25f, 0.18f}, Hex(0x9BD46A));
    const vec4 green = Hex(0x2E9E3E);
    Part(t, PrimitiveMesh::Sphere, {0, 0.7f, 0}, {0.5f, 0.45f, 0.5f}, green);
    Part(t, PrimitiveMesh::Sphere, {-0.22f, 0.58f, 0.05f}, {0.36f, 0.34f, 0.36f}, green);
    Part(t, PrimitiveMesh::Sphere, {0.22f, 0.6f, -0.05f}, {0.36f, 0.34f, 0.36f}, green);
}

void Cucumber(rw::Transform& t) {
    // Lying across the run, bright green with a pale cut end towards her.
    Part(t, PrimitiveMesh::Capsule, {0, 0.3f, 0}, {0.36f, 0.45f, 0.36f}, Hex(0x3DAA45), {0, 0, 70});
    Part(t, PrimitiveMesh::Cylinder, {0.47f, 0.46f, 0}, {0.24f, 0.02f, 0.24f}, Hex(0xDDF7B0), {0, 0, 70});
    for (float x : {-0.3f, 0.0f, 0.3f}) {
        Part(t, PrimitiveMesh::Sphere, {x, 0.36f + x * 0.35f, -0.17f}, {0.06f, 0.06f, 0.06f}, Hex(0x9BE38A));
    }
}

void Salad(rw::Transform& t) {
    // A white bowl with a mint rim, heaped high with leaves and two cherry tomatoes.
    Part(t, PrimitiveMesh::Sphere, {0, 0.25f, 0}, {1.0f, 0.5f, 1.0f}, Hex(0xFFFFFF));
    Part(t, PrimitiveMesh::Cylinder, {0, 0.44f, 0}, {0.96f, 0.03f, 0.96f}, Hex(0x9FE3D6));
    Part(t, PrimitiveMesh::Sphere, {0, 0.5f, 0}, {0.84f, 0.36f, 0.84f}, Hex(0x58B947));
    const vec3 leaves[] = {{-0.22f, 0.62f, 0.1f}, {0.2f, 0.63f, -0.12f}, {0.05f, 0.7f, 0.18f}, {-0.05f, 0.68f, -0.2f},
                           {0.0f, 0.76f, 0.0f}};
    for (vec3 p : leaves) Part(t, PrimitiveMesh::Sphere, p, {0.36f, 0.22f, 0.36f}, Hex(0x8BE05E));
    Part(t, PrimitiveMesh::Sphere, {0.24f, 0.7f, -0.14f}, {0.2f, 0.2f, 0.2f}, Hex(0xE8413A));
    Part(t, PrimitiveMesh::Sphere, {-0.22f, 0.7f, -0.1f}, {0.18f, 0.18f, 0.18f}, Hex(0xE8413A));
}

void Key(rw::Transform& t) {
    const vec4 gold = Hex(0xFFC93C);
    Part(t, PrimitiveMesh::Cylinder, {0, 0.95f, 0}, {0.42f, 0.05f, 0.42f}, gold, {90, 0, 0});
    // Narrower than the gold disc but 0.06 deep to each side against 0.05, so it stands 0.01 proud
    // on both faces and reads as a hole. Equal depths would make the faces coincide.
    Part(t, PrimitiveMesh::Cylinder, {0, 0.95f, 0}, {0.2f, 0.06f, 0.2f}, Hex(0xFFF1B8), {90, 0, 0});
    Part(t, PrimitiveMesh::Box, {0, 0.45f, 0}, {0.1f, 0.7f, 0.08f}, gold);
    Part(t, PrimitiveMesh::Box, {0.12f, 0.2f, 0}, {0.16f, 0.08f, 0.08f}, gold);
    Part(t, PrimitiveMesh::Box, {0.1f, 0.36f, 0}, {0.12f, 0.08f, 0.08f}, gold);
}

// golden swaps the colours of the collar and the stick; the base stays gold and the tip red either
// way.
void Lipstick(rw::Transform& t, bool golden) {
    const vec4 gold = Hex(0xF2C14E), red = Hex(0xE0143C);
    Part(t, PrimitiveMesh::Cylinder, {0, 0.22f, 0}, {0.32f, 0.22f, 0.32f}, gold);
    Part(t, PrimitiveMesh::Cylinder, {0, 0.47f, 0}, {0.26f, 0.05f, 0.26f}, golden ? red : gold);
    Part(t, PrimitiveMesh::Cylinder, {0, 0.68f, 0}, {0.2f, 0.18f, 0.2f}, golden ? gold : red);
    Part(t, PrimitiveMesh::Sphere, {0, 0.87f, 0}, {0.2f, 0.2f, 0.2f}, red, {20, 0, 0});
}

void Mud(rw::Transform& t) {
    // Stacked clear of the road and of each other, so no face fights another for depth.
    Part(t, PrimitiveMesh::Cylinder, {0, 0.05f, 0}, {2.0f, 0.03f, 1.6f}, Hex(0x7A4A22));
    // This disc spans 0.04 to 0.10 in height and the one below 0.02 to 0.08, which keeps their top
    // faces 0.02 apart.
    Part(t, PrimitiveMesh::Cylinder, {0.3f, 0.07f, 0.2f}, {1.0f, 0.03f, 0.8f}, Hex(0x5C3517));
    Part(t, PrimitiveMesh::Sphere, {-0.5f, 0.08f, -0.2f}, {0.3f, 0.12f, 0.3f}, Hex(0x8D5A2B));
    Part(t, PrimitiveMesh::Sphere, {0.6f, 0.07f, -0.35f}, {0.22f, 0.1f, 0.22f}, Hex(0x8D5A2B));
}

// Used only for kinds that get a FoodItem. A key is one of them and has no case here, so its item
// type is None.
ItemType ItemTypeOf(PickupKind kind) {
    switch (kind) {
        case PickupKind::Lipstick: return ItemType::Lipstick;
        case PickupKind::FoodSizeS: return ItemType::FoodSizeS;
        case PickupKind::FoodSizeM: return ItemType::FoodSizeM;
        case PickupKind::FoodSizeL: return ItemType::FoodSizeL;
        case PickupKind::VeggiesSizeS: return ItemType::VeggiesSizeS;
        case PickupKind::VeggiesSizeM: return ItemType::VeggiesSizeM;
        case PickupKind::VeggiesSizeL: return ItemType::VeggiesSizeL;
        default: return ItemType::None;
    }
}

}  // namespace

// The lipstick's threshold, beauty above 1, is the one MakePickup uses for the golden look; change
// both together or the burst stops matching the model.
vec4 PickupColor(const PickupData& data) {
    switch (data.kind) {
        case PickupKind::Lipstick: return data.beauty.beauty > 1 ? Hex(0xFFD54A) : Hex(0xFF3D6E);
        case PickupKind::FoodSizeS: return Hex(0xFFD23F);
        case PickupKind::FoodSizeM:
        case PickupKind::FoodSizeL: return Hex(0xF29A3A);
        case PickupKind::VeggiesSizeS:
        case PickupKind::VeggiesSizeM:
        case PickupKind::VeggiesSizeL: return Hex(0x5FD35B);
        case PickupKind::Key: return Hex(0xFFE07A);
        case PickupKind::Mud: return Hex(0x7A4A22);
    }
    return Hex(0xFFFFFF);
}

rw::SceneObject& MakePickup(const PickupData& data, rw::Transform* parent) {
    rw::SceneObject& root = rw::SceneObject::Create(PickupKindName(data.kind), parent);
    const int layer = rw::LayerMask::NameToLayer("Pickup");
    // An unknown layer name comes back negative, and layer 0 is used then.
    root.SetLayer(layer >= 0 ? layer : 0);
    auto& trigger = root.AddComponent<rw::BoxCollider>();
    trigger.SetIsTrigger(true);

    // The motion goes on this child, not on the root, so the trigger does not spin or bob with the
    // shapes.
    rw::SceneObject& look = rw::SceneObject::Create("Look", &root.transform());
    const bool mud = data.kind == PickupKind::Mud;
    // Mud lies on the road, so it gets neither motion nor the lift of 0.2.
    if (!mud) {
        auto& motion = look.AddComponent<PickupMotion>();
        motion.spinDegreesPerSecond = data.kind == PickupKind::Key ? 120 : 40;
        motion.bobHeight = 0.12f;
        look.transform().SetLocalPosition({0, 0.2f, 0});
    }
    rw::Transform& t = look.transform();
    switch (data.kind) {
        case PickupKind::FoodSizeS: Fries(t); break;
        case PickupKind::FoodSizeM: Burger(t, 1); break;
        case PickupKind::FoodSizeL: Burger(t, 3); break;
        case PickupKind::VeggiesSizeS: Broccoli(t); break;
        case PickupKind::VeggiesSizeM: Cucumber(t); break;
        case PickupKind::VeggiesSizeL: Salad(t); break;
        case PickupKind::Key: Key(t); break;
        case PickupKind::Lipstick: Lipstick(t, data.beauty.beauty > 1); break;
        case PickupKind::Mud: Mud(t); break;
    }
    // Has to follow the switch: before the shapes exist there is no renderer to find and the
    // shadow setting would be skipped.
    if (auto* first = look.GetComponentInChildren<rw::MeshRenderer>()) first->blobShadow = mud ? 0 : 0.45f;

    const vec4 colour = PickupColor(data);
    if (mud) {
        // Centred at half its height, the box runs from the ground to 0.6; the other kinds use 1.6
        // and 0.8 for the same reason.
        trigger.SetSize({1.8f, 0.6f, 1.5f});
        trigger.SetCenter({0, 0.3f, 0});
        root.AddComponent<SlipItem>().splashColor = colour;
    } else if (data.kind == PickupKind::Lipstick) {
        trigger.SetSize({1.0f, 1.6f, 1.0f});
        trigger.SetCenter({0, 0.8f, 0});
        auto& item = root.AddComponent<BeautyItem>();
        item.beauty = data.beauty;
        item.popColor = colour;
    } else {
        trigger.SetSize({1.2f, 1.6f, 1.2f});
        trigger.SetCenter({0, 0.8f, 0});
        auto& item = root.AddComponent<FoodItem>();
        item.foodInfo = data.food;
        item.itemType = ItemTypeOf(data.kind);
        item.popColor = colour;
    }
    return root;
}
