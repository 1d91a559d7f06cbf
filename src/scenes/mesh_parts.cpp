/*
 * Turns each call into a new child object with a local pose and one mesh renderer, and hands the
 * renderer back so the caller can set further properties on it; the shorter overload forwards to
 * the named one, so both build alike.
 */
#include "scenes/mesh_parts.h"

#include "platform/engine/scene_object.h"

namespace parts {

rw::MeshRenderer& Part(rw::Transform& parent, const char* name, rw::PrimitiveMesh mesh, rw::vec3 position,
                       rw::vec3 scale, rw::vec4 colour, rw::vec3 euler) {
    rw::SceneObject& o = rw::SceneObject::Create(name, &parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    o.transform().SetLocalEulerAngles(euler);
    auto& r = o.AddComponent<rw::MeshRenderer>();
    r.mesh = mesh;
    r.material.color = colour;
    return r;
}

rw::MeshRenderer& Part(rw::Transform& parent, rw::PrimitiveMesh mesh, rw::vec3 position, rw::vec3 scale,
                       rw::vec4 colour, rw::vec3 euler) {
    return Part(parent, "Part", mesh, position, scale, colour, euler);
}

}  // namespace parts
