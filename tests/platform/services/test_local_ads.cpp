// The local advert SDK as the game meets it: load latency and failures, full-screen adverts
// with their countdown and close button, rewards, ad views, and the record file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/input/input.h"
#include "platform/services/ad_placeholders.h"
#include "platform/services/local_ads.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "service_test_util.h"
#include "support/world.h"

namespace rw {
namespace {

// Plays adverts through LocalAdMediation from loading to closing, with a simulated user where taps
// matter. The fixture starts the SDK with short fixed timings and turns each callback into a
// string such as "inter:loaded"; a test then runs engine time and compares Take() with the
// sequence it expects, which checks the order as well as the events. The waits follow from the
// options in SetUp: 0.5 s to load, 5 s for a full-screen advert, 30 s between banner refreshes.
// Placeholder UI and the record file are checked beside the events.
const std::string kInter = "inter-unit";
const std::string kReward = "reward-unit";
const std::string kBanner = "banner-unit";

// Writes focus changes into a vector that belongs to the test. The pointer must be set before the
// first change and the vector must live as long as changes can come.
struct FocusRecorder : Component {
    std::vector<bool>* log = nullptr;
    void OnApplicationFocus(bool focused) override { log->push_back(focused); }
};

class LocalAdsTest : public test::WorldTest {
protected:
    // The order matters: options go in before InitializeSdk so that the start uses their latency,
    // and the handlers are connected before it so that none of its events is missed. The 0.2 s at
    // the end then covers the 0.1 s of initialisation, and tests begin with the SDK ready.
    void SetUp() override {
        // The banner's expected width of 1080 comes from here.
        engine.System<Input>().SetScreenSize(1080, 1920);
        LocalAdOptions o;
        o.loadLatency = 0.5f;
        o.initLatency = 0.1f;
        o.seed = 1;
        // Loads succeed unless a test raises the rate itself.
        o.failRate = 0;
        o.interstitialSeconds = 5;
        o.rewardedSeconds = 5;
        o.bannerRefreshSeconds = 30;
        ads().SetOptions(o);
        Subscribe();
        ads().onSdkInitialized.ConnectUnowned([this](const SdkConfiguration& c) { initializedCountry = c.countryCode; });
        ads().SetSdkKey("secret-key");
        ads().InitializeSdk();
        engine.RunSeconds(0.2f);
    }

    LocalAdMediation& ads() { return engine.System<LocalAdMediation>(); }

    void SetFailRate(float rate) {
        // SetOptions takes the whole set, so the current one is copied and a single field changed;
        // a fresh struct would lose the timings from SetUp.
        LocalAdOptions o = ads().options();
        o.failRate = rate;
        ads().SetOptions(o);
    }

    // Every event, as "format:event" lines in order.
    void Subscribe() {
        // Both full-screen formats share these events, so one lambda connects either. The handlers
        // copy the prefix f because they run long after this function has returned.
        auto full = [this](FullscreenAdEvents& e, const std::string& f) {
            e.onAdLoaded.ConnectUnowned([this, f](const std::string&, const AdInfo&) { events.push_back(f + ":loaded"); });
            e.onAdLoadFailed.ConnectUnowned([this, f](const std::string&, const AdErrorInfo& err) {
                events.push_back(f + ":loadFailed:" + AdErrorCodeName(err.code));
            });
            e.onAdDisplayed.ConnectUnowned([this, f](const std::string&, const AdInfo&) { events.push_back(f + ":displayed"); });
            e.onAdDisplayFailed.ConnectUnowned([this, f](const std::string&, const AdErrorInfo& err, const AdInfo&) {
                events.push_back(f + ":displayFailed:" + AdErrorCodeName(err.code));
            });
            e.onAdClicked.ConnectUnowned([this, f](const std::string&, const AdInfo&) { events.push_back(f + ":clicked"); });
            e.onAdHidden.ConnectUnowned([this, f](const std::string&, const AdInfo&) { events.push_back(f + ":hidden"); });
            e.onAdRevenuePaid.ConnectUnowned([this, f](const std::string&, const AdInfo& info) {
                events.push_back(f + ":revenue");
                // One variable serves all formats and holds the latest amount reported by a
                // subscribed event.
                lastRevenue = info.revenue;
            });
        };
        full(ads().interstitial, "inter");
        full(ads().rewarded, "reward");
        ads().rewarded.onAdReceivedReward.ConnectUnowned(
            [this](const std::string&, const AdReward&, const AdInfo&) { events.push_back("reward:received"); });
        ads().banner.onAdLoaded.ConnectUnowned([this](const std::string&, const AdInfo& info) {
            events.push_back("banner:loaded");
            // For a banner the amount is read from the load event.
            lastRevenue = info.revenue;
        });
        ads().banner.onAdLoadFailed.ConnectUnowned([this](const std::string&, const AdErrorInfo&) { events.push_back("banner:loadFailed"); });
        ads().banner.onAdClicked.ConnectUnowned([this](const std::string&, const AdInfo&) { events.push_back("banner:clicked"); });
    }

