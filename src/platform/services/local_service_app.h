#pragma once
// Local start-up and installation id. Both complete their tasks on a worker thread after a
// short latency, as the real services do.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "platform/services/service_app.h"
#include "platform/services/service_worker.h"

namespace rw {

struct LocalServiceAppOptions {
    // What the dependency check reports ("services.dependencyStatus": a DependencyStatus name).
    DependencyStatus status = DependencyStatus::Available;
    double latencySeconds = 0.05;        // "services.latency"
    std::string projectId = "runway-local";  // "services.projectId"
    static LocalServiceAppOptions FromSettings();
};

class LocalServiceApp : public ServiceApp {
public:
    explicit LocalServiceApp(LocalServiceAppOptions options = LocalServiceAppOptions::FromSettings());
    ~LocalServiceApp() override;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    ServiceAppInstance DefaultInstance() const override;

private:
    LocalServiceAppOptions options_;
    mutable std::mutex mutex_;
    bool available_ = false;
    ServiceWorker worker_;   // last: joined before the fields above go
};

// The id is 22 characters of URL-safe base64, made once and kept in the file
// "installation_id" of the data folder; an unreadable file is replaced by a new id.
class LocalInstallations : public InstallationsService {
public:
    // Paths::DataDir() / "installation_id" unless a file is given.
    explicit LocalInstallations(std::filesystem::path file = {}, double latencySeconds = 0.05);
    ~LocalInstallations() override;

    Task<std::string> GetIdAsync() override;
    // The same id, on the calling thread.
    std::string GetIdBlocking();

    static bool IsValidId(const std::string& id);

private:
    std::filesystem::path file_;
    double latencySeconds_;
    std::mutex mutex_;
    std::string id_;
    ServiceWorker worker_;
};

}  // namespace rw
