#pragma once
// The local analytics service: every call appended to "analytics.jsonl" in the data folder.
//
//   {"time":"…","event":"LEVEL_LENGTH","params":{"LEVEL_LENGTH":"31","LEVEL_MODE":null,…}}
//   {"time":"…","userProperty":"installation_id","value":"…"}
//   {"time":"…","collectionEnabled":true}
// Parameters keep their order; one without value is null. While collection is off, events
// and user properties are dropped (the switch itself is still recorded).
#include <atomic>
#include <filesystem>

#include "platform/services/analytics.h"
#include "platform/services/json_lines.h"

namespace rw {

class LocalAnalytics : public AnalyticsService {
public:
    // Paths::DataDir() / "analytics.jsonl" unless a file is given.
    explicit LocalAnalytics(std::filesystem::path file = {});

    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    using AnalyticsService::LogEvent;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;

    bool collectionEnabled() const { return enabled_.load(); }
    const std::filesystem::path& file() const { return out_.file(); }

private:
    JsonLinesFile out_;
    std::atomic<bool> enabled_{true};
};

}  // namespace rw
