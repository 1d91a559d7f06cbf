#pragma once
// The outside services' start-up: the dependency check, the default app instance and the app
// installation id. Completions run on a thread of the service, not the main thread.
#include <string>

#include "platform/services/service_task.h"

namespace rw {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The services' default app instance, valid once the dependencies are available.
struct ServiceAppInstance {
    std::string name;        // "[DEFAULT]"
    std::string projectId;
    bool valid() const { return !name.empty(); }
};

class ServiceApp {
public:
    virtual ~ServiceApp() = default;

    // Checks, and where possible fixes, what the services need; the result says whether they
    // can be used in this run.
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    // An invalid instance before the check has reported Available.
    virtual ServiceAppInstance DefaultInstance() const = 0;
};

// The id of this installation of the app: the same across runs until the app is reinstalled
// (its data folder cleared).
class InstallationsService {
public:
    virtual ~InstallationsService() = default;
    virtual Task<std::string> GetIdAsync() = 0;
};

}  // namespace rw
