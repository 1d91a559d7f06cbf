#pragma once
// Reading numbers and words out of text that people or other programs wrote.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace rw {

// Without leading and trailing white space.
std::string_view Trim(std::string_view text);
std::string Lower(std::string_view text);

// The whole text as an integer of type T; nothing for empty text, trailing characters or overflow.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
    static_assert(std::is_integral_v<T>);
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The whole text as a real number, as strtod reads it (so "inf" and "nan" are numbers too);
// nothing for empty text or trailing characters.
std::optional<double> ParseReal(std::string_view text);

}  // namespace rw
