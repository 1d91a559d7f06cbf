/*
 * Resolves each setting by key from three layers: a process environment variable first, then a
 * value set at run time, then one loaded from the JSON file. The typed getters share one lookup
 * and convert what it finds to the type asked for, falling back to the caller's default when the
 * key is absent or, with a warning, when the value does not fit. The run-time and file layers are
 * one process-wide state behind a reader-writer lock, so reads can run side by side while loads
 * and changes are exclusive.
 */
#include "platform/system/settings.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "platform/engine/files.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"
#include "platform/system/paths.h"

namespace rw {
namespace {

struct SettingsState {
    std::shared_mutex mutex;
    // The two layers stay apart so that reloading the file leaves run-time values in place.
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, Json, std::less<>> fromFile;
    std::map<std::string, Json, std::less<>> set;
};

SettingsState& State() {
    // Built on first use, which C++ makes safe when several threads arrive at once.
    static SettingsState state;
    return state;
}

// The environment's text, else the stored value; nothing when neither holds the key.
std::optional<Json> Lookup(std::string_view key) {
    // The variable is read again at every lookup. One that is present but empty still wins over
    // the stored layers.
    const std::string env = Settings::EnvironmentName(key);
    if (const char* value = std::getenv(env.c_str())) return Json(std::string(value));
    SettingsState& s = State();
    std::shared_lock lock(s.mutex);
    // Returns a copy, so callers can convert the value after the lock is released, even if a load
    // replaces the maps meanwhile.
    if (auto it = s.set.find(key); it != s.set.end()) return it->second;
    if (auto it = s.fromFile.find(key); it != s.fromFile.end()) return it->second;
    return std::nullopt;
}

// Nothing remembers earlier warnings, so a bad value is logged again at each read.
void WarnUnconverted(std::string_view key, const Json& value, const char* what) {
    Log::Warning("setting '" + std::string(key) + "': " + value.dump() + " is not " + what +
                 "; using the default");
}

}  // namespace

// Key "audio.max-gain" gives RUNWAY_AUDIO_MAX_GAIN. Dot and dash both become an underscore, so
// keys differing only there share one variable. The unsigned char cast is needed because toupper
// is undefined for negative char values.
std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "RUNWAY_";
    for (char c : key) {
        if (c == '.' || c == '-') name += '_';
        else name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// Replaces the whole file layer, even on failure: an unreadable or invalid file leaves it empty,
// dropping what an earlier load had stored.
bool Settings::Load(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& message, bool isError) {
        if (isError) Log::Error(message);
        else Log::Warning(message);
        // The caller gets only the first message; the log gets all of them.
        if (error && error->empty()) *error = message;
    };
    if (error) error->clear();
    std::map<std::string, Json, std::less<>> values;
    bool ok = true;

    std::string why;
    std::optional<std::string> text = ReadFile(file, &why);
    std::optional<Json> parsed;
    if (!text) {
        // A missing file is an ordinary case (the defaults serve); one that cannot be read is not.
        const bool missing = !std::filesystem::exists(file);
        fail(file.string() + (missing ? ": not found" : ": cannot read (" + why + ")") +
                 "; settings keep their defaults",
             !missing);
        ok = false;
    } else if (parsed = ParseJson(*text, &why); !parsed) {
        // Cuts the parser's own prefix, since the message below already says the JSON is not
        // valid.
        const std::string_view prefix = "invalid JSON: ";
        if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
        fail(file.string() + ": not valid JSON (" + why + "); settings keep their defaults", true);
        ok = false;
    } else {
        const Json& root = *parsed;
        if (!root.is_object()) {
            fail(file.string() + ": expected an object of settings", true);
            ok = false;
        } else {
            for (auto& [key, value] : root.items()) {
                // A bad field is skipped without rejecting the rest: {"a": 1, "b": null} stores a,
                // reports b and returns false.
                if (value.is_string() || value.is_number() || value.is_boolean()) {
                    values[key] = value;
                } else {
                    fail(file.string() + ": field '" + key + "': expected a string, number or boolean", true);
                    ok = false;
                }
            }
        }
    }
    // Locked only now, so readers never wait for file access or parsing.
    SettingsState& s = State();
    std::unique_lock lock(s.mutex);
    s.fromFile = std::move(values);
    return ok;
}

bool Settings::LoadDefault(std::string* error) {
    return Load(Paths::ContentDir() / "settings.json", error);
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    auto value = Lookup(key);
    if (!value) return std::string(defaultValue);
    if (value->is_string()) return value->get<std::string>();
    return value->dump();  // numbers and bools as written
}

int Settings::GetInt(std::string_view key, int defaultValue) {
    auto value = Lookup(key);
    if (!value) return defaultValue;
    std::optional<long long> v;
    if (value->is_number_integer()) {
        // An unsigned value above the long long maximum leaves v empty and so ends in the default,
        // where a plain conversion would turn it negative.
        if (value->is_number_unsigned()) {
            auto u = value->get<unsigned long long>();
            if (u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
                v = static_cast<long long>(u);
        } else {
            v = value->get<long long>();
        }
    } else if (value->is_string()) {
        v = ParseWhole<long long>(Trim(value->get<std::string>()));
    }
    // Going through long long lets 3000000000 be seen as too big for an int and refused, not
    // wrapped. A JSON number with a fraction part leaves v empty and is refused too.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
        WarnUnconverted(key, *value, "an integer");
        return defaultValue;
    }
    return static_cast<int>(*v);
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
    auto value = Lookup(key);
    if (!value) return defaultValue;
    // Kept as a double until checked, so 1e39 is still finite here and the range test catches it.
    // NaN needs isfinite, as its comparison with the maximum is false.
    std::optional<double> v;
    if (value->is_number()) v = value->get<double>();
    else if (value->is_string()) v = ParseReal(Trim(value->get<std::string>()));
    // A double past a float's range would read as infinity.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > std::numeric_limits<float>::max()) {
        WarnUnconverted(key, *value, "a number");
        return defaultValue;
    }
    return static_cast<float>(*v);
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
    auto value = Lookup(key);
    if (!value) return defaultValue;
    if (value->is_boolean()) return value->get<bool>();
    // Only 0 and 1 count as booleans; 2 falls through to the warning and the default.
    if (value->is_number_integer()) {
        auto v = value->get<long long>();
        if (v == 0 || v == 1) return v == 1;
    }
    if (value->is_string()) {
        std::string t = Lower(Trim(value->get<std::string>()));
        if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
        if (t == "false" || t == "0" || t == "no" || t == "off") return false;
    }
    WarnUnconverted(key, *value, "a boolean");
    return defaultValue;
}

// True even for a value that the typed getters would refuse.
bool Settings::Has(std::string_view key) { return Lookup(key).has_value(); }

void Settings::Set(std::string_view key, std::string_view value) {
    SettingsState& s = State();
    std::unique_lock lock(s.mutex);
    // Stored as text, so a number set here reaches GetInt and GetFloat through their string
    // branches.
    s.set[std::string(key)] = std::string(value);
}

// Environment variables are untouched and still answer lookups afterwards.
void Settings::Clear() {
    SettingsState& s = State();
    std::unique_lock lock(s.mutex);
    s.fromFile.clear();
    s.set.clear();
}

}  // namespace rw
