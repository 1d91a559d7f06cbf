#include "scenes/prefabs/marker_prefab.h"

#include "platform/engine/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "track/env_dead_zone.h"
#include "track/obstacle_slot.h"
#include "track/road_up_down_collider.h"
#include "track/stop_line.h"
#include "track/success_line.h"

namespace {

template <class T>
T& Trigger(const char* name, rw::vec3 size, rw::Transform* parent) {
    rw::SceneObject& o = rw::SceneObject::Create(name, parent);
    auto& box = o.AddComponent<rw::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(size);
    box.SetCenter({0, size.y * 0.5f, 0});
    return o.AddComponent<T>();
}

}  // namespace

StopLine& MakeStopLine(float width, rw::Transform* parent) {
    return Trigger<StopLine>("StopLine", {width + 2, 4, 1}, parent);
}

SuccessLine& MakeSuccessLine(float width, rw::Transform* parent) {
    return Trigger<SuccessLine>("SuccessLine", {width + 2, 4, 1}, parent);
}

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
