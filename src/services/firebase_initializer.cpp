/*
 * Brings up the outside services in a routine that waits for each asynchronous result without
 * blocking the main thread. Start launches StartUp, which goes on to StartServices only if the
 * dependency check reports Available.
 */
#include "services/firebase_initializer.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/services.h"
#include "services/firebase_remote_config_controller.h"
#include "services/task_wait.h"

void FirebaseInitializer::Start() {
    // Done before the routine starts, so a scene change during the waits does not destroy the
    // object running it.
    rw::Engine::Current().DontDestroyOnLoad(sceneObject());
    StartRoutine(StartUp());
}

rw::Routine FirebaseInitializer::StartUp() {
    rw::Task<rw::DependencyStatus> check = rw::Services::App().CheckAndFixDependenciesAsync();
    TaskWait<rw::DependencyStatus> checked(check);
    co_await checked;
    // Result is read only after success; a failed or cancelled check counts as UnavailableOther.
    dependencyStatus = check.IsCompletedSuccessfully() ? check.Result() : rw::DependencyStatus::UnavailableOther;
    if (dependencyStatus == rw::DependencyStatus::Available) {
        co_await StartServices();
    } else {
        rw::Log::Warning(std::string("Could not resolve all service dependencies: ") +
                         rw::DependencyStatusName(dependencyStatus));
    }
}

rw::Routine FirebaseInitializer::StartServices() {
    rw::Services::Analytics().SetAnalyticsCollectionEnabled(true);
    app = rw::Services::App().DefaultInstance();
    if (auto* remote = FirebaseRemoteConfigController::Instance()) remote->FetchData();
    if (auto* push = remoteNotification.Get()) push->InitFirebaseMessage();

    rw::Task<std::string> id = rw::Services::Installations().GetIdAsync();
    TaskWait<std::string> got(id);
    co_await got;
    // A failed request leaves the property unset, and the services started above keep running.
    if (id.IsCompletedSuccessfully()) rw::Services::Analytics().SetUserProperty("installation_id", id.Result());
}
