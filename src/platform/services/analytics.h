#pragma once
// The analytics service: named events with text parameters, user properties and the
// collection switch. Thread-safe, so a service's worker thread may log as well as the game.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// A parameter without value is passed on as such (recorded as null).
struct AnalyticsParameter {
    std::string name;
    std::optional<std::string> value;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Parameters keep their order.
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
    void LogEvent(std::string_view name) { LogEvent(name, {}); }
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    // Off: events and user properties are dropped until it is switched on again. On by default.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace rw
