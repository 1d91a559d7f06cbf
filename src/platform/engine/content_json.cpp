#include "platform/engine/content_json.h"

#include "platform/engine/files.h"

namespace rw {
namespace {

// Deepest nesting of arrays and objects, outside strings; stops counting past limit.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

std::string TooLarge(const std::string& source, size_t maxBytes) {
    return source + ": expected a file of at most " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

std::optional<Json> ParseContentJson(std::string_view text, const std::string& source, const ContentJsonLimits& limits,
                                     std::string& error) {
    if (text.size() > limits.maxBytes) {
        error = TooLarge(source, limits.maxBytes);
        return std::nullopt;
    }
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        error = source + ": expected arrays and objects nested at most " + std::to_string(limits.maxDepth) + " deep";
        return std::nullopt;
    }
    std::string why;
    std::optional<Json> json = ParseJson(text, &why);
    if (!json) error = source + ": expected JSON text (" + why + ")";
    return json;
}

std::optional<std::string> ReadContentFile(const std::filesystem::path& file, const ContentJsonLimits& limits,
                                           std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > limits.maxBytes) {
        error = TooLarge(file.string(), limits.maxBytes);
        return std::nullopt;
    }
    std::optional<std::string> text = ReadFile(file);
    if (!text) error = file.string() + ": expected a readable file";
    return text;
}

}  // namespace rw
