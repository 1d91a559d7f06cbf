#pragma once
// The local advert mediation SDK: an engine system that behaves towards the game as the real
// SDK does, and shows placeholders in place of adverts.
//
// - Loads take loadLatency seconds of real time and fail at failRate (drawn from its own
//   generator, seeded from rw::Random unless a seed is given) with NoFill, so the game's retry
//   delays are exercised.
// - A shown full-screen advert is a full-screen panel on a top canvas with a countdown
//   ("Ad 5", "Ad 4", ...) and a close button. An interstitial closes after its countdown or by
//   the button. A rewarded advert grants its reward only when its countdown ends, then closes;
//   closed early it is hidden without reward.
// - Banners and MRECs load after Create, are drawn as a strip and a rectangle while shown, and
//   refresh every bannerRefreshSeconds while shown (each refresh is a load with revenue).
// - Every call and event is appended to "ads.jsonl" in the data folder.
// Time runs in real time (the game may set timeScale 0). Events are raised in BeginFrame.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>
#include <functional>

#include "platform/engine/engine.h"
#include "platform/services/ad_mediation.h"
#include "platform/services/json_lines.h"

namespace rw {

struct LocalAdOptions {
    float loadLatency = 0.5f;            // "ads.loadLatency", seconds
    float failRate = 0;                  // "ads.failRate", 0 to 1
    std::optional<unsigned> seed;        // "ads.seed"; unset: drawn from rw::Random
    float initLatency = 0.1f;            // "ads.initLatency"
    float interstitialSeconds = 5;       // "ads.interstitialSeconds": countdown
    float rewardedSeconds = 5;           // "ads.rewardedSeconds"
    float bannerRefreshSeconds = 30;     // "ads.bannerRefreshSeconds"
    float viewRetrySeconds = 10;         // "ads.viewRetrySeconds": an ad view retries a failed load
    std::string countryCode = "US";      // "ads.countryCode"
    // The app loses focus while a full-screen advert is up and gets it back when it closes,
    // as on a phone ("ads.emulateFocus").
    bool emulateFocus = true;
    bool showPlaceholders = true;        // "ads.showPlaceholders": build the UI panels
    double interstitialRevenue = 0.012;  // USD per impression
    double rewardedRevenue = 0.025;
    double bannerRevenue = 0.0008;
    double mrecRevenue = 0.0015;
    static LocalAdOptions FromSettings();
};

class AdPlaceholders;

class LocalAdMediation : public AdMediation, public EngineSystem {
public:
    explicit LocalAdMediation(Engine& engine, LocalAdOptions options = LocalAdOptions::FromSettings());
    ~LocalAdMediation() override;

    void SetSdkKey(std::string_view sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    SdkConfiguration GetSdkConfiguration() const override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                          const std::string& customData = {}) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                        const std::string& customData = {}) override;

    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, AdColor color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;

    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void DestroyMRec(const std::string& adUnitId) override;

    void BeginFrame() override;

    // Replaces the options (tests, tools): reseeds the generator and builds or drops the
    // placeholders. Loads in progress keep their end times.
    void SetOptions(LocalAdOptions options);

    // What the placeholder's buttons do; tests call them directly too.
    void CloseFullscreenAd();      // the close button
    void ClickFullscreenAd();      // a tap on the advert
    void ClickAdView(const std::string& adUnitId);

    // State for tests and tools.
    bool fullscreenAdShowing() const { return showing_.has_value(); }
    // Whole seconds left on the countdown of the advert on screen (0 when none).
    int fullscreenSecondsLeft() const;
    bool adViewVisible(const std::string& adUnitId) const;
    const std::filesystem::path& recordFile() const { return record_.file(); }
    const LocalAdOptions& options() const { return options_; }
    // The UI drawn for the adverts; nullptr when placeholders are off.
    AdPlaceholders* placeholders() const { return placeholders_.get(); }

private:
    enum class Format { Interstitial, Rewarded, Banner, MRec };
    struct FullscreenUnit {
        bool loading = false;
        bool ready = false;
        double loadDoneAt = 0;
        AdInfo info;
    };
    struct Showing {
        Format format;
        std::string adUnitId;
        AdInfo info;
        double endsAt = 0;
        bool rewarded = false;
    };
    struct AdView {
        Format format;
        AdViewPosition position = AdViewPosition::BottomCenter;
        bool visible = false;
        bool loaded = false;
        bool loading = false;
        double nextLoadAt = 0;   // when the current load ends, or the next refresh / retry starts
        std::map<std::string, std::string> extras;
        AdColor background;
        AdInfo info;
    };

    double Now() const;
    static const char* FormatName(Format format);
    bool DrawFailure();
    AdInfo MakeInfo(Format format, const std::string& adUnitId, const std::string& placement);
    void LoadFullscreen(Format format, const std::string& adUnitId);
    void ShowFullscreen(Format format, const std::string& adUnitId, const std::string& placement);
    void FinishFullscreen(bool completed);
    void CreateView(Format format, const std::string& adUnitId, AdViewPosition position);
    void SetViewVisible(Format format, const std::string& adUnitId, bool visible);
    void DestroyView(Format format, const std::string& adUnitId);
    void UpdateLoads(double now);
    void UpdateViews(double now);
    void UpdateShowing(double now);
    void Record(Json record);
    void Post(std::function<void()> event) { pending_.push_back(std::move(event)); }
    void WarnIfUninitialized(const char* call);
    FullscreenAdEvents& EventsOf(Format format);
    AdViewEvents& ViewEventsOf(Format format);
    std::map<std::string, FullscreenUnit>& UnitsOf(Format format);
    std::map<std::string, AdView>& ViewsOf(Format format);

    Engine& engine_;
    LocalAdOptions options_;
    std::mt19937 random_;
    JsonLinesFile record_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    double initDoneAt_ = 0;
    bool warnedUninitialized_ = false;
    int impressions_ = 0;
    std::vector<std::function<void()>> pending_;   // raised in the next BeginFrame
    std::map<std::string, FullscreenUnit> interstitials_, rewardeds_;
    std::map<std::string, AdView> banners_, mrecs_;
    std::optional<Showing> showing_;
    bool closeRequested_ = false;
    std::unique_ptr<AdPlaceholders> placeholders_;
};

}  // namespace rw
