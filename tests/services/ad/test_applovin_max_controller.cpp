// The advert controller against a test-driven SDK: start-up, retries, rewarded outcomes,
// the no-adverts switch, focus adverts and the revenue reports.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/services/services.h"
#include "platform/system/settings.h"
#include "services/ad/applovin_max_controller.h"
#include "services/ad/fake_ads.h"
#include "services/fake_services.h"
#include "support/world.h"

namespace {

using Velk::Ad::ApplovinMaxController;
using Event = RecordedEvent;

// Connects the real controller to a fake SDK and to recorders for analytics and attribution. Tests
// raise SDK events on the fake and then read what the controller asked for and reported.
class AdControllerTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        // Settings and services are in place before the controller is added, because its start-up
        // hands the key to the SDK before the test body begins.
        rw::Settings::Set("ads.sdkKey", "key-from-settings");
        rw::Settings::Set("ads.interstitialAdUnitId", "inter-unit");
        rw::Settings::Set("ads.rewardedAdUnitId", "reward-unit");
        rw::Settings::Set("ads.bannerAdUnitId", "banner-unit");
        rw::Settings::Set("ads.mrecAdUnitId", "mrec-unit");
        rw::Settings::Set("ads.bannerAdaptive", "true");
        rw::Services::SetAds(ads);
        rw::Services::SetAnalytics(analytics);
        rw::Services::SetAttribution(attribution);
        auto& object = engine.CreateObject("Ads");
        // The batch stays open until the end of SetUp, so adding the component and setting its
        // field both happen inside it.
        rw::AwakeBatch batch(engine);
        controller = &object.AddComponent<ApplovinMaxController>();
        controller->dontDestroyOnLoad = true;
    }
    // Started and initialised, both full-screen formats loaded.
    void Ready() {
        // Finishing the start-up makes the controller request its adverts, but the fake never
        // becomes ready from a request, so both flags are set by hand.
        ads->FinishInit();
        ads->interstitialReady = ads->rewardedReady = true;
    }
    // The values are the ones the revenue tests look for. The empty placement is deliberate: it
    // must appear in the report as an empty text.
    rw::AdInfo Info(const std::string& unit) {
        rw::AdInfo info;
        info.adUnitIdentifier = unit;
        info.networkName = "TestNetwork";
        info.placement = "";
        info.revenue = 0.0125;
        info.revenuePrecision = "exact";
        return info;
    }

    // The same objects are given to the service registry, so whatever the controller sends can be
    // read here.
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<RecordingAttribution> attribution = std::make_shared<RecordingAttribution>();
    ApplovinMaxController* controller = nullptr;
};

TEST_F(AdControllerTest, StartsTheSdkWithTheConfiguredKeyAndSetsUpEachFormatOnceInitialised) {
    EXPECT_EQ(ads->sdkKey, "key-from-settings");
    EXPECT_EQ(ads->initializeCalls, 1);
    // Nothing may be requested until the SDK reports that it is initialised.
    EXPECT_TRUE(ads->interstitialLoads.empty());

    int ran = 0;
    ApplovinMaxController::onSdkInitialized = [&] { ++ran; };
    ads->FinishInit();
    // The callback is static and holds a local counter by reference, so it is cleared before the
    // counter goes out of scope.
    ApplovinMaxController::onSdkInitialized = nullptr;
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(ads->interstitialLoads.size(), 1u);
    EXPECT_EQ(ads->interstitialLoads[0].unit, "inter-unit");
    ASSERT_EQ(ads->rewardedLoads.size(), 1u);
    EXPECT_EQ(ads->rewardedLoads[0].unit, "reward-unit");
    // The whole list is compared, which also shows that the banner is created but not yet shown.
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"CreateBanner banner-unit", "BannerExtra adaptive_banner=true",
                                                    "BannerColor 0.000000"}));
    // One listener for each event means that set-up ran once; a second would double the reloads
    // and rewards.
    EXPECT_EQ(ads->interstitial.onAdLoaded.size(), 1u);
    EXPECT_EQ(ads->rewarded.onAdReceivedReward.size(), 1u);
    EXPECT_TRUE(ads->mrec.onAdLoaded.empty());  // the MREC is never set up

    engine.DestroyImmediate(controller->sceneObject());
    // The SDK object outlives the controller, so a listener left behind would be called on a
    // destroyed component.
    EXPECT_TRUE(ads->interstitial.onAdLoaded.empty());
    EXPECT_TRUE(ads->onSdkInitialized.empty());
}

