#include "platform/physics/layer_mask.h"

#include <array>

namespace rw {
namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[LayerMask::kDefault] = "Default";
    n[LayerMask::kTransparentFX] = "TransparentFX";
    n[LayerMask::kIgnoreRaycast] = "Ignore Raycast";
    n[LayerMask::kWater] = "Water";
    n[LayerMask::kUI] = "UI";
    return n;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}

bool BuiltIn(int layer) {
    return layer == LayerMask::kDefault || layer == LayerMask::kTransparentFX || layer == LayerMask::kIgnoreRaycast ||
           layer == LayerMask::kWater || layer == LayerMask::kUI;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (auto name : names) mask = mask | Layer(NameToLayer(name));
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount || BuiltIn(layer)) return false;
    int owner = NameToLayer(name);
    if (owner >= 0 && owner != layer) return false;
    Names()[layer] = std::string(name);
    return true;
}

void LayerMask::ResetNames() { Names() = BuiltInNames(); }

}  // namespace rw
