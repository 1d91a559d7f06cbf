#pragma once
// JSON content files of the engine (clips, animator controllers): a cap on size and nesting
// before the project's one JSON parser reads them, so a huge or deeply nested file is refused
// with a message instead of eating memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/json_text.h"

namespace rw {

struct ContentJsonLimits {
    size_t maxBytes = 1 << 20;
    int maxDepth = 16;  // arrays and objects inside each other
};

// The parsed text, or nothing with error = "<source>: expected ..." (size, nesting or syntax).
std::optional<Json> ParseContentJson(std::string_view text, const std::string& source, const ContentJsonLimits& limits,
                                     std::string& error);

// The file's text, or nothing with error naming the file: unreadable, or over the size cap
// (checked before it is read).
std::optional<std::string> ReadContentFile(const std::filesystem::path& file, const ContentJsonLimits& limits,
                                           std::string& error);

}  // namespace rw