TEST_F(AdControllerTest, FailedLoadsAreRetriedAfterDoublingDelaysUpTo64Seconds) {
    ads->FinishInit();
    // References are used so that the loop below sees the recorded loads grow and raises events on
    // the real event sets.
    struct Format {
        std::vector<FakeAds::Load>& loads;
        rw::FullscreenAdEvents& events;
    };
    for (Format f : {Format{ads->interstitialLoads, ads->interstitial}, Format{ads->rewardedLoads, ads->rewarded}}) {
        // Fails the latest load and runs frames until another one is recorded, then returns the
        // time between them. It gives up after 4200 frames, enough for 64 seconds plus a margin at
        // 60 frames a second, and the -1 it then returns fails the comparison.
        auto failAndMeasure = [&]() {
            size_t before = f.loads.size();
            float failedAt = rw::Time::time();
            f.events.onAdLoadFailed.Invoke(f.loads.back().unit, {rw::AdErrorCode::NoFill, "no fill"});
            for (int frame = 0; frame < 60 * 70 && f.loads.size() == before; ++frame) engine.RunFrames(1);
            return f.loads.size() == before ? -1.0f : f.loads.back().time - failedAt;
        };
        // The sixth failure in a row reaches 64 seconds. The seventh would double to 128 but is
        // held at 64.
        for (float expected : {2.0f, 4.0f, 8.0f, 16.0f, 32.0f, 64.0f, 64.0f}) {
            EXPECT_NEAR(failAndMeasure(), expected, 0.05f);
        }
        // A successful load resets the count, so the next failure waits 2 seconds again and not
        // 64.
        f.events.onAdLoaded.Invoke(f.loads.back().unit, Info(f.loads.back().unit));
        EXPECT_NEAR(failAndMeasure(), 2.0f, 0.05f);
    }
    EXPECT_EQ(ApplovinMaxController::RetryDelay(1), 2.0f);
    // Nine doublings would give 512 seconds, well over the limit.
    EXPECT_EQ(ApplovinMaxController::RetryDelay(9), 64.0f);
}

TEST_F(AdControllerTest, ARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
    Ready();
    int earned = 0, notEarned = 0;
    auto show = [&] { controller->ShowRewardedAd([&] { ++earned; }, [&] { ++notEarned; }); };

    // Watched to the end: the reward comes before the advert reports itself hidden.
    show();
    ASSERT_EQ(ads->rewardedShows.size(), 1u);
    // The mark is set by the show itself, so that the return from this advert does not bring up a
    // focus advert.
    EXPECT_TRUE(controller->exceptFocusAd);
    ads->rewarded.onAdDisplayed.Invoke("reward-unit", Info("reward-unit"));
    ads->rewarded.onAdReceivedReward.Invoke("reward-unit", {"coin", 1}, Info("reward-unit"));
    ads->rewarded.onAdHidden.Invoke("reward-unit", Info("reward-unit"));
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(notEarned, 0);
    // The completed mark has to be cleared once the advert closes, or the next one would pay even
    // if closed early.
    EXPECT_FALSE(controller->isRewardAdCompleted);

    // Closed early.
    ads->rewardedReady = true;
    show();
    ads->rewarded.onAdDisplayed.Invoke("reward-unit", Info("reward-unit"));
    // Hidden without a reward event before it, the advert runs the second callback.
    ads->rewarded.onAdHidden.Invoke("reward-unit", Info("reward-unit"));
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(notEarned, 1);

    EXPECT_EQ(analytics->Named("user_ad_activity"),
              (std::vector<Event>{{"user_ad_activity", {{"ad_type", "REWARD"}, {"user_action", "CLOSE"}, {"status", "COMPLETED"}}},
                                  {"user_ad_activity", {{"ad_type", "REWARD"}, {"user_action", "CLOSE"}, {"status", "UNCOMPLETED"}}}}));
    // Revenue of a rewarded advert is reported with its reward only.
    EXPECT_EQ(analytics->Named("max_ad_impression"),
              (std::vector<Event>{{"max_ad_impression", {{"ad_type", "REWARD"}, {"country_code", "VN"}, {"revenue", "0.0125"},
                                                         {"ad_network_name", "TestNetwork"}, {"placement", ""}}}}));
    ASSERT_EQ(attribution->reports.size(), 1u);
    EXPECT_EQ(attribution->reports[0].adType, "REWARD");
    EXPECT_EQ(attribution->reports[0].currency, "USD");
    EXPECT_EQ(attribution->reports[0].revenue, 0.0125);
    EXPECT_EQ(attribution->reports[0].adUnitId, "reward-unit");
    EXPECT_EQ(attribution->reports[0].adPrecision, "exact");
    EXPECT_EQ(attribution->reports[0].adPlatform, rw::AttributionService::kAdPlatformMediation);
    // One load comes from the start-up and one after each of the two closed adverts.
    EXPECT_EQ(ads->rewardedLoads.size(), 3u);  // reloaded after each

    // None ready: nothing at all.
    ads->rewardedReady = false;
    show();
    EXPECT_EQ(ads->rewardedShows.size(), 2u);
    // With no advert ready neither callback runs, so a caller cannot rely on being told.
    EXPECT_EQ(earned + notEarned, 2);
}

