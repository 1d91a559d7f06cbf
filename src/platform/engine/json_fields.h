#pragma once
// Strict reading of authored JSON objects (effect presets, text styles, layer names): every
// field is optional with the caller's value as its default, checked for type and range, and a
// field nobody reads is refused, so a misspelt name never passes silently. The first fault
// becomes the message, in the loaders' common form:
//   data/particles/pop.json: field "startSize": expected a number within 0..100
//
//   JsonFields f(json, "pop.json");
//   f.Read("burstCount", preset.burstCount, 0, 1000).ReadColor("startColor", preset.startColor);
//   if (!f.Finish()) return f.error();
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/system/json_record.h"

namespace rw {

// Parses authored text of at most maxBytes; on failure nothing and error names the source.
std::optional<Json> ParseJsonContent(std::string_view text, const std::string& source, std::size_t maxBytes,
                                     std::string& error);
// The same for a regular file of at most maxBytes (checked before it is read).
std::optional<Json> ReadJsonContent(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);

// "#rrggbb" or "#rrggbbaa" (hex, any case) to a colour in 0..1.
std::optional<vec4> ParseHexColor(std::string_view text);

class JsonFields {
public:
    // object: the value to read (anything else is a fault); source: the file, for messages;
    // path: where object sits in the file ("styles.beauty"), empty at the top.
    JsonFields(const Json& object, std::string source, std::string path = {});

    JsonFields& Read(const char* name, bool& value);
    JsonFields& Read(const char* name, int& value, int min, int max);
    JsonFields& Read(const char* name, uint32_t& value);
    JsonFields& Read(const char* name, float& value, float min, float max);
    // A non-empty string of at most maxLength bytes.
    JsonFields& Read(const char* name, std::string& value, std::size_t maxLength);
    // Each component within min..max.
    JsonFields& Read(const char* name, vec2& value, float min, float max);
    JsonFields& Read(const char* name, vec3& value, float min, float max);
    // "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with components in 0..1.
    JsonFields& ReadColor(const char* name, vec4& value);
    // Marks a field as known without reading it (the caller reads it itself).
    const Json* Take(const char* name);

    // Refuses fields that were not read; true when nothing failed.
    bool Finish();
    // Records a fault at a field of this object (the first one wins); returns false.
    bool Fail(std::string_view name, std::string_view expected);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // "styles.beauty.fontSize" for "fontSize".
    std::string PathOf(std::string_view name) const;

private:
    const Json* Find(const char* name);

    const Json& object_;
    std::string source_;
    std::string path_;
    std::set<std::string, std::less<>> read_;
    std::string error_;
};

}  // namespace rw
