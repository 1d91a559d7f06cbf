/*
 * Runs advert loading, display and revenue reporting through the mediation service, driven by the
 * service's events. CustomAwake connects to the service and starts the SDK; the initialised event
 * then subscribes the interstitial, rewarded and banner handlers, requests the first two
 * full-screen adverts and creates the banner. A failed load schedules a retry, and a full-screen
 * advert that closed or could not be displayed is followed by a new load. The show calls store the
 * game's callbacks for later events to run. ads_ is null until CustomAwake, so show, hide and load
 * calls made earlier do nothing.
 */
#include "services/ad/applovin_max_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/services/services.h"
#include "platform/system/settings.h"
#include "services/ad/mobile_analytic.h"

namespace Velk::Ad {

// Compares the whole name, case included: "TopLeft" matches, while "topleft" or an empty name
// falls through to BottomCenter.
rw::AdViewPosition AdViewPositionFromName(const std::string& name) {
    using P = rw::AdViewPosition;
    static const std::pair<const char*, P> kNames[] = {
        {"TopLeft", P::TopLeft},         {"TopCenter", P::TopCenter},       {"TopRight", P::TopRight},
        {"Centered", P::Centered},       {"CenterLeft", P::CenterLeft},     {"CenterRight", P::CenterRight},
        {"BottomLeft", P::BottomLeft},   {"BottomCenter", P::BottomCenter}, {"BottomRight", P::BottomRight},
    };
    for (auto& [text, position] : kNames) {
        if (name == text) return position;
    }
    return P::BottomCenter;
}

std::string RevenueText(double revenue) {
    char buffer[64];
    // Plain decimals: impressions are worth fractions of a cent, which the shortest general
    // form would write as "8e-04".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, revenue, std::chars_format::fixed);
    // The fixed form writes out each digit, so a value such as 1e70 needs 71 characters and
    // overflows the 64-byte buffer. to_chars then reports an error, and to_string, which sizes its
    // own result, takes over with six decimals.
    if (result.ec != std::errc()) return std::to_string(revenue);
    // to_chars adds no terminating zero, so the end of the text has to come from result.ptr.
    return std::string(buffer, result.ptr);
}

ApplovinMaxController::ApplovinMaxController() {
    // None of these is built in: the deployment's settings (or RUNWAY_ADS_* variables) give them.
    apiKey = rw::Settings::GetString("ads.sdkKey");
    bannerAdUnitId = rw::Settings::GetString("ads.bannerAdUnitId");
    interstitialAdUnitId = rw::Settings::GetString("ads.interstitialAdUnitId");
    rewardAdUnitId = rw::Settings::GetString("ads.rewardedAdUnitId");
    mrecAdUnitId = rw::Settings::GetString("ads.mrecAdUnitId");
    useBannerAdaptive = rw::Settings::GetBool("ads.bannerAdaptive", false);
    bannerPosition = AdViewPositionFromName(rw::Settings::GetString("ads.bannerPosition", "BottomCenter"));
}

// Passing this as the connection's owner is what ties the handler's life to the component; the
// lambdas capture this and must not run after it is gone. The template can be defined here because
// its callers are in this file too.
template <class Event, class Handler>
void ApplovinMaxController::Subscribe(Event& event, Handler handler) {
    // Ends with this component, also when the service went first.
    event.Connect(this, std::move(handler));
}

float ApplovinMaxController::RetryDelay(int attempt) {
    // The cap is applied to the exponent, so the failure counter may go on rising while the wait
    // stays at 64 s: attempt 3 gives 8 s, attempts 6 and 7 both give 64 s.
    return std::pow(2.0f, static_cast<float>(std::min(6, attempt)));
}

void ApplovinMaxController::CustomAwake() {
    ads_ = &rw::Services::Ads();
    // Subscribed before InitializeSdk, so the event is caught even if the service raises it during
    // that call. Without it no advert type would be set up.
    Subscribe(ads_->onSdkInitialized, [this](const rw::SdkConfiguration& c) { OnSdkInitializedEvent(c); });
    // The key is read here and not in the constructor, which leaves scene data time to replace it.
    ads_->SetSdkKey(apiKey);
    ads_->InitializeSdk();
}

void ApplovinMaxController::OnSdkInitializedEvent(const rw::SdkConfiguration&) {
    rw::Log::Info("Advert SDK initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    // Runs last, so a listener finds the first loads already requested and the banner created. The
    // callback is static and may be empty, hence the test.
    if (onSdkInitialized) onSdkInitialized();
}

// ---------------------------------------------------------------- interstitial

void ApplovinMaxController::InitializeInterstitialAds() {
    auto& e = ads_->interstitial;
    Subscribe(e.onAdLoaded, [this](auto& unit, auto& info) { OnInterstitialLoadedEvent(unit, info); });
    Subscribe(e.onAdLoadFailed, [this](auto& unit, auto& error) { OnInterstitialLoadFailedEvent(unit, error); });
    Subscribe(e.onAdDisplayFailed,
              [this](auto& unit, auto& error, auto& info) { OnInterstitialDisplayFailedEvent(unit, error, info); });
    Subscribe(e.onAdHidden, [this](auto& unit, auto& info) { OnInterstitialHiddenEvent(unit, info); });
    Subscribe(e.onAdDisplayed, [this](auto& unit, auto& info) { OnInterstitialDisplayedEvent(unit, info); });
    Subscribe(e.onAdClicked, [this](auto& unit, auto& info) { OnInterstitialClickedEvent(unit, info); });
    // The first load comes after the subscriptions so that its result, success or failure, reaches
    // the handlers; a missed failure would leave no retry scheduled.
    LoadInterstitial();
}

void ApplovinMaxController::LoadInterstitial() {
    if (ads_) ads_->LoadInterstitial(interstitialAdUnitId);
}

void ApplovinMaxController::OnInterstitialLoadedEvent(const std::string&, const rw::AdInfo&) {
    rw::Log::Info("Interstitial loaded");
    // Only failures in a row lengthen the wait: after a success the next failure starts again at 2
    // s.
    interstitialRetryAttempt = 0;
}

void ApplovinMaxController::OnInterstitialLoadFailedEvent(const std::string&, const rw::AdErrorInfo& errorInfo) {
    // Counted before the delay is computed, so the first failure waits RetryDelay(1) = 2 s and not
    // 2^0 = 1 s.
    ++interstitialRetryAttempt;
    float delay = RetryDelay(interstitialRetryAttempt);
    rw::Log::Info(std::string("Interstitial failed to load with error code: ") + rw::AdErrorCodeName(errorInfo.code));
    // The retry goes through LoadInterstitial again, so another failure returns to this handler
    // with a longer delay, and the chain ends with a successful load.
    Invoke("LoadInterstitial", delay, [this] { LoadInterstitial(); });
}

void ApplovinMaxController::ShowInterstitial(Action onInterAdSucceeded) {
    if (isNoAd || !ads_) return;
    if (ads_->IsInterstitialReady(interstitialAdUnitId)) {
        // Kept until the advert closes. An empty callback is stored as well: it replaces the one
        // left from an earlier advert, which OnInterstitialHiddenEvent would otherwise run a
        // second time.
        OnInterAdSucceeded = std::move(onInterAdSucceeded);
        exceptFocusAd = true;
        ads_->ShowInterstitial(interstitialAdUnitId);
    } else if (onInterAdSucceeded) {
        // No advert is ready, so no closing event will come to run the callback; it runs at once
        // and the caller's flow goes on.
        onInterAdSucceeded();
    }
}

void ApplovinMaxController::OnInterstitialDisplayedEvent(const std::string&, const rw::AdInfo& adInfo) {
    // Reported on display, so an interstitial that was loaded but not shown produces no revenue
    // report.
    ReportRevenue(adInfo, "INTERSTITIAL", "INTERSTITIAL");
}

void ApplovinMaxController::OnInterstitialDisplayFailedEvent(const std::string&, const rw::AdErrorInfo& errorInfo,
                                                             const rw::AdInfo&) {
    rw::Log::Info(std::string("Interstitial failed to display with error code: ") +
                  rw::AdErrorCodeName(errorInfo.code));
    // A display failure asks for a new advert at once; the growing delay and its counter belong to
    // failed loads.
    LoadInterstitial();
}

void ApplovinMaxController::OnInterstitialHiddenEvent(const std::string&, const rw::AdInfo&) {
    rw::Log::Info("Interstitial dismissed");
    // Runs on closing rather than on display, so the caller's code continues once the advert has
    // left the screen.
    if (OnInterAdSucceeded) OnInterAdSucceeded();
    LoadInterstitial();
    MobileAnalytic::SendUserActivity("INTERSTITIAL", "CLOSE");
}

void ApplovinMaxController::OnInterstitialClickedEvent(const std::string&, const rw::AdInfo&) {
    MobileAnalytic::SendUserActivity("INTERSTITIAL", "CLICK");
}

// ---------------------------------------------------------------- rewarded

void ApplovinMaxController::InitializeRewardedAds() {
    auto& e = ads_->rewarded;
    Subscribe(e.onAdLoaded, [this](auto& unit, auto& info) { OnRewardedAdLoadedEvent(unit, info); });
    Subscribe(e.onAdLoadFailed, [this](auto& unit, auto& error) { OnRewardedAdLoadFailedEvent(unit, error); });
    Subscribe(e.onAdDisplayFailed,
              [this](auto& unit, auto& error, auto& info) { OnRewardedAdDisplayFailedEvent(unit, error, info); });
    Subscribe(e.onAdDisplayed, [this](auto& unit, auto& info) { OnRewardedAdDisplayedEvent(unit, info); });
    Subscribe(e.onAdClicked, [this](auto& unit, auto& info) { OnRewardedAdClickedEvent(unit, info); });
    Subscribe(e.onAdHidden, [this](auto& unit, auto& info) { OnRewardedAdHiddenEvent(unit, info); });
    Subscribe(e.onAdReceivedReward,
              [this](auto& unit, auto& reward, auto& info) { OnRewardedAdReceivedRewardEvent(unit, reward, info); });
    LoadRewardedAd();
}

void ApplovinMaxController::LoadRewardedAd() {
    if (ads_) ads_->LoadRewardedAd(rewardAdUnitId);
}

void ApplovinMaxController::OnRewardedAdLoadedEvent(const std::string&, const rw::AdInfo&) {
    rw::Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void ApplovinMaxController::OnRewardedAdLoadFailedEvent(const std::string&, const rw::AdErrorInfo& errorInfo) {
    // Rewarded adverts have their own counter, so their failures do not lengthen the
    // interstitial's wait.
    ++rewardedRetryAttempt;
    float delay = RetryDelay(rewardedRetryAttempt);
    rw::Log::Info(std::string("Rewarded ad failed to load with error code: ") + rw::AdErrorCodeName(errorInfo.code));
    Invoke("LoadRewardedAd", delay, [this] { LoadRewardedAd(); });
}

// At most one advert's callbacks are held at a time, and both are replaced by each advert shown.
// When no advert is ready the call changes nothing and runs neither callback.
void ApplovinMaxController::ShowRewardedAd(Action onRewardedAdSucceeded, Action onRewardAdNotEarn) {
    // The no-adverts switch does not cover rewarded adverts: the user asks for them.
    if (!ads_ || !ads_->IsRewardedAdReady(rewardAdUnitId)) return;
    // Stays set until the application next gains focus; OnApplicationFocus then skips the focus
    // advert and clears it.
    exceptFocusAd = true;
    OnRewardedAdSucceeded = std::move(onRewardedAdSucceeded);
    OnRewardedAdNotEarn = std::move(onRewardAdNotEarn);
    ads_->ShowRewardedAd(rewardAdUnitId);
}

void ApplovinMaxController::OnRewardedAdDisplayedEvent(const std::string&, const rw::AdInfo&) {
    rw::Log::Info("Rewarded ad displayed");
}

void ApplovinMaxController::OnRewardedAdReceivedRewardEvent(const std::string&, const rw::AdReward&,
                                                            const rw::AdInfo& adInfo) {
    // Remembered for OnRewardedAdHiddenEvent, which has no other way to tell an earned reward from
    // an early exit. This relies on the reward event arriving before the hidden one.
    isRewardAdCompleted = true;
    rw::Log::Info("Rewarded ad received reward");
    if (OnRewardedAdSucceeded) OnRewardedAdSucceeded();
    ReportRevenue(adInfo, "REWARD", "REWARD");
}

void ApplovinMaxController::OnRewardedAdDisplayFailedEvent(const std::string&, const rw::AdErrorInfo& errorInfo,
                                                           const rw::AdInfo&) {
    rw::Log::Info(std::string("Rewarded ad failed to display with error code: ") +
                  rw::AdErrorCodeName(errorInfo.code));
    LoadRewardedAd();
}

void ApplovinMaxController::OnRewardedAdHiddenEvent(const std::string&, const rw::AdInfo&) {
    rw::Log::Info("Rewarded ad dismissed");
    LoadRewardedAd();
    std::string status;
    if (isRewardAdCompleted) {
        status = "COMPLETED";
    } else {
        // Reached only when no reward event came for this advert, so one viewing does not run both
        // the success and the not-earned callback.
        if (OnRewardedAdNotEarn) OnRewardedAdNotEarn();
        status = "UNCOMPLETED";
    }
    MobileAnalytic::SendUserActivity("REWARD", "CLOSE", status);
    // Cleared for the next advert; left set, an advert closed early would be reported as COMPLETED
    // and its not-earned callback skipped.
    isRewardAdCompleted = false;
}

void ApplovinMaxController::OnRewardedAdClickedEvent(const std::string&, const rw::AdInfo&) {
    rw::Log::Info("Rewarded ad clicked");
    MobileAnalytic::SendUserActivity("REWARD", "CLICK");
}

// ---------------------------------------------------------------- banner and MREC

void ApplovinMaxController::InitializeBannerAds() {
    auto& e = ads_->banner;
    Subscribe(e.onAdLoaded, [this](auto& unit, auto& info) { OnBannerAdLoadedEvent(unit, info); });
    Subscribe(e.onAdClicked, [this](auto& unit, auto& info) { OnBannerAdClickedEvent(unit, info); });
    ads_->CreateBanner(bannerAdUnitId, bannerPosition);
    if (useBannerAdaptive) ads_->SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    // All four channels are zero, alpha among them, so the banner area has a transparent
    // background.
    ads_->SetBannerBackgroundColor(bannerAdUnitId, rw::AdColor{0, 0, 0, 0});
}

void ApplovinMaxController::ShowBanner() {
    if (isNoAd || !ads_) return;
    ads_->ShowBanner(bannerAdUnitId);
}

void ApplovinMaxController::HideBanner() {
    // Hiding does not test isNoAd: SetIsNoAd raises that flag first and then calls this, so such a
    // test would leave the banner on screen.
    if (ads_) ads_->HideBanner(bannerAdUnitId);
}

void ApplovinMaxController::OnBannerAdLoadedEvent(const std::string&, const rw::AdInfo& adInfo) {
    ReportRevenue(adInfo, "BANNER", "BANNER");
}

void ApplovinMaxController::OnBannerAdClickedEvent(const std::string&, const rw::AdInfo&) {
    MobileAnalytic::SendUserActivity("BANNER", "CLICK");
}

void ApplovinMaxController::InitializeMRecAds() {
    auto& e = ads_->mrec;
    Subscribe(e.onAdLoaded, [this](auto& unit, auto& info) { OnMRecAdLoadedEvent(unit, info); });
    Subscribe(e.onAdClicked, [this](auto& unit, auto& info) { OnMRecAdClickedEvent(unit, info); });
}

void ApplovinMaxController::ShowMREC() {
    if (isNoAd || !ads_) return;
    ads_->ShowMRec(mrecAdUnitId);
}

void ApplovinMaxController::HideMREC() {
    if (ads_) ads_->HideMRec(mrecAdUnitId);
}

void ApplovinMaxController::OnMRecAdLoadedEvent(const std::string&, const rw::AdInfo& adInfo) {
    // The one format with two names: analytics receives "NATIVE", the attribution service "MREC".
    ReportRevenue(adInfo, "NATIVE", "MREC");
}

void ApplovinMaxController::OnMRecAdClickedEvent(const std::string&, const rw::AdInfo&) {
    MobileAnalytic::SendUserActivity("NATIVE", "CLICK");
}

// ---------------------------------------------------------------- switches and focus

void ApplovinMaxController::SetIsNoAd(bool noAd) {
    isNoAd = noAd;
    if (noAd) {
        HideBanner();
        HideMREC();
    }
}

void ApplovinMaxController::OnApplicationFocus(bool focused) {
    // Losing focus must leave exceptFocusAd alone: a full-screen advert may take the focus as it
    // opens, and the flag is needed when the focus returns.
    if (!focused) return;
    // Our own full-screen advert gave the focus back: no advert on top of it.
    if (!exceptFocusAd && enableFocusAd) ShowInterstitial();
    exceptFocusAd = false;
}

void ApplovinMaxController::ReportRevenue(const rw::AdInfo& adInfo, const std::string& analyticsType,
                                          const std::string& attributionType) {
    // The country comes from the SDK configuration, not from the advert's own data, and is empty
    // when there is no service.
    const std::string country = ads_ ? ads_->GetSdkConfiguration().countryCode : std::string();
    // Analytics receives the amount as text, for example "0.0008", while the attribution record
    // below takes the number itself.
    MobileAnalytic::SendLTV(adInfo.adUnitIdentifier, analyticsType, country, adInfo.networkName, adInfo.placement,
                            adInfo.creativeIdentifier, RevenueText(adInfo.revenue));
    MobileAnalytic::SendAdRevenueToSingular(adInfo.revenue, adInfo.adUnitIdentifier, attributionType,
                                            adInfo.revenuePrecision, adInfo.networkName, adInfo.placement);
}

}  // namespace Velk::Ad