TEST_F(AdControllerTest, InterstitialRunsItsActionWhenClosedOrAtOnceWhenNoneIsReady) {
    ads->FinishInit();
    int done = 0;
    controller->ShowInterstitial([&] { ++done; });
    // The action runs at once, so the game goes on when there is no advert to wait for.
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(ads->interstitialShows.empty());
    EXPECT_FALSE(controller->exceptFocusAd);

    ads->interstitialReady = true;
    controller->ShowInterstitial([&] { ++done; });
    EXPECT_EQ(ads->interstitialShows.size(), 1u);
    // While the advert is on screen the action is held back; it runs when the hidden event
    // arrives.
    EXPECT_EQ(done, 1);
    ads->interstitial.onAdDisplayed.Invoke("inter-unit", Info("inter-unit"));
    ads->interstitial.onAdHidden.Invoke("inter-unit", Info("inter-unit"));
    EXPECT_EQ(done, 2);
    // The first load came with the start-up, the second after the close.
    EXPECT_EQ(ads->interstitialLoads.size(), 2u);
    EXPECT_EQ(analytics->Named("user_ad_activity"),
              (std::vector<Event>{{"user_ad_activity", {{"ad_type", "INTERSTITIAL"}, {"user_action", "CLOSE"}, {"status", std::nullopt}}}}));
    ASSERT_EQ(analytics->Named("max_ad_impression").size(), 1u);
    // The advert type is the first parameter of the report, so the order of the parameters matters
    // here.
    EXPECT_EQ(analytics->Named("max_ad_impression")[0].params[0].second, "INTERSTITIAL");

    // A display failure reloads and runs no action.
    ads->interstitialReady = true;
    controller->ShowInterstitial([&] { ++done; });
    ads->interstitial.onAdDisplayFailed.Invoke("inter-unit", {rw::AdErrorCode::FullscreenAdNotReady, ""}, Info("inter-unit"));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(ads->interstitialLoads.size(), 3u);
}

TEST_F(AdControllerTest, TheNoAdvertsSwitchBlocksInterstitialsAndBannersButNotRewardedAdverts) {
    Ready();
    // The start-up's banner calls are dropped so that only the effect of the switch is compared.
    ads->calls.clear();
    controller->SetIsNoAd(true);
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"HideBanner banner-unit", "HideMRec mrec-unit"}));

    int ran = 0;
    controller->ShowInterstitial([&] { ++ran; });
    controller->ShowBanner();
    controller->ShowMREC();
    EXPECT_TRUE(ads->interstitialShows.empty());
    // The action is dropped together with the advert, unlike the case where none is ready, in
    // which it runs at once.
    EXPECT_EQ(ran, 0);
    // The count is still the two hide calls, so neither show request reached the SDK.
    EXPECT_EQ(ads->calls.size(), 2u);

    // The callback for an unearned reward may be left out.
    controller->ShowRewardedAd([&] { ++ran; });
    EXPECT_EQ(ads->rewardedShows.size(), 1u);

    controller->SetIsNoAd(false);
    controller->ShowBanner();
    EXPECT_EQ(ads->calls.back(), "ShowBanner banner-unit");
}

