#pragma once
// The remote configuration service: defaults registered by the game, values fetched from the
// service and activated, typed values read by key.
//
// Values before the first activation are the defaults; a failed fetch leaves the values as
// they were (activation then keeps the last activated values or the defaults). Completions
// run on a thread of the service, not the main thread; GetValue is thread-safe.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/services/service_task.h"

namespace rw {

enum class ValueSource {
    StaticValue,   // the key is known to neither the defaults nor the fetched values
    DefaultValue,
    RemoteValue,
};
const char* ValueSourceName(ValueSource source);

// One value, kept as text and converted on reading. A text that does not convert reads as
// false / 0.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ValueSource source) : text_(std::move(text)), source_(source) {}

    // "true", "1", "yes", "on" (any case) are true; everything else false.
    bool BooleanValue() const;
    int64_t LongValue() const;
    double DoubleValue() const;
    const std::string& StringValue() const { return text_; }
    ValueSource Source() const { return source_; }

private:
    std::string text_;
    ValueSource source_ = ValueSource::StaticValue;
};

// A default as the game registers it.
using ConfigDefault = std::variant<bool, int64_t, double, std::string>;
// The defaults, by key. Integers of any width convert to int64_t.
using ConfigDefaults = std::map<std::string, ConfigDefault, std::less<>>;

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    double fetchTimeSeconds = 0;   // seconds since the epoch of the last successful fetch; 0 never
    std::string lastError;         // of the last failed fetch
};

// Error codes of faulted remote configuration tasks.
enum class RemoteConfigError { None = 0, FetchFailed = 1, SourceUnreachable = 2, BadResponse = 3 };

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    // The cache age used by FetchAsync() without one: twelve hours.
    static constexpr double kDefaultCacheExpirationSeconds = 12 * 60 * 60;

    // Replaces the registered defaults.
    virtual Task<void> SetDefaultsAsync(const ConfigDefaults& defaults) = 0;
    // Fetches from the service unless the last successful fetch is younger than
    // cacheExpirationSeconds (0: always from the service). Faulted when the service cannot be
    // reached or answers with something unreadable.
    virtual Task<void> FetchAsync(double cacheExpirationSeconds) = 0;
    Task<void> FetchAsync() { return FetchAsync(kDefaultCacheExpirationSeconds); }
    // Makes the last fetched values the current ones; true when that changed them.
    virtual Task<bool> ActivateAsync() = 0;

    virtual ConfigValue GetValue(std::string_view key) const = 0;
    virtual ConfigInfo Info() const = 0;
};

}  // namespace rw