    // Taps the middle of a UI element through the pointer, as a person would.
    void Tap(Component& element) {
        RectTransform* rt = element.GetComponent<RectTransform>();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(rt, nullptr);
        vec2 p = rt->screenRect().center();
        engine.System<Input>().QueuePointerDown(p.x, p.y);
        // Press and release go in separate frames, so that the UI sees the button held before it
        // is let go.
        engine.RunFrames(1);
        engine.System<Input>().QueuePointerUp(p.x, p.y);
        engine.RunFrames(1);
    }

    void LoadAndWait(const std::string& unit, bool rewarded) {
        if (rewarded) ads().LoadRewardedAd(unit);
        else ads().LoadInterstitial(unit);
        // Just over the load latency of 0.5 s. Clearing afterwards drops the loaded event, so a
        // test's own sequence starts with what it does next.
        engine.RunSeconds(0.6f);
        events.clear();
    }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // Swapping hands over the list and leaves events empty, so the next call returns only what
        // came since.
        out.swap(events);
        return out;
    }

    test::DataDirScope dir;  // the SDK's record file goes there
    std::vector<std::string> events;
    double lastRevenue = 0;
    std::string initializedCountry;
};

TEST_F(LocalAdsTest, SdkReportsItselfInitialisedWithTheCountryCode) {
    EXPECT_TRUE(ads().IsInitialized());
    EXPECT_EQ(initializedCountry, "US");
    EXPECT_EQ(ads().GetSdkConfiguration().countryCode, "US");
    // The key is not written to the record.
    auto records = test::Records(dir / "ads.jsonl");
    // Without this the loop below would pass on an empty file.
    ASSERT_FALSE(records.empty());
    // The whole record is searched as text, so the key would be found under any field name. SetUp
    // passed it in.
    for (auto& r : records) EXPECT_EQ(r.dump().find("secret-key"), std::string::npos);
}

TEST_F(LocalAdsTest, LoadsEndAfterTheLatencyAndFailAtTheFailRate) {
    struct Case {
        float failRate;
        std::string inter, reward;
        bool ready;
    };
    const Case cases[] = {
        {0.0f, "inter:loaded", "reward:loaded", true},
        {1.0f, "inter:loadFailed:NoFill", "reward:loadFailed:NoFill", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failRate);
        SetFailRate(c.failRate);
        // The rate becomes part of the name, so the failing case cannot find an advert still ready
        // from the case before it.
        const std::string inter = kInter + std::to_string(c.failRate);
        const std::string reward = kReward + std::to_string(c.failRate);
        ads().LoadInterstitial(inter);
        ads().LoadRewardedAd(reward);
        // 0.4 s is short of the 0.5 s latency, so nothing may be reported yet; the further 0.2 s
        // brings it to 0.6 s.
        engine.RunSeconds(0.4f);
        EXPECT_TRUE(Take().empty());
        EXPECT_FALSE(ads().IsInterstitialReady(inter));
        engine.RunSeconds(0.2f);
        // Both loads end in the order they were asked for.
        EXPECT_EQ(Take(), (std::vector<std::string>{c.inter, c.reward}));
        EXPECT_EQ(ads().IsInterstitialReady(inter), c.ready);
        EXPECT_EQ(ads().IsRewardedAdReady(reward), c.ready);
    }
}

// Time.timeScale 0 (a paused game) does not hold adverts up.
TEST_F(LocalAdsTest, LoadsRunOnRealTime) {
    Time::SetTimeScale(0);
    ads().LoadInterstitial(kInter);
    // With the time scale at 0 the scaled game time stands still, so a load timed by it would
    // never end.
    engine.RunSeconds(0.6f);
    EXPECT_TRUE(ads().IsInterstitialReady(kInter));
    // The scale is set through a static call, not on this engine, so it is put back to its normal
    // value.
    Time::SetTimeScale(1);
}

TEST_F(LocalAdsTest, FailuresAreReproducibleForASeed) {
    auto outcomes = [this](unsigned seed) {
        LocalAdOptions o = ads().options();
        o.failRate = 0.5f;
        o.seed = seed;
        // Setting the options starts the random sequence again from the seed. If it simply ran on,
        // the second run with seed 7 would give a different pattern.
        ads().SetOptions(o);
        std::string pattern;
        for (int i = 0; i < 24; ++i) {
            ads().LoadInterstitial(kInter);
            // Just past the 0.5 s latency, so the load has ended one way or the other.
            engine.RunSeconds(0.55f);
            pattern += ads().IsInterstitialReady(kInter) ? 'L' : 'F';
            // A loaded advert is used up before the next round. Left ready, it would make later
            // rounds read 'L' whatever the new load gave.
            if (ads().IsInterstitialReady(kInter)) {
                ads().ShowInterstitial(kInter);
                engine.RunFrames(1);
                ads().CloseFullscreenAd();
                engine.RunFrames(1);
            }
        }
        return pattern;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(outcomes(7), first);
    // Both outcomes must occur, since a pattern of one letter would be equal on both runs without
    // testing the seed.
    EXPECT_NE(first.find('L'), std::string::npos);
    EXPECT_NE(first.find('F'), std::string::npos);
}

TEST_F(LocalAdsTest, InterstitialShowsACountdownAndClosesByItself) {
    std::vector<bool> focus;
    engine.CreateObject("focus").AddComponent<FocusRecorder>().log = &focus;
    LoadAndWait(kInter, false);
    Time::SetTimeScale(0);  // the game may pause under the advert

    ads().ShowInterstitial(kInter);
    // The advert is used up by the call itself, before a frame has run.
    EXPECT_FALSE(ads().IsInterstitialReady(kInter));
    engine.RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"inter:displayed", "inter:revenue"}));
    EXPECT_GT(lastRevenue, 0);
    ASSERT_NE(ads().placeholders()->fullscreenPanel(), nullptr);
    // The seconds left are rounded up: just under 5 s shows 5, and after another 2.5 s just under
    // 2.5 s is left, which shows 3.
    EXPECT_EQ(ads().placeholders()->countdownText()->text, "Ad 5");
    // The game loses focus when the advert opens and gets it back when it closes, as it would with
    // a real full-screen advert.
    EXPECT_EQ(focus, (std::vector<bool>{false}));

    engine.RunSeconds(2.5f);
    EXPECT_EQ(ads().placeholders()->countdownText()->text, "Ad 3");
    EXPECT_TRUE(Take().empty());
    // Brings the total to a little over 5.1 s, past the length of 5 s, and without a tap.
    engine.RunSeconds(2.6f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"inter:hidden"}));
    EXPECT_FALSE(ads().fullscreenAdShowing());
    EXPECT_EQ(ads().placeholders()->fullscreenPanel(), nullptr);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    Time::SetTimeScale(1);
}

