/*
 * Guards JSON content by size and nesting, and turns low-level failures into messages that name
 * the source and what was expected. Reading a file and parsing text are separate steps that each
 * apply the byte cap, so text that did not come from a file is limited too.
 */
#include "platform/engine/content_json.h"

#include "platform/engine/files.h"

namespace rw {
namespace {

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
    // The parser refuses deep text before building anything; content is far shallower than
    // its general limit, so the tighter one is ours.
    std::string why;
    std::optional<Json> json = ParseJson(text, &why, JsonLimits{limits.maxBytes, limits.maxDepth});
    if (json) return json;
    // The cause is recognised by the parser's wording; if that changes, deep text is reported as a
    // syntax error.
    if (why.find("nested deeper than") != std::string::npos) {
        error = source + ": expected arrays and objects nested at most " + std::to_string(limits.maxDepth) + " deep";
    } else {
        error = source + ": expected JSON text (" + why + ")";
    }
    return std::nullopt;
}

std::optional<std::string> ReadContentFile(const std::filesystem::path& file, const ContentJsonLimits& limits,
                                           std::string& error) {
    std::string why;
    std::optional<std::string> text = ReadFile(file, &why, limits.maxBytes);
    if (text) return text;
    // rfind from position 0 matches only at the start of the message.
    error = why.rfind("larger than", 0) == 0 ? TooLarge(file.string(), limits.maxBytes)
                                              : file.string() + ": expected a readable file (" + why + ")";
    return std::nullopt;
}

}  // namespace rw
