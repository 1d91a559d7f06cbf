/*
 * Stores the blend-shape weights behind an index check, so a wrong index never reaches the array.
 */
#include "platform/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace rw {

SkinnedMeshRenderer::SkinnedMeshRenderer() { blobShadow = 0.45f; }

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= kBlendShapeCount) {
        Log::Warning("SetBlendShapeWeight: no blend shape " + std::to_string(index) + " on \"" + name() + "\"");
        return;
    }
    // Out-of-range weights are clamped, not refused: 130 is stored as 100.
    weights_[static_cast<size_t>(index)] = std::clamp(weight, 0.0f, 100.0f);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // Unlike the setter, a wrong index gives 0 here without a warning.
    if (index < 0 || index >= kBlendShapeCount) return 0;
    return weights_[static_cast<size_t>(index)];
}

}  // namespace rw
