#pragma once
// The procedural character: a smooth skinned body built of tapered tubes around the humanoid
// skeleton (humanoid_skeleton.h), whose blend shapes fill it out (0, fat) or slim it (1, thin).
// Clothes are regions of the body coloured from the outfit's palette; hair and the curtain are
// separate meshes. Model units: feet at y = 0, about 1.7 tall, facing +z.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/render/humanoid_skeleton.h"
#include "platform/render/skinned_mesh_renderer.h"

namespace rw {

// Colour regions of the body, indices into the outfit palette.
enum SkinRegion { kRegionSkin, kRegionTop, kRegionBottom, kRegionShoes, kRegionAccent, kRegionDark, kRegionHair, kRegionLips };
inline constexpr int kRegionCount = 8;

struct SkinVertex {
    vec3 position;
    vec3 normal;
    vec3 fat;        // offset at blend shape 0 = 100
    vec3 thin;       // offset at blend shape 1 = 100
    vec4 joints;     // indices (as floats)
    vec4 weights;
    float region;
};

struct SkinnedMeshData {
    std::vector<SkinVertex> vertices;
    std::vector<uint32_t> indices;
    bool headLocal = false;  // vertices are relative to the head joint (hair)
};

// The mesh of a model id (Models::...) in an outfit style.
SkinnedMeshData BuildCharacterMesh(const std::string& model, OutfitStyle style);

}  // namespace rw
