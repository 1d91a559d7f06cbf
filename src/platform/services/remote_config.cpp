#include "platform/services/remote_config.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace rw {

const char* ValueSourceName(ValueSource source) {
    switch (source) {
        case ValueSource::StaticValue: return "StaticValue";
        case ValueSource::DefaultValue: return "DefaultValue";
        case ValueSource::RemoteValue: return "RemoteValue";
    }
    return "StaticValue";
}

namespace {
std::string Trimmed(const std::string& text) {
    auto begin = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    auto end = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return begin < end ? std::string(begin, end) : std::string();
}
}  // namespace

bool ConfigValue::BooleanValue() const {
    std::string t = Trimmed(text_);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    return t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y";
}

int64_t ConfigValue::LongValue() const {
    std::string t = Trimmed(text_);
    int64_t value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec == std::errc() && end == t.data() + t.size()) return value;
    // "3.0" from a JSON number written as a real.
    char* stop = nullptr;
    double real = std::strtod(t.c_str(), &stop);
    if (!t.empty() && stop == t.c_str() + t.size() && real >= -9.2e18 && real <= 9.2e18) return static_cast<int64_t>(real);
    return 0;
}

double ConfigValue::DoubleValue() const {
    std::string t = Trimmed(text_);
    char* stop = nullptr;
    double value = std::strtod(t.c_str(), &stop);
    return !t.empty() && stop == t.c_str() + t.size() ? value : 0.0;
}

}  // namespace rw
