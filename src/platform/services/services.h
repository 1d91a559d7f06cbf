#pragma once
// Services: where the app installs the outside services and the game finds them.
//
//   rw::Services::InstallLocal(engine);            // the app (or a test) at start-up
//   rw::Services::Analytics().LogEvent("BED", {{"BED_STATUS", "WIN"}});
//   rw::Services::SetAds(std::make_shared<FakeAds>());  // a test's own implementation
//
// A kind with nothing installed answers with a stand-in that does nothing (the dependency check
// reports UnavailableOther, adverts are never ready, tasks fault) and logs one warning.
// Getters are thread-safe. Install and Reset on the main thread, while no service call is in
// flight on another thread; Reset (and a new install) waits for the replaced local services'
// worker threads to finish.
#include <memory>

#include "platform/services/ad_mediation.h"
#include "platform/services/analytics.h"
#include "platform/services/attribution.h"
#include "platform/services/push_messaging.h"
#include "platform/services/remote_config.h"
#include "platform/services/review.h"
#include "platform/services/service_app.h"

namespace rw {

class Engine;

class Services {
public:
    static AdMediation& Ads();
    static AttributionService& Attribution();
    static AnalyticsService& Analytics();
    static ServiceApp& App();
    static InstallationsService& Installations();
    static RemoteConfigService& RemoteConfig();
    static PushMessagingService& Messaging();
    static ReviewService& Review();

    // nullptr removes the installed one.
    static void SetAds(std::shared_ptr<AdMediation> service);
    static void SetAttribution(std::shared_ptr<AttributionService> service);
    static void SetAnalytics(std::shared_ptr<AnalyticsService> service);
    static void SetApp(std::shared_ptr<ServiceApp> service);
    static void SetInstallations(std::shared_ptr<InstallationsService> service);
    static void SetRemoteConfig(std::shared_ptr<RemoteConfigService> service);
    static void SetMessaging(std::shared_ptr<PushMessagingService> service);
    static void SetReview(std::shared_ptr<ReviewService> service);

    // The local implementations of every kind, configured from rw::Settings, recording into
    // rw::Paths::DataDir(). Those that take part in frames (adverts, push, review) are systems
    // of engine and uninstall themselves when it is destroyed.
    static void InstallLocal(Engine& engine);
    // Removes every installed service.
    static void Reset();
    // An implementation owned elsewhere (an engine system) calls this as it goes: it is
    // uninstalled from every kind it serves.
    static void Forget(const void* service);

    // True when something other than the stand-in is installed for the kind.
    static bool HasAds();
    static bool HasAnalytics();
};

}  // namespace rw
