/*
 * Keeps copies of what goes out through the analytics and attribution interfaces, so that a test
 * can compare them afterwards. Calls append to public vectors under a mutex, in order of arrival,
 * with nothing merged or dropped. Named takes the same mutex, but reading or clearing the vectors
 * directly bypasses it, so the sending calls must have finished by then.
 */
#pragma once
// Recording stand-ins for the outside services, installed through rw::Services.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/analytics.h"
#include "platform/services/attribution.h"

struct RecordedEvent {
    std::string name;
    std::vector<std::pair<std::string, std::optional<std::string>>> params;
    // Parameters are compared in order, and a parameter without a value is not equal to one
    // holding an empty string.
    bool operator==(const RecordedEvent&) const = default;
};

class RecordingAnalytics : public rw::AnalyticsService {
public:
    void LogEvent(std::string_view name, const std::vector<rw::AnalyticsParameter>& parameters) override {
        std::lock_guard lock(mutex);
        RecordedEvent e{std::string(name), {}};
        for (auto& p : parameters) e.params.emplace_back(p.name, p.value);
        events.push_back(std::move(e));
    }
    using rw::AnalyticsService::LogEvent;
    void SetUserProperty(std::string_view name, std::string_view value) override {
        std::lock_guard lock(mutex);
        userProperties.emplace_back(std::string(name), std::string(value));
    }
    void SetAnalyticsCollectionEnabled(bool enabled) override {
        std::lock_guard lock(mutex);
        collection.push_back(enabled);
    }
    // Gives copies, so the result stays valid when events is cleared or grows.
    std::vector<RecordedEvent> Named(const std::string& name) {
        std::lock_guard lock(mutex);
        std::vector<RecordedEvent> out;
        for (auto& e : events) {
            if (e.name == name) out.push_back(e);
        }
        return out;
    }

    std::mutex mutex;
    std::vector<RecordedEvent> events;
    std::vector<std::pair<std::string, std::string>> userProperties;
    std::vector<bool> collection;
};

class RecordingAttribution : public rw::AttributionService {
public:
    void AdRevenue(const rw::AdRevenueData& data) override {
        std::lock_guard lock(mutex);
        reports.push_back(data);
    }
    std::mutex mutex;
    std::vector<rw::AdRevenueData> reports;
};
