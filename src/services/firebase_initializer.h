#pragma once
// Starts the outside services once per run: the dependency check, then analytics collection,
// remote configuration, push messages and the installation id. Lives in the boot scene and
// keeps itself across scene loads.
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/services/service_app.h"
#include "services/firebase_push.h"

class FirebaseInitializer : public rw::Component {
public:
    rw::Ref<FirebasePush> remoteNotification;  // scene data
    rw::ServiceAppInstance app;                 // kept once the services are available

    // The result of this run's dependency check; UnavailableOther until it has reported.
    static rw::DependencyStatus DependencyStatus() { return dependencyStatus; }
    // As before any check (tests).
    static void ForgetDependencyStatus() { dependencyStatus = rw::DependencyStatus::UnavailableOther; }

    void Start() override;

private:
    // Completions are awaited here, on the main thread.
    rw::Routine StartUp();
    rw::Routine StartServices();

    static inline rw::DependencyStatus dependencyStatus = rw::DependencyStatus::UnavailableOther;
};
