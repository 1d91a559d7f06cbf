#pragma once
// Renderers of primitive meshes. Switching a renderer off (SetEnabled(false)) hides it.
#include "platform/engine/component.h"
#include "platform/render/material.h"

namespace rw {

// Unit primitives, centred on the object: Box 1x1x1; Sphere diameter 1; Cylinder and Capsule
// diameter 1, height 2 along y; Plane 10x10 in xz facing +y; Quad 1x1 in xy facing -z.
enum class PrimitiveMesh { Box, Cylinder, Sphere, Capsule, Plane, Quad };

// What all renderers share: a material, a soft round shadow on the ground below.
class Renderer : public Component {
public:
    Material material;
    // Radius in world units of a round shadow drawn under the object; 0 draws none.
    float blobShadow = 0;
};

class MeshRenderer : public Renderer {
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int slot_ = -1;
};

}  // namespace rw