TEST_F(LocalAdsTest, RewardOnlyWhenWatchedToTheEnd) {
    // Watched to the end: the reward comes once, before the advert reports itself hidden.
    LoadAndWait(kReward, true);
    ads().ShowRewardedAd(kReward);
    // The advert lasts 5 s, so the extra 0.1 s lets it finish and close by itself.
    engine.RunSeconds(5.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"reward:displayed", "reward:revenue", "reward:received", "reward:hidden"}));

    // Closed early with the placeholder's close button: hidden, no reward.
    LoadAndWait(kReward, true);
    ads().ShowRewardedAd(kReward);
    // Well short of the full 5 s, so the reward has not been earned when the button is tapped.
    engine.RunSeconds(2);
    Button* close = ads().placeholders()->closeButton();
    ASSERT_NE(close, nullptr);
    Tap(*close);
    EXPECT_EQ(Take(), (std::vector<std::string>{"reward:displayed", "reward:revenue", "reward:hidden"}));
    // Runs past the moment the advert would have ended, to show that closing also cancels its
    // countdown and no reward comes late.
    engine.RunSeconds(5);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LocalAdsTest, InterstitialClosedByTheButtonAndTappedIsClicked) {
    LoadAndWait(kInter, false);
    ads().ShowInterstitial(kInter);
    engine.RunFrames(1);
    // A tap on the advert reports a click but leaves it open, so the close button is still there
    // for the next line.
    Tap(*ads().placeholders()->countdownText());  // the advert itself, not its button
    Tap(*ads().placeholders()->closeButton());
    EXPECT_EQ(Take(), (std::vector<std::string>{"inter:displayed", "inter:revenue", "inter:clicked", "inter:hidden"}));
}

