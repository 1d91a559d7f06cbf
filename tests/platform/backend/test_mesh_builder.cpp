// The primitive meshes: every triangle winds counter-clockwise seen from the side its normals
// point to, so none is culled from the outside (a flat disc's top shows, lit from above).
#include <gtest/gtest.h>

#include "platform/backend/mesh_builder.h"

namespace rw {
namespace {

TEST(MeshBuilder, EveryTriangleFacesTheWayItsNormalsPoint) {
    const std::pair<PrimitiveMesh, const char*> meshes[] = {
        {PrimitiveMesh::Box, "Box"},         {PrimitiveMesh::Cylinder, "Cylinder"}, {PrimitiveMesh::Sphere, "Sphere"},
        {PrimitiveMesh::Capsule, "Capsule"}, {PrimitiveMesh::Plane, "Plane"},       {PrimitiveMesh::Quad, "Quad"},
    };
    for (const auto& [kind, name] : meshes) {
        SCOPED_TRACE(name);
        const MeshData m = BuildPrimitive(kind);
        int checked = 0, wrong = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& c = m.vertices[m.indices[i + 2]];
            const vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-7f) continue;  // a pole's degenerate triangle
            ++checked;
            if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++wrong;
        }
        EXPECT_GT(checked, 0);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace rw
