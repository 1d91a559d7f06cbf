#pragma once
// The advert mediation SDK as the game sees it: SDK start-up, then interstitial, rewarded,
// banner and medium-rectangle (MREC) adverts by ad unit id, with their event callbacks.
//
// Every event is raised on the main thread, in a frame's input step. Full-screen adverts:
//   Load -> onAdLoaded | onAdLoadFailed(error code)
//   Show -> onAdDisplayed, onAdRevenuePaid, [rewarded: onAdReceivedReward], onAdHidden
//           | onAdDisplayFailed (not ready, another one on screen)
// A rewarded advert grants its reward before it reports itself hidden, and only when watched
// to the end. Ad views (banner, MREC) load after Create and refresh on their own while shown;
// each load raises onAdLoaded with that impression's revenue.
#include <string>
#include <string_view>

#include "platform/engine/signal.h"

namespace rw {

// The SDK's error codes (negative: the SDK's own; positive: from the networks).
enum class AdErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    InvalidAdUnitId = -5603,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    SdkNotInitialized = -5601,
};
// "NoFill", "FullscreenAdNotReady", ...
const char* AdErrorCodeName(AdErrorCode code);

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

// One impression (or the advert loaded for it).
struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;            // "INTER", "REWARDED", "BANNER", "MREC"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;           // what Show was given; empty when none
    std::string creativeIdentifier;
    double revenue = 0;              // USD; -1 when unknown
    std::string revenuePrecision;    // "exact", "estimated", "publisher_defined", "undefined"
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// What the SDK reports when it has initialised.
struct SdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string countryCode;         // two letters, upper case
};

enum class AdViewPosition {
    TopLeft, TopCenter, TopRight,
    Centered, CenterLeft, CenterRight,
    BottomLeft, BottomCenter, BottomRight,
};

struct AdColor {
    float r = 0, g = 0, b = 0, a = 0;
};

// Events of one full-screen format.
struct FullscreenAdEvents {
    Signal<const std::string&, const AdInfo&> onAdLoaded{"service event handler"};
    Signal<const std::string&, const AdErrorInfo&> onAdLoadFailed{"service event handler"};
    Signal<const std::string&, const AdInfo&> onAdDisplayed{"service event handler"};
    Signal<const std::string&, const AdErrorInfo&, const AdInfo&> onAdDisplayFailed{"service event handler"};
    Signal<const std::string&, const AdInfo&> onAdClicked{"service event handler"};
    Signal<const std::string&, const AdInfo&> onAdHidden{"service event handler"};
    Signal<const std::string&, const AdInfo&> onAdRevenuePaid{"service event handler"};
};

struct RewardedAdEvents : FullscreenAdEvents {
    Signal<const std::string&, const AdReward&, const AdInfo&> onAdReceivedReward{"service event handler"};
};

// Events of one ad view format (banner, MREC).
struct AdViewEvents {
    Signal<const std::string&, const AdInfo&> onAdLoaded{"service event handler"};
    Signal<const std::string&, const AdErrorInfo&> onAdLoadFailed{"service event handler"};
    Signal<const std::string&, const AdInfo&> onAdClicked{"service event handler"};
    Signal<const std::string&, const AdInfo&> onAdRevenuePaid{"service event handler"};
};

class AdMediation {
public:
    virtual ~AdMediation() = default;

    // Start-up: the key first, then InitializeSdk; onSdkInitialized follows.
    virtual void SetSdkKey(std::string_view sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    virtual SdkConfiguration GetSdkConfiguration() const = 0;

    // Interstitials.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                  const std::string& customData = {}) = 0;

    // Rewarded adverts.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

    // Banners: Create starts loading; Show/Hide only change visibility.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    // Medium rectangles (300 x 250); Show of one never created is an error line, nothing more.
    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;
    virtual void DestroyMRec(const std::string& adUnitId) = 0;

    // Events; the game connects to them, the implementation raises them. A handler that throws
    // is logged and the others still run.
    Signal<const SdkConfiguration&> onSdkInitialized{"service event handler"};
    FullscreenAdEvents interstitial;
    RewardedAdEvents rewarded;
    AdViewEvents banner;
    AdViewEvents mrec;
};

}  // namespace rw
