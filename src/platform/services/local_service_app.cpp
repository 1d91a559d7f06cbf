/*
 * Simulates service start-up and supplies a lasting installation id. The dependency check reports
 * a configured status after a delay, and its outcome decides whether DefaultInstance returns a
 * filled or an empty instance. The installation id is loaded or created on first use, then
 * answered from memory. Each class has its own worker for the delayed tasks and its own mutex for
 * the state shared with callers.
 */
#include "platform/services/local_service_app.h"

#include "platform/engine/files.h"
#include "platform/engine/log.h"
#include "platform/system/paths.h"
#include "platform/system/random.h"
#include "platform/system/settings.h"

namespace rw {

namespace {
// Searched to turn a setting's text back into a status. A new status must be added here and in
// DependencyStatusName, or its name in the settings counts as unknown.
constexpr DependencyStatus kAllStatuses[] = {
    DependencyStatus::Available,           DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,  DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating, DependencyStatus::UnavailableOther,
};
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

LocalServiceAppOptions LocalServiceAppOptions::FromSettings() {
    LocalServiceAppOptions o;
    // The default is passed as its name, so an absent setting goes through the same lookup and
    // comes back as the same status.
    std::string status = Settings::GetString("services.dependencyStatus", DependencyStatusName(o.status));
    bool known = false;
    for (DependencyStatus s : kAllStatuses) {
        if (status == DependencyStatusName(s)) {
            o.status = s;
            known = true;
        }
    }
    if (!known) {
        Log::Warning("Setting services.dependencyStatus: unknown status \"" + status + "\", using UnavailableOther");
        // A misspelt status counts as unavailable, so it cannot pass for a working service.
        o.status = DependencyStatus::UnavailableOther;
    }
    o.latencySeconds = Settings::GetFloat("services.latency", static_cast<float>(o.latencySeconds));
    o.projectId = Settings::GetString("services.projectId", o.projectId);
    return o;
}

LocalServiceApp::LocalServiceApp(LocalServiceAppOptions options) : options_(std::move(options)) {}

LocalServiceApp::~LocalServiceApp() = default;

Task<DependencyStatus> LocalServiceApp::CheckAndFixDependenciesAsync() {
    TaskSource<DependencyStatus> source;
    worker_.Post([this, source]() mutable {
        // Slept before taking the lock, so DefaultInstance does not wait out the latency.
        worker_.Sleep(options_.latencySeconds);
        {
            std::lock_guard lock(mutex_);
            // Stored before the task completes, so a caller reacting to Available already gets the
            // filled instance.
            available_ = options_.status == DependencyStatus::Available;
        }
        source.SetResult(options_.status);
    });
    return source.task();
}

ServiceAppInstance LocalServiceApp::DefaultInstance() const {
    std::lock_guard lock(mutex_);
    // Also the case before the first check has finished, since available_ starts false.
    if (!available_) return {};
    return {"[DEFAULT]", options_.projectId};
}

// Installations.

LocalInstallations::LocalInstallations(std::filesystem::path file, double latencySeconds)
    : file_(file.empty() ? Paths::DataDir() / "installation_id" : std::move(file)), latencySeconds_(latencySeconds) {}

LocalInstallations::~LocalInstallations() = default;

// At 6 bits a character, 22 characters hold 132 bits, enough for 128 bits without padding.
// Explicit ranges keep the test independent of the locale.
bool LocalInstallations::IsValidId(const std::string& id) {
    if (id.size() != 22) return false;
    for (char c : id) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string LocalInstallations::GetIdBlocking() {
    // Held through the file access, so of two threads asking first, one does the work and the
    // other then finds id_ filled.
    std::lock_guard lock(mutex_);
    // Empty means not loaded yet; a valid id is never empty.
    if (!id_.empty()) return id_;
    // Written whole and only where none is yet, so a kill never leaves half an id behind and two
    // first runs on one folder end with one id.
    const KeptLine kept = ReadOrCreateLine(file_, IsValidId, [] { return Random::EntropyText(22); });
    // A failed write is only logged: the id is still kept in id_, so every call in this run gets
    // the same one.
    if (kept.source == KeptLine::Source::NotStored) Log::Error("Cannot store the installation id in " + file_.string());
    id_ = kept.text;
    return id_;
}

Task<std::string> LocalInstallations::GetIdAsync() {
    TaskSource<std::string> source;
    worker_.Post([this, source]() mutable {
        worker_.Sleep(latencySeconds_);
        // Shares the cached id with direct callers, whichever of them comes first.
        source.SetResult(GetIdBlocking());
    });
    return source.task();
}

}  // namespace rw
