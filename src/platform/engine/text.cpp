/*
 * Trims, lowercases and parses text through the C library's character and number functions, so
 * results follow the current C locale.
 */
#include "platform/engine/text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace rw {

// The result is a view into the caller's text, which must outlive it.
std::string_view Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<double> ParseReal(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::string copy(text);  // strtod needs the terminating zero
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // "12x" stops at the x and gives nothing; " 12" passes, since strtod skips leading white
    // space, but "12 " does not.
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
}

}  // namespace rw
