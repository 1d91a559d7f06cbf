// Settings: a settings file through Settings::Load, then every key it names read as each type.
// links: rw_system
// seeds: data/settings.json
// max_len: 16384
// dict: fuzz/json.dict
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/system/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto file = rw::fuzz::ScratchDir() / "settings.json";
    rw::fuzz::WriteBytes(file, rw::fuzz::Text(data, size));
    std::string error;
    rw::Settings::Load(file, &error);

    // The keys as a reader would name them; Settings keeps no list of its own.
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_object()) {
        for (const auto& item : json.items()) {
            const std::string& key = item.key();
            rw::Settings::GetString(key);
            rw::Settings::GetInt(key);
            rw::Settings::GetBool(key);
            // A number or the default: a caller may sleep or scale by it.
            if (!std::isfinite(rw::Settings::GetFloat(key, 1.0f))) std::abort();
        }
    }
    return 0;
}
