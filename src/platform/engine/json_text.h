#pragma once
// The one parser for JSON text from outside the program: settings, clips, remote values, push
// messages, stored records. It never throws, refuses deep or large input before building
// anything (so the library's recursive parts, dump, copy and compare, never meet deep values)
// and builds objects in time linear in their size.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rw {

// Objects keep their members in the order they were written.
using Json = nlohmann::ordered_json;

// What one text may hold. The defaults are far above anything the game writes or reads.
struct JsonLimits {
    std::size_t maxBytes = 8u << 20;
    int maxDepth = 64;  // arrays and objects inside one another
};

// Parses JSON text; on failure nothing, and error (if given) says where and why, without the
// library's own prefix, e.g.
//   "invalid JSON: parse error at line 1, column 3: syntax error while parsing ..."
//   "invalid JSON: number overflow parsing '1e999' at line 1, column 10"
//   "invalid JSON: nested deeper than 64 levels at line 1, column 65"
// A member written twice keeps its first place and its last value.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr, const JsonLimits& limits = {});

}  // namespace rw
