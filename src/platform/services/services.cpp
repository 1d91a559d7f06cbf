#include "platform/services/services.h"

#include <mutex>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/local_ads.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_attribution.h"
#include "platform/services/local_push.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/local_review.h"
#include "platform/services/local_service_app.h"

namespace rw {
namespace {

// Stand-ins for kinds nobody installed: they answer like a service that is not there.
class NullAds : public AdMediation {
public:
    void SetSdkKey(std::string_view) override {}
    void InitializeSdk() override {}
    bool IsInitialized() const override { return false; }
    SdkConfiguration GetSdkConfiguration() const override { return {}; }
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&, const std::string&, const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&, const std::string&, const std::string&) override {}
    void CreateBanner(const std::string&, AdViewPosition) override {}
    void SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) override {}
    void SetBannerBackgroundColor(const std::string&, AdColor) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void DestroyBanner(const std::string&) override {}
    void CreateMRec(const std::string&, AdViewPosition) override {}
    void ShowMRec(const std::string&) override {}
    void HideMRec(const std::string&) override {}
    void DestroyMRec(const std::string&) override {}
};

class NullAttribution : public AttributionService {
public:
    void AdRevenue(const AdRevenueData&) override {}
};

class NullAnalytics : public AnalyticsService {
public:
    void LogEvent(std::string_view, const std::vector<AnalyticsParameter>&) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
};

class NullApp : public ServiceApp {
public:
    // The task is already complete when it is returned, so a continuation added to it runs at once
    // on the caller's thread rather than on a service thread.
    Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
        return Task<DependencyStatus>::FromResult(DependencyStatus::UnavailableOther);
    }
    // The name is empty, which is what makes valid() return false.
    ServiceAppInstance DefaultInstance() const override { return {}; }
};

constexpr const char* kNotInstalled = "service not installed";

class NullInstallations : public InstallationsService {
public:
    // Faulted from the start rather than left pending: a caller that waits or continues gets its
    // answer straight away, with code -1 and the text above.
    Task<std::string> GetIdAsync() override { return Task<std::string>::FromError(-1, kNotInstalled); }
};

class NullRemoteConfig : public RemoteConfigService {
public:
    Task<void> SetDefaultsAsync(const ConfigDefaults&) override { return Task<void>::FromError(-1, kNotInstalled); }
    Task<void> FetchAsync(double) override { return Task<void>::FromError(-1, kNotInstalled); }
    Task<bool> ActivateAsync() override { return Task<bool>::FromError(-1, kNotInstalled); }
    ConfigValue GetValue(std::string_view) const override { return {}; }
    ConfigInfo Info() const override { return {}; }
};

class NullMessaging : public PushMessagingService {};

class NullReview : public ReviewService {
public:
    Task<ReviewInfo> RequestReviewFlow() override {
        // Uses the review service's own error codes instead of -1, so callers can treat a missing
        // service like any other review failure.
        return Task<ReviewInfo>::FromError(static_cast<int>(ReviewErrorCode::PlayStoreNotFound), kNotInstalled);
    }
    Task<void> LaunchReviewFlow(const ReviewInfo&) override {
        return Task<void>::FromError(static_cast<int>(ReviewErrorCode::PlayStoreNotFound), kNotInstalled);
    }
};

template <class T>
struct Slot {
    std::shared_ptr<T> installed;
    // Limits the warning to one for each time the slot is set; Set clears it and Forget leaves it
    // as it is.
    bool warned = false;
};

struct Registry {
    std::mutex mutex;
    Slot<AdMediation> ads;
    Slot<AttributionService> attribution;
    Slot<AnalyticsService> analytics;
    Slot<ServiceApp> app;
    Slot<InstallationsService> installations;
    Slot<RemoteConfigService> remoteConfig;
    Slot<PushMessagingService> messaging;
    Slot<ReviewService> review;
};

Registry& registry() {
    // Built on first use, and C++ makes that safe between threads, so a call made while other
    // globals are still being initialised finds a ready registry.
    static Registry r;
    return r;
}

// Finds the service for one kind. T follows from the member pointer, but Null cannot be deduced,
// so the callers name both. The reference returned does not keep the service alive: replacing or
// removing it while a caller still uses the reference leaves that reference dangling, so look the
// service up again rather than storing it.
template <class T, class Null>
T& Get(Slot<T> Registry::*member, const char* kind) {
    static Null standIn;
    Registry& r = registry();
    bool warn = false;
    T* found = nullptr;
    {
        std::lock_guard lock(r.mutex);
        Slot<T>& slot = r.*member;
        found = slot.installed.get();
        if (!found && !slot.warned) {
            slot.warned = true;
            warn = true;
        }
    }
    // Logged after the lock is released. The mutex is not recursive, so a log call that came back
    // to Services while it was held would deadlock. The flag was set under the lock, so of several
    // threads arriving together only one logs.
    if (warn) Log::Warning(std::string("Services: no ") + kind + " installed; it does nothing");
    return found ? *found : standIn;
}