TEST_F(LocalAdsTest, APressEndingAfterThePlaceholdersWereTurnedOffReachesNothing) {
    // Their panel goes at the end of the next frame, whose input still clicks its close button:
    // that click must not call into the placeholders that are already freed.
    LoadAndWait(kInter, false);
    ads().ShowInterstitial(kInter);
    engine.RunFrames(1);
    // Discards the displayed and revenue events, so that the later checks see only what the
    // release causes.
    Take();
    // The position is taken while the button still exists; once the placeholders are off it can no
    // longer be asked for.
    RectTransform* rt = ads().placeholders()->closeButton()->GetComponent<RectTransform>();
    const vec2 p = rt->screenRect().center();
    engine.System<Input>().QueuePointerDown(p.x, p.y);
    engine.RunFrames(1);
    LocalAdOptions o = ads().options();
    o.showPlaceholders = false;
    // Falls between press and release, so the button was pressed under the old placeholders and is
    // let go after they are gone.
    ads().SetOptions(o);
    engine.System<Input>().QueuePointerUp(p.x, p.y);
    engine.RunFrames(1);
    // Neither a click nor a close may come from the release. Only the display was removed, so the
    // advert itself is still showing.
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(ads().fullscreenAdShowing());  // it still ends by its countdown
    engine.RunSeconds(5.1f);
    EXPECT_EQ(Take(), std::vector<std::string>{"inter:hidden"});
}

TEST_F(LocalAdsTest, ShowingWhatIsNotReadyOrOverAnotherAdvertFailsToDisplay) {
    // Nothing has been loaded yet, so this fails with an event instead of waiting for a load.
    ads().ShowInterstitial(kInter);
    engine.RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"inter:displayFailed:FullscreenAdNotReady"}));

    LoadAndWait(kInter, false);
    LoadAndWait(kReward, true);
    ads().ShowInterstitial(kInter);
    // Called in the same frame as the other show, so the first one must count as showing at once,
    // before any frame has run.
    ads().ShowRewardedAd(kReward);
    engine.RunFrames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"inter:displayed", "inter:revenue",
                                                "reward:displayFailed:FullscreenAdAlreadyShowing"}));
    // A refused show does not use the advert up.
    EXPECT_TRUE(ads().IsRewardedAdReady(kReward));  // still there for later
}

TEST_F(LocalAdsTest, BannerLoadsShowsAndRefreshesOnlyWhileShown) {
    ads().CreateBanner(kBanner, AdViewPosition::BottomCenter);
    // Creating the banner also starts its first load; there is no separate load call. It stays out
    // of sight until it is shown, even once loaded.
    engine.RunSeconds(0.6f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"banner:loaded"}));
    EXPECT_GT(lastRevenue, 0);
    EXPECT_FALSE(ads().adViewVisible(kBanner));
    EXPECT_EQ(ads().placeholders()->view(kBanner), nullptr);

    ads().ShowBanner(kBanner);
    EXPECT_TRUE(ads().adViewVisible(kBanner));
    SceneObject* strip = ads().placeholders()->view(kBanner);
    ASSERT_NE(strip, nullptr);
    engine.RunFrames(1);
    Rect r = strip->GetComponent<RectTransform>()->screenRect();
    // Screen coordinates start at the bottom, so y 0 is the lower edge.
    EXPECT_FLOAT_EQ(r.y, 0);  // at the bottom, full width
    EXPECT_FLOAT_EQ(r.width, 1080);

    // The refresh interval is 30 s, so 31 s has room for one refresh and not two.
    engine.RunSeconds(31);  // one refresh while shown
    EXPECT_EQ(Take(), (std::vector<std::string>{"banner:loaded"}));
    ads().HideBanner(kBanner);
    // Over two intervals, in which a shown banner would have refreshed twice. Hiding also removes
    // its placeholder.
    engine.RunSeconds(61);  // none while hidden
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(ads().placeholders()->view(kBanner), nullptr);
}

TEST_F(LocalAdsTest, AdViewNeverCreatedIsAnErrorAndShowsNothing) {
    const int errors = Log::ErrorCount();
    ads().ShowMRec("mrec-unit");
    // Twice the load latency, so a load started by mistake would have had time to appear.
    engine.RunSeconds(1);
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    EXPECT_FALSE(ads().adViewVisible("mrec-unit"));
    EXPECT_EQ(ads().placeholders()->view("mrec-unit"), nullptr);
}

TEST_F(LocalAdsTest, CallsAndEventsAreRecorded) {
    SetFailRate(1);
    ads().LoadInterstitial(kInter);
    engine.RunSeconds(0.6f);
    auto records = test::Records(dir / "ads.jsonl");
    // Makes sure the index size() - 2 below does not wrap around, the size being unsigned.
    ASSERT_GE(records.size(), 2u);
    // The records are counted from the end because starting the SDK in SetUp writes to the same
    // file first. The call is recorded when it is made and its outcome after the latency, so they
    // are the last two in that order.
    const Json& call = records[records.size() - 2];
    const Json& event = records.back();
    EXPECT_EQ(call["call"], "LoadInterstitial");
    EXPECT_EQ(call["adUnitId"], kInter);
    EXPECT_EQ(event["event"], "loadFailed");
    EXPECT_EQ(event["adUnitId"], kInter);
    EXPECT_EQ(event["error"], "NoFill");
}

}  // namespace
}  // namespace rw
