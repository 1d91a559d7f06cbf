#pragma once
// The one-colour primitive shapes the props, obstacles and stages are modelled from.
#include "platform/engine/math.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_renderer.h"

namespace parts {

// A child of `parent` drawn as `mesh` in `colour`, at a local position, scale and rotation (degrees).
rw::MeshRenderer& Part(rw::Transform& parent, const char* name, rw::PrimitiveMesh mesh, rw::vec3 position,
                       rw::vec3 scale, rw::vec4 colour, rw::vec3 euler = rw::vec3(0));
// The same, named "Part".
rw::MeshRenderer& Part(rw::Transform& parent, rw::PrimitiveMesh mesh, rw::vec3 position, rw::vec3 scale,
                       rw::vec4 colour, rw::vec3 euler = rw::vec3(0));

}  // namespace parts
