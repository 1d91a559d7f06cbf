/*
 * Keeps one table of 32 layer names for the whole process and translates between names, numbers
 * and masks. Lookups by name scan the table in FindLayer. SetLayerName changes a single slot,
 * while the two loaders parse JSON and hand it to ApplyNames, which replaces all the user names at
 * once. The table is shared without a lock, so changes must not run alongside lookups.
 */
#include "platform/physics/layer_mask.h"

#include <array>
#include <set>

#include "platform/engine/json_fields.h"
#include "platform/engine/log.h"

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

// Built on first use, so it is ready even for calls made during static initialisation. Callers get
// the shared table itself and can write through the reference.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = BuiltInNames();
    return names;
}

bool BuiltIn(int layer) {
    return layer == LayerMask::kDefault || layer == LayerMask::kTransparentFX || layer == LayerMask::kIgnoreRaycast ||
           layer == LayerMask::kWater || layer == LayerMask::kUI;
}

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxNameLength = 64;

int FindLayer(std::string_view name) {
    // Unnamed slots hold an empty string, so without this an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < LayerMask::kLayerCount; ++i) {
        if (names[i] == name) return i;
    }
    return -1;
}

// Checks a whole table before it replaces the user names, so a bad file changes nothing.
std::string ApplyNames(const Json& json, const std::string& source) {
    JsonFields top(json, source);
    const Json* layers = top.Take("layers");
    if (!top.Finish()) return top.error();
    if (!layers || !layers->is_object()) {
        top.Fail("layers", "an object of layer name -> layer number");
        return top.error();
    }
    // Starts out empty, so a user layer that the JSON does not mention loses its name when the
    // table is taken over.
    std::array<std::string, LayerMask::kLayerCount> names;
    for (const auto& [name, number] : layers->items()) {
        const std::string field = "layers." + name;
        if (name.empty() || name.size() > kMaxNameLength) {
            top.Fail(field, "a name of 1.." + std::to_string(kMaxNameLength) + " bytes");
            return top.error();
        }
        // The lookup sees the names in force now. A match on a user layer is no obstacle, since
        // those names are about to be replaced.
        const int builtIn = FindLayer(name);
        if (builtIn >= 0 && BuiltIn(builtIn)) {
            top.Fail(field, "a name that is not a built-in layer's");
            return top.error();
        }
        // Compared as 64-bit values, so a huge number cannot wrap into range; the cast to int
        // happens only after the range checks pass.
        if (!number.is_number_integer() || number.get<int64_t>() < 0 || number.get<int64_t>() >= LayerMask::kLayerCount ||
            BuiltIn(static_cast<int>(number.get<int64_t>()))) {
            top.Fail(field, "a user layer number: 3 or 6..31");
            return top.error();
        }
        std::string& slot = names[static_cast<size_t>(number.get<int64_t>())];
        if (!slot.empty()) {
            top.Fail(field, "a layer number no other name has (\"" + slot + "\" has it)");
            return top.error();
        }
        slot = name;
    }
    // Built-in slots are skipped because they are always empty in the new table and would be
    // wiped.
    for (int i = 0; i < LayerMask::kLayerCount; ++i) {
        if (!BuiltIn(i)) Names()[static_cast<size_t>(i)] = names[static_cast<size_t>(i)];
    }
    return {};
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const int layer = FindLayer(name);
    if (layer < 0) {
        // Once per name: callers often ask every frame, and one line is enough to spot a typo.
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(std::string(name)).second) {
            Log::Warning("LayerMask: no layer is named \"" + std::string(name) + "\"");
        }
    }
    return layer;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // Layer turns the -1 of an unknown name into an empty mask, so no shift by a negative count
    // takes place.
    for (auto name : names) mask = mask | Layer(NameToLayer(name));
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount || BuiltIn(layer)) return false;
    // Giving a layer the name it already has succeeds. An empty name finds no owner and so clears
    // the slot.
    int owner = FindLayer(name);
    if (owner >= 0 && owner != layer) return false;
    Names()[layer] = std::string(name);
    return true;
}

void LayerMask::ResetNames() { Names() = BuiltInNames(); }
std::string LayerMask::LoadNames(const std::filesystem::path& file) {
    std::string error;
    std::optional<Json> json = ReadJsonContent(file, kMaxFileBytes, error);
    return json ? ApplyNames(*json, file.string()) : error;
}

std::string LayerMask::LoadNamesJson(std::string_view text, const std::string& source) {
    std::string error;
    std::optional<Json> json = ParseJsonContent(text, source, kMaxFileBytes, error);
    return json ? ApplyNames(*json, source) : error;
}

}  // namespace rw
