#pragma once
// Geometry of the primitive meshes (positions and normals), built once on the CPU.
#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/mesh_renderer.h"

namespace rw {

struct MeshVertex {
    vec3 position;
    vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    float boundingRadius = 0;  // from the local origin
};

MeshData BuildPrimitive(PrimitiveMesh mesh);

}  // namespace rw
