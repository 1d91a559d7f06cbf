/*
 * Builds the primitive shapes as vertices with normals plus triangle indices. BuildPrimitive picks
 * the shape; flat ones are put together from Quad and round ones from Lathe, which sweeps a
 * profile around the y axis. Both helpers append to the mesh they are given, offsetting indices by
 * the vertices already there, so a shape can combine several calls. Triangles wind
 * counter-clockwise seen from outside.
 */
#include "platform/backend/mesh_builder.h"

#include <cmath>

namespace rw {
namespace {

constexpr float kPi = 3.14159265358979f;

// Each call adds its own four vertices, so adjoining faces share no normals and edges stay sharp.
// n is stored as given and must have unit length.
void Quad(MeshData& m, vec3 origin, vec3 u, vec3 v, vec3 n) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, n});
    m.vertices.push_back({origin + u, n});
    m.vertices.push_back({origin + u + v, n});
    m.vertices.push_back({origin + v, n});
    // Counter-clockwise seen from the normal's side.
    vec3 cross = glm::cross(u, v);
    // Plane shows the second case: u = (10, 0, 0) and v = (0, 0, 10) have a cross product pointing
    // down while n points up, so the order is reversed.
    if (glm::dot(cross, n) >= 0) {
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    } else {
        m.indices.insert(m.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    Quad(m, {-h, -h, h}, {2 * h, 0, 0}, {0, 2 * h, 0}, {0, 0, 1});
    Quad(m, {h, -h, -h}, {-2 * h, 0, 0}, {0, 2 * h, 0}, {0, 0, -1});
    Quad(m, {h, -h, h}, {0, 0, -2 * h}, {0, 2 * h, 0}, {1, 0, 0});
    Quad(m, {-h, -h, -h}, {0, 0, 2 * h}, {0, 2 * h, 0}, {-1, 0, 0});
    Quad(m, {-h, h, h}, {2 * h, 0, 0}, {0, 0, -2 * h}, {0, 1, 0});
    Quad(m, {-h, -h, -h}, {2 * h, 0, 0}, {0, 0, 2 * h}, {0, -1, 0});
    return m;
}

// A surface of revolution around y: profile points (radius, y) with their 2D normals.
void Lathe(MeshData& m, const std::vector<vec2>& profile, const std::vector<vec2>& normals, int segments) {
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // The seam column is stored twice, at s = 0 and s = segments, so the index loop never has
        // to wrap; 24 segments make 25 vertices per ring.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({{profile[r].x * c, profile[r].y, profile[r].x * sn},
                                  glm::normalize(vec3(normals[r].x * c, normals[r].y, normals[r].x * sn))});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            uint32_t b = a + stride;
            // This order faces outwards only if the profile climbs in y, so callers must list it
            // from bottom to top.
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

MeshData Sphere(float radius, float halfHeight, int rings, int segments) {
    // A capsule when halfHeight > 0: two hemispheres 2 halfHeight apart (rings must be even).
    MeshData m;
    std::vector<vec2> profile, normals;
    for (int i = 0; i <= rings; ++i) {
        const float phi = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        const float r = radius * std::cos(phi);
        // The equator is stored twice, and the gap between the copies becomes the straight wall.
        // An odd ring count would have no ring at phi = 0. The capsule here, with radius and
        // halfHeight 0.5, spans y from -1 to 1.
        if (halfHeight > 0 && i == rings / 2) {
            profile.push_back({r, -halfHeight});
            normals.push_back({1, 0});
            profile.push_back({r, halfHeight});
            normals.push_back({1, 0});
            continue;
        }
        profile.push_back({r, radius * std::sin(phi) + (i < rings / 2 ? -halfHeight : halfHeight)});
        normals.push_back({std::cos(phi), std::sin(phi)});
    }
    Lathe(m, profile, normals, segments);
    return m;
}

MeshData Cylinder() {
    MeshData m;
    // Wall and caps are separate sweeps, so the rim has both sideways and vertical normals and
    // shades as a hard edge.
    Lathe(m, {{0.5f, -1}, {0.5f, 1}}, {{1, 0}, {1, 0}}, 24);
    // Caps run from the rim in on top and from the centre out below, so they wind like the wall
    // and face out.
    Lathe(m, {{0.5f, 1}, {0, 1}}, {{0, 1}, {0, 1}}, 24);
    Lathe(m, {{0, -1}, {0.5f, -1}}, {{0, -1}, {0, -1}}, 24);
    return m;
}

MeshData Plane() {
    MeshData m;
    Quad(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
    return m;
}

MeshData QuadMesh() {
    MeshData m;
    Quad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return m;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveMesh mesh) {
    MeshData m;
    switch (mesh) {
        case PrimitiveMesh::Box: m = Box(); break;
        case PrimitiveMesh::Cylinder: m = Cylinder(); break;
        case PrimitiveMesh::Sphere: m = Sphere(0.5f, 0, 16, 24); break;
        case PrimitiveMesh::Capsule: m = Sphere(0.5f, 0.5f, 16, 24); break;
        case PrimitiveMesh::Plane: m = Plane(); break;
        case PrimitiveMesh::Quad: m = QuadMesh(); break;
    }
    // The radius is measured from the model's origin, after the shape is complete: the box gets
    // about 0.87 and the cylinder, 2 units tall, about 1.12.
    for (auto& v : m.vertices) m.boundingRadius = std::max(m.boundingRadius, glm::length(v.position));
    return m;
}

}  // namespace rw
