/*
 * Stores the requests made to the advert SDK and answers readiness from flags that the test sets,
 * so nothing loads, shows or fails by itself. Full-screen loads are kept with their time and shows
 * by unit, while banner and MREC requests go as text into one list that preserves their order. To
 * play the SDK's side, a test raises the inherited events itself. Start-up has two steps: the
 * request is only counted, and FinishInit later completes it.
 */
#pragma once
// An advert SDK driven by the test: it records calls and raises events only when told.
#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "platform/services/ad_mediation.h"

class FakeAds : public rw::AdMediation {
public:
    void SetSdkKey(std::string_view key) override { sdkKey = key; }
    void InitializeSdk() override { ++initializeCalls; }
    bool IsInitialized() const override { return initialized; }
    // The country is fixed, and the revenue reports are expected to carry it.
    rw::SdkConfiguration GetSdkConfiguration() const override { return {initialized, "VN"}; }

    // The time is kept so that retry delays can be measured. Loading does not make an advert
    // ready; the test sets that flag.
    void LoadInterstitial(const std::string& unit) override { interstitialLoads.push_back({unit, rw::Time::time()}); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& unit, const std::string&, const std::string&) override {
        interstitialShows.push_back(unit);
        interstitialReady = false;  // a shown advert is used up
    }
    void LoadRewardedAd(const std::string& unit) override { rewardedLoads.push_back({unit, rw::Time::time()}); }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& unit, const std::string&, const std::string&) override {
        rewardedShows.push_back(unit);
        rewardedReady = false;
    }

    void CreateBanner(const std::string& unit, rw::AdViewPosition position) override {
        calls.push_back("CreateBanner " + unit);
    }
    void SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) override {
        calls.push_back("BannerExtra " + key + "=" + value);
    }
    void SetBannerBackgroundColor(const std::string&, rw::AdColor c) override {
        // The channels are added up, so a fully transparent black gives 0.000000.
        calls.push_back("BannerColor " + std::to_string(c.r + c.g + c.b + c.a));
    }
    void ShowBanner(const std::string& unit) override { calls.push_back("ShowBanner " + unit); }
    void HideBanner(const std::string& unit) override { calls.push_back("HideBanner " + unit); }
    void DestroyBanner(const std::string& unit) override { calls.push_back("DestroyBanner " + unit); }
    void CreateMRec(const std::string& unit, rw::AdViewPosition) override { calls.push_back("CreateMRec " + unit); }
    void ShowMRec(const std::string& unit) override { calls.push_back("ShowMRec " + unit); }
    void HideMRec(const std::string& unit) override { calls.push_back("HideMRec " + unit); }
    void DestroyMRec(const std::string& unit) override { calls.push_back("DestroyMRec " + unit); }

    // The SDK finishing its start-up.
    void FinishInit() {
        // The flag is set before the event, so a listener that asks during the event already finds
        // the SDK initialised.
        initialized = true;
        onSdkInitialized.Invoke(GetSdkConfiguration());
    }

    struct Load {
        std::string unit;
        float time;
    };
    std::string sdkKey;
    int initializeCalls = 0;
    bool initialized = false;
    bool interstitialReady = false;
    bool rewardedReady = false;
    std::vector<Load> interstitialLoads, rewardedLoads;
    std::vector<std::string> interstitialShows, rewardedShows, calls;
};
