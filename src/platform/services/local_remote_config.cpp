/*
 * Keeps configuration values as text in three maps: defaults, last fetched and active. A fetch
 * reads and parses the source on the worker into local variables and replaces the fetched map only
 * when both steps succeed. Activation copies that map over the active one, so new values stay
 * invisible to readers until then. Reads look in the active map first and fall back to the
 * defaults. One mutex guards the maps, the status and the fetch time, but it is not held while the
 * source is read, so a slow request does not block readers.
 */
#include "platform/services/local_remote_config.h"

#include <chrono>

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/system/http_client.h"
#include "platform/system/json_record.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"

namespace rw {

namespace {
// For measuring the cache age: this clock never jumps when the system time is changed. Its zero
// point is arbitrary, so only differences between two readings mean anything.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double EpochSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
// Far above any real set of values; a source that sends more is broken or hostile. Files are
// read up to the size an answer may have, so that both are refused alike, as bad JSON.
constexpr size_t kMaxSourceBytes = 1u << 20;

// With start position 0, rfind compares the prefix only. Whatever does not match is treated as a
// file path.
bool IsUrl(const std::string& source) {
    return source.rfind("http://", 0) == 0 || source.rfind("https://", 0) == 0;
}
// Puts a default into the same text form that ParseValues gives fetched values, so typed reads
// work alike on both. Doubles go through Json because std::to_string keeps six decimals and would
// turn 1e-7 into 0.000000.
std::string DefaultText(const ConfigDefault& value) {
    struct {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const { return Json(d).dump(); }
        std::string operator()(const std::string& s) const { return s; }
    } visitor;
    return std::visit(visitor, value);
}
}  // namespace

LocalRemoteConfigOptions LocalRemoteConfigOptions::FromSettings() {
    LocalRemoteConfigOptions o;
    o.source = Settings::GetString("remoteConfig.source", o.source);
    o.latencySeconds = Settings::GetFloat("remoteConfig.latency", static_cast<float>(o.latencySeconds));
    o.requestTimeoutSeconds = Settings::GetFloat("remoteConfig.timeout", static_cast<float>(o.requestTimeoutSeconds));
    return o;
}

LocalRemoteConfig::LocalRemoteConfig(LocalRemoteConfigOptions options) : options_(std::move(options)) {}

LocalRemoteConfig::~LocalRemoteConfig() = default;

Task<void> LocalRemoteConfig::SetDefaultsAsync(const ConfigDefaults& defaults) {
    // Stored at once, so a read right after the call already sees them; completed on the worker.
    {
        std::lock_guard lock(mutex_);
        // A full replacement, not a merge: a key missing from the new set is no longer known as a
        // default.
        defaults_.clear();
        for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
    }
    TaskSource<void> source;
    worker_.Post([source]() mutable { source.SetResult(); });
    return source.task();
}

bool LocalRemoteConfig::ParseValues(const std::string& text, std::map<std::string, std::string>& values,
                                    std::string& error) {
    JsonLimits limits;
    limits.maxBytes = kMaxSourceBytes;
    std::optional<Json> parsed = ParseJson(text, &error, limits);
    if (!parsed) return false;
    const Json& json = *parsed;
    if (!json.is_object()) {
        error = "expected a JSON object of values";
        return false;
    }
    const Json* entries = &json;
    // When "entries" is present its siblings are ignored: {"entries":{"a":1},"b":2} yields only a.
    if (auto it = json.find("entries"); it != json.end()) {
        if (!it->is_object()) {
            error = "entries: expected an object";
            return false;
        }
        entries = &*it;
    }
    // Cleared only after the shape checks, so a refused text leaves the caller's map as it was.
    values.clear();
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const Json& v = it.value();
        // Strings are taken directly because dump would wrap them in quotes. A null is left out,
        // so reading that key falls back to its default. {"a":true,"b":"x","c":null} gives a =
        // true and b = x, with no entry for c.
        if (v.is_string()) values[it.key()] = v.get<std::string>();
        else if (v.is_null()) continue;
        else values[it.key()] = v.dump();
    }
    return true;
}

