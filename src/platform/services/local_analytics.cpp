/*
 * Turns each analytics call into one JSON object, stamped with the time of the call, and appends
 * it to a lines file. An atomic flag, tested on entry, gates events and user properties.
 */
#include "platform/services/local_analytics.h"

#include "platform/system/paths.h"

namespace rw {

LocalAnalytics::LocalAnalytics(std::filesystem::path file)
    : out_(file.empty() ? Paths::DataDir() / "analytics.jsonl" : std::move(file)) {}

void LocalAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!enabled_.load()) return;
    Json params = Json::object();
    for (const auto& p : parameters) {
        // If two parameters share a name, the later value replaces the earlier one.
        if (p.value) params[p.name] = *p.value;
        else params[p.name] = nullptr;
    }
    Json line = Json::object();
    line["time"] = JsonLinesFile::NowText();
    line["event"] = std::string(name);
    line["params"] = std::move(params);
    out_.Append(line);
}

void LocalAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    if (!enabled_.load()) return;
    Json line = Json::object();
    line["time"] = JsonLinesFile::NowText();
    line["userProperty"] = std::string(name);
    line["value"] = std::string(value);
    out_.Append(line);
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    // Changed before the line is written, so an event logged on another thread may already be
    // dropped before this line appears.
    enabled_.store(enabled);
    Json line = Json::object();
    line["time"] = JsonLinesFile::NowText();
    line["collectionEnabled"] = enabled;
    out_.Append(line);
}

}  // namespace rw
