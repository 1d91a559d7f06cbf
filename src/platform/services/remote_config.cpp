/*
 * Converts a value's text on each read, ignoring surrounding blanks; text that does not convert
 * gives false or 0.
 */
#include "platform/services/remote_config.h"

#include "platform/engine/text.h"

namespace rw {

const char* ValueSourceName(ValueSource source) {
    switch (source) {
        case ValueSource::StaticValue: return "StaticValue";
        case ValueSource::DefaultValue: return "DefaultValue";
        case ValueSource::RemoteValue: return "RemoteValue";
    }
    return "StaticValue";
}

bool ConfigValue::BooleanValue() const {
    const std::string t = Lower(Trim(text_));
    return t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y";
}

int64_t ConfigValue::LongValue() const {
    const std::string_view t = Trim(text_);
    // Tried first because a double is exact only up to 2^53 and would alter larger integers.
    if (auto whole = ParseWhole<int64_t>(t)) return *whole;
    // "3.0" from a JSON number written as a real.
    auto real = ParseReal(t);
    // The bounds keep the cast inside int64_t, and NaN fails them. Fractions are cut: 3.9 gives 3.
    if (real && *real >= -9.2e18 && *real <= 9.2e18) return static_cast<int64_t>(*real);
    return 0;
}

double ConfigValue::DoubleValue() const {
    return ParseReal(Trim(text_)).value_or(0.0);
}

}  // namespace rw
