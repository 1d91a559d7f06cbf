#pragma once
// Layers 0..31 of scene objects, their names and bit masks of them.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rw {

struct LayerMask {
    uint32_t value = 0;

    static constexpr int kLayerCount = 32;
    // Built-in layer numbers; their names cannot be changed.
    static constexpr int kDefault = 0;
    static constexpr int kTransparentFX = 1;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kWater = 4;
    static constexpr int kUI = 5;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // Every layer but "Ignore Raycast": what a raycast hits unless told otherwise.
    static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1u << kIgnoreRaycast)); }
    static constexpr LayerMask Layer(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask(0u);
    }

    constexpr bool Contains(int layer) const { return (value & Layer(layer).value) != 0; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;

    // The layer of a name, or -1 (and a warning, once per name) when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
    // The mask of the named layers; an unknown name adds nothing and is warned about as above.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Names a user layer (3, 6..31; an empty name clears it). False for a built-in layer, a
    // number out of range, or a name that another layer already has.
    static bool SetLayerName(int layer, std::string_view name);
    // Only the built-in names again (tests).
    static void ResetNames();

    // The user layers' names as authored, replacing every user name given before:
    //   {"layers": {"Road": 8, "Player": 9}}
    // Names are non-empty and unique, numbers are user layers. A bad file changes nothing; the
    // message (empty on success) names the file, the field and what was expected.
    static std::string LoadNames(const std::filesystem::path& file);
    static std::string LoadNamesJson(std::string_view text, const std::string& source);
};

}  // namespace rw
