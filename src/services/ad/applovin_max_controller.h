#pragma once
// The game's single gateway to the advert mediation SDK: one interstitial and one rewarded
// advert kept loaded (failed loads retried after 2, 4, ... 64 s), the banner, focus adverts and
// the revenue reports. Persistent singleton of the boot scene.
#include <functional>
#include <string>

#include "core/singleton.h"
#include "platform/services/ad_mediation.h"

namespace Velk::Ad {

class ApplovinMaxController : public Velk::Utils::Singleton<ApplovinMaxController> {
public:
    using Action = std::function<void()>;

    // Fills the SDK key, the ad unit ids and the banner options from the settings "ads.*".
    ApplovinMaxController();

    // Settings (build configuration; scene data may override before the object wakes).
    std::string apiKey;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardAdUnitId;
    std::string mrecAdUnitId;
    bool useBannerAdaptive = false;
    rw::AdViewPosition bannerPosition = rw::AdViewPosition::BottomCenter;

    // State.
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    bool isRewardAdCompleted = false;
    bool exceptFocusAd = false;
    bool enableFocusAd = false;  // set by the remote configuration, on the main thread
    bool isNoAd = false;

    static inline Action onSdkInitialized;
    Action OnInterAdSucceeded;
    Action OnRewardedAdSucceeded;
    Action OnRewardedAdNotEarn;

    // Starts the SDK; the ad types are set up when it reports itself initialised.
    void CustomAwake() override;
    void OnApplicationFocus(bool focused) override;

    // Used by the game.
    void ShowInterstitial(Action onInterAdSucceeded = nullptr);
    void ShowRewardedAd(Action onRewardedAdSucceeded, Action onRewardAdNotEarn = nullptr);
    void ShowBanner();
    void SetFocusAd(bool isEnable) { enableFocusAd = isEnable; }

    void HideBanner();
    void ShowMREC();
    void HideMREC();
    void SetIsNoAd(bool noAd);
    void EnableExceptFocusAd() { exceptFocusAd = true; }
    void LoadInterstitial();
    void LoadRewardedAd();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();

    // Seconds before the next load after `attempt` failures in a row: 2^min(6, attempt).
    static float RetryDelay(int attempt);

    // SDK event handlers.
    void OnSdkInitializedEvent(const rw::SdkConfiguration& configuration);
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const rw::AdErrorInfo& errorInfo);
    void OnInterstitialDisplayFailedEvent(const std::string& adUnitId, const rw::AdErrorInfo& errorInfo,
                                          const rw::AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const rw::AdErrorInfo& errorInfo);
    void OnRewardedAdDisplayFailedEvent(const std::string& adUnitId, const rw::AdErrorInfo& errorInfo,
                                        const rw::AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const rw::AdReward& reward,
                                         const rw::AdInfo& adInfo);
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const rw::AdInfo& adInfo);

private:
    // Both revenue reports of one impression.
    void ReportRevenue(const rw::AdInfo& adInfo, const std::string& analyticsType, const std::string& attributionType);
    template <class Event, class Handler>
    void Subscribe(Event& event, Handler handler);

    rw::AdMediation* ads_ = nullptr;
};

// "BottomCenter" and the like; unknown names give BottomCenter.
rw::AdViewPosition AdViewPositionFromName(const std::string& name);
// A revenue amount as decimal text (no exponent), shortest form that reads back the same.
std::string RevenueText(double revenue);

}  // namespace Velk::Ad
