#pragma once
// Build and deployment settings: a flat JSON object in data/settings.json (strings, numbers,
// bools), each value overridable by the environment variable RUNWAY_<KEY>, the key upper-cased
// with dots as underscores ("ads.sdkKey" -> RUNWAY_ADS_SDKKEY). Reads are thread-safe.
#include <filesystem>
#include <string>
#include <string_view>

namespace rw {

class Settings {
public:
    // Replaces the loaded values with the file's. A missing file leaves defaults (a warning);
    // a malformed file or field is an error line naming the file and the field, and the
    // well-formed fields are kept. Returns false on any problem; error gets the first one.
    static bool Load(const std::filesystem::path& file, std::string* error = nullptr);
    // Load(Paths::ContentDir() / "settings.json").
    static bool LoadDefault(std::string* error = nullptr);

    // Environment first, then the file, then defaultValue. A value that does not convert
    // (GetInt of "abc") gives defaultValue and a warning.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    // true/false, 1/0, yes/no, on/off (any case).
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static bool Has(std::string_view key);

    // Sets a value in memory (tests, command-line switches); the environment still wins.
    static void Set(std::string_view key, std::string_view value);
    // Forgets every loaded and set value.
    static void Clear();

    // "ads.sdkKey" -> "RUNWAY_ADS_SDKKEY".
    static std::string EnvironmentName(std::string_view key);
};

}  // namespace rw
