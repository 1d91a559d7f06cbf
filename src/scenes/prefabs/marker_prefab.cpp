/*
 * Builds the objects that mark out a run: trigger boxes with their gameplay component, and bare
 * named points. The road markers share one helper that makes the object, sets up its box and
 * attaches the component, and the stop and success lines then hang a chequered band on it. The
 * returned object is left where its parent puts it, so the caller sets its place along the track.
 */
#include "scenes/prefabs/marker_prefab.h"

#include <algorithm>

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/mesh_parts.h"
#include "track/env_dead_zone.h"
#include "track/obstacle_slot.h"
#include "track/road_up_down_collider.h"
#include "track/stop_line.h"
#include "track/success_line.h"

namespace {

using parts::Part;
using rw::PrimitiveMesh;

// The box's centre is raised by half its height, so it stands on the object's origin: a size.y of
// 4 covers heights 0 to 4. T is added last, when the box is already set up.
template <class T>
T& Trigger(const char* name, rw::vec3 size, rw::Transform* parent) {
    rw::SceneObject& o = rw::SceneObject::Create(name, parent);
    auto& box = o.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(size);
    box.SetCenter({0, size.y * 0.5f, 0});
    return o.AddComponent<T>();
}

// A band across the road, two rows of squares, just above its surface; and a post at each side.
void Band(rw::Transform& parent, float width, rw::vec4 a, rw::vec4 b, rw::vec4 post) {
    // The count rounds down and the size is then stretched to fill the width: 6 wide gives 7
    // squares of about 0.86.
    const int squares = std::max(2, static_cast<int>(width / 0.8f));
    const float size = width / squares;
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < squares; ++i) {
            Part(parent, "Tile", PrimitiveMesh::Box, {-width * 0.5f + size * (i + 0.5f), 0.008f, (row - 0.5f) * size},
                 {size, 0.012f, size}, (i + row) % 2 == 0 ? a : b);
        }
    }
    // The posts stand 0.3 outside the band's ends, and the ball at 1.95 sits on a post that ends
    // at 1.8.
    for (float side : {-1.0f, 1.0f}) {
        Part(parent, "Tile", PrimitiveMesh::Box, {side * (width * 0.5f + 0.3f), 0.9f, 0}, {0.22f, 1.8f, 0.22f}, post);
        rw::MeshRenderer& ball = Part(parent, "Tile", PrimitiveMesh::Box, {side * (width * 0.5f + 0.3f), 1.95f, 0},
                                      {0.42f, 0.42f, 0.42f}, post);
        ball.mesh = PrimitiveMesh::Sphere;
    }
}

}  // namespace

StopLine& MakeStopLine(float width, rw::Transform* parent) {
    StopLine& line = Trigger<StopLine>("StopLine", {width + 2, 4, 1}, parent);
    // Where she stops: a pink and white chequered band.
    Band(line.transform(), width, rw::ColorFromHex(0xFFFFFF), rw::ColorFromHex(0xFF4F9A), rw::ColorFromHex(0xFF4F9A));
    return line;
}

SuccessLine& MakeSuccessLine(float width, rw::Transform* parent) {
    SuccessLine& line = Trigger<SuccessLine>("SuccessLine", {width + 2, 4, 1}, parent);
    // The very end: a gold and white band.
    Band(line.transform(), width, rw::ColorFromHex(0xFFFFFF), rw::ColorFromHex(0xFFC93C), rw::ColorFromHex(0xFFC93C));
    return line;
}

// This box stays centred on the origin, half of it below, so it does not use Trigger.
EnvDeadZone& MakeDeadZone(rw::vec3 size, rw::Transform* parent) {
    rw::SceneObject& o = rw::SceneObject::Create("EnvDeadZone", parent);
    auto& box = o.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(size);
    return o.AddComponent<EnvDeadZone>();
}

RoadUpDownCollider& MakeSlopeTrigger(float width, rw::Transform* parent) {
    return Trigger<RoadUpDownCollider>("RoadUpDownCollider", {width, 3, 0.6f}, parent);
}

ObstacleSlot& MakeObstacleSlot(const std::string& kind, float length, float width, rw::Transform* parent) {
    ObstacleSlot& slot = Trigger<ObstacleSlot>("ObstacleSlot", {width, 3, 1}, parent);
    slot.kind = kind;
    slot.length = length;
    slot.sceneObject().SetName("ObstacleSlot " + kind);
    // Dashes along both edges of the room, just above the road.
    for (float side : {-1.0f, 1.0f}) {
        // A dash covers z to z + 2 and the next starts at z + 4: a length of 10 gives dashes at 0,
        // 4 and 8, the last ending at 10.
        for (float z = 0; z < length; z += 4) {
            rw::SceneObject& dash = rw::SceneObject::Create("Dash", &slot.transform());
            dash.transform().SetLocalPosition({side * (width * 0.5f - 0.9f), 0.02f, z + 1});
            dash.transform().SetLocalScale({0.2f, 0.02f, 2});
            auto& r = dash.AddComponent<rw::MeshRenderer>();
            r.material.color = {1, 1, 1, 0.55f};
        }
    }
    return slot;
}

rw::SceneObject& MakePoint(const std::string& name, rw::Transform* parent) {
    return rw::SceneObject::Create(name, parent);
}