// The replaced service is released outside the lock: its destructor may join a worker whose
// last job still asks for a service.
template <class T>
void Set(Slot<T> Registry::*member, std::shared_ptr<T> service) {
    std::shared_ptr<T> old;
    {
        std::lock_guard lock(registry().mutex);
        Slot<T>& slot = registry().*member;
        old = std::move(slot.installed);
        slot.installed = std::move(service);
        // Applies to removal too: after Set with null, the next lookup of this kind warns again.
        slot.warned = false;
    }
    old.reset();
}

// A service owned by an engine: the shared pointer does not delete it.
template <class T>
std::shared_ptr<T> Borrowed(T& service) {
    // Has the type the slots expect but an empty deleter, so dropping the last copy leaves the
    // service untouched. The engine's object must therefore stay alive for as long as it is
    // installed.
    return std::shared_ptr<T>(&service, [](T*) {});
}

}  // namespace

AdMediation& Services::Ads() { return Get<AdMediation, NullAds>(&Registry::ads, "advert mediation"); }
AttributionService& Services::Attribution() {
    return Get<AttributionService, NullAttribution>(&Registry::attribution, "attribution service");
}
AnalyticsService& Services::Analytics() {
    return Get<AnalyticsService, NullAnalytics>(&Registry::analytics, "analytics service");
}
ServiceApp& Services::App() { return Get<ServiceApp, NullApp>(&Registry::app, "service app"); }
InstallationsService& Services::Installations() {
    return Get<InstallationsService, NullInstallations>(&Registry::installations, "installations service");
}
RemoteConfigService& Services::RemoteConfig() {
    return Get<RemoteConfigService, NullRemoteConfig>(&Registry::remoteConfig, "remote configuration");
}
PushMessagingService& Services::Messaging() {
    return Get<PushMessagingService, NullMessaging>(&Registry::messaging, "push messaging");
}
ReviewService& Services::Review() { return Get<ReviewService, NullReview>(&Registry::review, "review service"); }

void Services::SetAds(std::shared_ptr<AdMediation> s) { Set(&Registry::ads, std::move(s)); }
void Services::SetAttribution(std::shared_ptr<AttributionService> s) { Set(&Registry::attribution, std::move(s)); }
void Services::SetAnalytics(std::shared_ptr<AnalyticsService> s) { Set(&Registry::analytics, std::move(s)); }
void Services::SetApp(std::shared_ptr<ServiceApp> s) { Set(&Registry::app, std::move(s)); }
void Services::SetInstallations(std::shared_ptr<InstallationsService> s) {
    Set(&Registry::installations, std::move(s));
}
void Services::SetRemoteConfig(std::shared_ptr<RemoteConfigService> s) { Set(&Registry::remoteConfig, std::move(s)); }
void Services::SetMessaging(std::shared_ptr<PushMessagingService> s) { Set(&Registry::messaging, std::move(s)); }
void Services::SetReview(std::shared_ptr<ReviewService> s) { Set(&Registry::review, std::move(s)); }

void Services::InstallLocal(Engine& engine) {
    // Services with worker threads first go, so their last jobs still find the others.
    SetApp(std::make_shared<LocalServiceApp>());
    // Each new service is built before Set releases the one it replaces, so on a second
    // InstallLocal the old and new instances of a kind exist side by side for a moment.
    SetInstallations(std::make_shared<LocalInstallations>());
    SetRemoteConfig(std::make_shared<LocalRemoteConfig>());
    SetAnalytics(std::make_shared<LocalAnalytics>());
    SetAttribution(std::make_shared<LocalAttribution>());
    SetAds(Borrowed<AdMediation>(engine.System<LocalAdMediation>()));
    SetMessaging(Borrowed<PushMessagingService>(engine.System<LocalPushMessaging>()));
    SetReview(Borrowed<ReviewService>(engine.System<LocalReviewManager>()));
}

void Services::Reset() {
    SetApp(nullptr);
    SetInstallations(nullptr);
    SetRemoteConfig(nullptr);
    SetAds(nullptr);
    SetMessaging(nullptr);
    SetReview(nullptr);
    // Analytics and attribution go last, so jobs that finish while the earlier services shut down
    // can still reach them.
    SetAnalytics(nullptr);
    SetAttribution(nullptr);
}

// Clears each slot that holds this object. Slots that hold something else are left alone, so a
// late call from a service that was already replaced does no harm to its successor.
void Services::Forget(const void* service) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto drop = [service](auto& slot) {
        // The cast to const void* gives the address of the complete object, so the match holds
        // even when the slot's interface is not its first base; pass that same address. It reads
        // the object's type at run time, so an installed object must still exist here.
        if (slot.installed && dynamic_cast<const void*>(slot.installed.get()) == service) slot.installed.reset();
    };
    drop(r.ads);
    drop(r.attribution);
    drop(r.analytics);
    drop(r.app);
    drop(r.installations);
    drop(r.remoteConfig);
    drop(r.messaging);
    drop(r.review);
}

bool Services::HasAds() {
    std::lock_guard lock(registry().mutex);
    return registry().ads.installed != nullptr;
}

bool Services::HasAnalytics() {
    std::lock_guard lock(registry().mutex);
    return registry().analytics.installed != nullptr;
}

}  // namespace rw
