#pragma once
// The local remote configuration service.
//
// The source is a file (a path relative to the content folder, or absolute) or an http(s)
// URL, read on the worker thread (URLs through HttpClient::SendBlocking). It holds a JSON
// object of key -> value, either flat or under "entries"; booleans, numbers and strings are
// kept as their text, other values as their JSON text:
//   {"focus_ad": true, "shop_time_to_show_inter": 3}
// Files must be regular files (not a FIFO or a device) and, like answers, at most 1 MiB of JSON.
// A missing file, a refused or failed request, a non-2xx answer or unreadable JSON faults the
// fetch, changes nothing and is logged with the file or URL and the problem. Fetched values are
// kept for this run only.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/services/remote_config.h"
#include "platform/services/service_worker.h"

namespace rw {

struct LocalRemoteConfigOptions {
    std::string source = "remote_config.json";  // "remoteConfig.source"; empty: nothing to fetch
    double latencySeconds = 0.1;                 // "remoteConfig.latency"
    double requestTimeoutSeconds = 10;           // "remoteConfig.timeout"
    static LocalRemoteConfigOptions FromSettings();
};

class LocalRemoteConfig : public RemoteConfigService {
public:
    explicit LocalRemoteConfig(LocalRemoteConfigOptions options = LocalRemoteConfigOptions::FromSettings());
    ~LocalRemoteConfig() override;

    Task<void> SetDefaultsAsync(const ConfigDefaults& defaults) override;
    Task<void> FetchAsync(double cacheExpirationSeconds) override;
    using RemoteConfigService::FetchAsync;
    Task<bool> ActivateAsync() override;
    ConfigValue GetValue(std::string_view key) const override;
    ConfigInfo Info() const override;

    // A parsed source text into key -> value text; false with error set when it is not a
    // JSON object of entries (within 1 MiB and ParseJson's nesting limit).
    static bool ParseValues(const std::string& text, std::map<std::string, std::string>& values,
                            std::string& error);

private:
    // The source's text, or false with error set.
    bool ReadSource(std::string& text, std::string& error) const;
    // The source as a file (relative ones under the content folder), and as messages name it.
    std::filesystem::path SourceFile() const;
    std::string SourceName() const;

    LocalRemoteConfigOptions options_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> defaults_;
    std::map<std::string, std::string, std::less<>> fetched_;
    std::map<std::string, std::string, std::less<>> active_;
    bool hasFetched_ = false;     // fetched_ holds values not yet activated
    ConfigInfo info_;
    double lastFetchSteady_ = -1; // steady-clock seconds of the last successful fetch
    ServiceWorker worker_;
};

}  // namespace rw