bool LocalRemoteConfig::ReadSource(std::string& text, std::string& error) const {
    const std::string& source = options_.source;
    if (source.empty()) {
        error = "no remote configuration source is set (remoteConfig.source)";
        return false;
    }
    if (IsUrl(source)) {
        HttpRequest request;
        request.url = source;
        request.timeoutSeconds = options_.requestTimeoutSeconds;
        HttpResponse response = HttpClient::SendBlocking(request);
        if (!response.ok()) {
            error = "fetch from " + source + " failed: " + response.error;
            return false;
        }
        text = response.text;
        return true;
    }
    const std::filesystem::path file = SourceFile();
    std::string why;
    std::optional<std::string> content = ReadFile(file, &why, HttpClient::kMaxResponseBytes);
    if (!content) {
        error = file.string() + ": cannot read (" + why + ")";
        return false;
    }
    text = std::move(*content);
    return true;
}

std::filesystem::path LocalRemoteConfig::SourceFile() const {
    std::filesystem::path file(options_.source);
    if (file.is_relative()) file = Paths::ContentDir() / file;
    return file;
}

std::string LocalRemoteConfig::SourceName() const {
    return IsUrl(options_.source) ? options_.source : SourceFile().string();
}

Task<void> LocalRemoteConfig::FetchAsync(double cacheExpirationSeconds) {
    TaskSource<void> source;
    {
        std::lock_guard lock(mutex_);
        // Set on the calling thread, so Info() shows Pending before the worker gets to the job.
        // Both the cached and the fetching path must replace it.
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    worker_.Post([this, source, cacheExpirationSeconds]() mutable {
        {
            std::lock_guard lock(mutex_);
            // The start value -1 means no fetch has succeeded yet, so the cache cannot answer.
            // With an expiration of 60 and a success at second 100, a call at 150 is served from
            // the cache and one at 170 reads the source again.
            if (lastFetchSteady_ >= 0 && cacheExpirationSeconds > 0 &&
                SteadySeconds() - lastFetchSteady_ < cacheExpirationSeconds) {
                info_.lastFetchStatus = LastFetchStatus::Success;
                source.SetResult();  // served from the cache
                return;
            }
        }
        worker_.Sleep(options_.latencySeconds);
        std::string text, error;
        std::map<std::string, std::string> values;
        RemoteConfigError code = RemoteConfigError::None;
        // Whatever goes wrong, the task ends (faulted), so that activation still runs.
        try {
            if (!ReadSource(text, error)) {
                code = RemoteConfigError::SourceUnreachable;
            } else if (!ParseValues(text, values, error)) {
                code = RemoteConfigError::BadResponse;
                error = SourceName() + ": " + error;
            }
        } catch (const std::exception& e) {
            code = RemoteConfigError::BadResponse;
            error = SourceName() + ": " + e.what();
        }
        if (code == RemoteConfigError::SourceUnreachable) {
            Log::Warning("Remote configuration not fetched: " + error);
        } else if (code != RemoteConfigError::None) {
            Log::Error("Remote configuration not fetched: " + error);
        }
        {
            std::lock_guard lock(mutex_);
            if (code == RemoteConfigError::None) {
                // Copied entry by entry because the two maps have different comparator types and
                // cannot be assigned to each other.
                fetched_.clear();
                for (auto& [k, v] : values) fetched_[k] = v;
                hasFetched_ = true;
                // Only a success restarts the cache age, so a failed fetch does not keep the next
                // one from trying.
                lastFetchSteady_ = SteadySeconds();
                info_.fetchTimeSeconds = EpochSeconds();
                info_.lastFetchStatus = LastFetchStatus::Success;
            } else {
                // fetched_ and hasFetched_ stay untouched, so values from an earlier fetch can
                // still be activated.
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastError = error;
            }
        }
        // The task ends after the outcome is stored, so whoever waits for it finds Info() up to
        // date.
        if (code == RemoteConfigError::None) source.SetResult();
        else source.SetError(static_cast<int>(code), error);
    });
    return source.task();
}

Task<bool> LocalRemoteConfig::ActivateAsync() {
    TaskSource<bool> source;
    worker_.Post([this, source]() mutable {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            // Without a new fetch since the last activation the result is false and nothing moves.
            // The maps are compared whole, so fetching identical values also gives false. A key
            // the source has dropped leaves active_ too and reads as its default again.
            if (hasFetched_) {
                changed = fetched_ != active_;
                active_ = fetched_;
                hasFetched_ = false;
            }
        }
        source.SetResult(changed);
    });
    return source.task();
}

// The maps' std::less<> lets a string_view be looked up without building a string. The text is
// copied under the lock, so the result outlives a later activation. An unknown key gives an empty
// StaticValue.
ConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::RemoteValue};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::DefaultValue};
    return {};
}

ConfigInfo LocalRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

}  // namespace rw