TEST_F(AdControllerTest, ReturningToTheAppShowsAFocusAdvertUnlessOurOwnAdvertCausedIt) {
    Ready();
    engine.RunFrames(1);
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
    EXPECT_TRUE(ads->interstitialShows.empty());  // focus adverts start off

    controller->SetFocusAd(true);
    engine.SetApplicationFocus(false);
    // Losing the focus shows nothing; the advert belongs to the return.
    EXPECT_TRUE(ads->interstitialShows.empty());
    engine.SetApplicationFocus(true);  // back from the home screen
    EXPECT_EQ(ads->interstitialShows.size(), 1u);
    // Its own return finds only a new advert loading.
    engine.SetApplicationFocus(true);
    // The first show used up the ready advert, and the fake does not provide another by itself.
    EXPECT_EQ(ads->interstitialShows.size(), 1u);

    // Back from our own interstitial or rewarded advert: none on top, even with one ready.
    ads->interstitialReady = true;
    controller->ShowInterstitial();
    EXPECT_EQ(ads->interstitialShows.size(), 2u);
    ads->interstitialReady = true;
    engine.SetApplicationFocus(true);
    EXPECT_EQ(ads->interstitialShows.size(), 2u);
    // The mark covers a single return and is cleared by it.
    EXPECT_FALSE(controller->exceptFocusAd);
    controller->ShowRewardedAd([] {});
    engine.SetApplicationFocus(true);
    // The interstitial made ready earlier is still unused, so only the mark set by the rewarded
    // advert holds it back. The same one is shown on the next return.
    EXPECT_EQ(ads->interstitialShows.size(), 2u);

    // The next return from outside shows again.
    engine.SetApplicationFocus(true);
    EXPECT_EQ(ads->interstitialShows.size(), 3u);
}

TEST_F(AdControllerTest, AdViewsReportTheirRevenueAndClicks) {
    ads->FinishInit();
    // For banners and MRECs the revenue is reported on loading, with no show or close needed.
    ads->banner.onAdLoaded.Invoke("banner-unit", Info("banner-unit"));
    ads->banner.onAdClicked.Invoke("banner-unit", Info("banner-unit"));
    // The start-up leaves the MREC out, so its listeners are set up here by hand.
    controller->InitializeMRecAds();
    ads->mrec.onAdLoaded.Invoke("mrec-unit", Info("mrec-unit"));
    ads->mrec.onAdClicked.Invoke("mrec-unit", Info("mrec-unit"));

    auto impressions = analytics->Named("max_ad_impression");
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0].params[0].second, "BANNER");
    // The same MREC advert is called NATIVE in analytics but MREC in attribution, so the two names
    // must not be merged.
    EXPECT_EQ(impressions[1].params[0].second, "NATIVE");
    ASSERT_EQ(attribution->reports.size(), 2u);
    EXPECT_EQ(attribution->reports[0].adType, "BANNER");
    EXPECT_EQ(attribution->reports[1].adType, "MREC");
    EXPECT_EQ(analytics->Named("user_ad_activity"),
              (std::vector<Event>{{"user_ad_activity", {{"ad_type", "BANNER"}, {"user_action", "CLICK"}, {"status", std::nullopt}}},
                                  {"user_ad_activity", {{"ad_type", "NATIVE"}, {"user_action", "CLICK"}, {"status", std::nullopt}}}}));
}

TEST(RevenueTextTest, RevenueIsWrittenAsPlainDecimals) {
    // The cases are values that common formatting would spoil: 0.00001 and 1234567 turn into
    // exponent form with the default stream precision, and 2.5 gets trailing zeros from
    // std::to_string.
    struct Case {
        double revenue;
        const char* text;
    };
    for (Case c : {Case{0.0125, "0.0125"}, Case{0.0008, "0.0008"}, Case{0.00001, "0.00001"},
                   Case{2.5, "2.5"}, Case{0, "0"}, Case{1234567.0, "1234567"}}) {
        EXPECT_EQ(Velk::Ad::RevenueText(c.revenue), c.text) << c.revenue;
    }
}

}  // namespace
