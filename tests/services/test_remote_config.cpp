// Remote values before activation, after it, with the source unreachable, and the start-up
// of the outside services that leads to them.
#include <gtest/gtest.h>

#include <memory>

#include "support/log_capture.h"
#include "support/run_until.h"
#include "support/temp_dir.h"
#include "support/world.h"
#include "platform/engine/engine.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/local_service_app.h"
#include "platform/services/services.h"
#include "services/ad/applovin_max_controller.h"
#include "services/fake_services.h"
#include "services/firebase_initializer.h"
#include "services/firebase_remote_config_controller.h"

using rw::test::LogCapture;

namespace {

class RemoteConfigTest : public rw::test::WorldTest {
protected:
    void SetUp() override {
        rw::Services::SetAnalytics(analytics);
        auto& services = engine.CreateObject("Services");
        // Stays open until the end of SetUp, so both components are added within the same batch.
        rw::AwakeBatch batch(engine);
        ads = &services.AddComponent<Velk::Ad::ApplovinMaxController>();
        remote = &services.AddComponent<FirebaseRemoteConfigController>();
    }
    // A remote configuration read from `source` (a file that may not exist).
    void UseSource(const std::string& name, const std::string& text = {}) {
        // With no text nothing is written and the path leads to no file, which is how a test gets
        // an unreachable source.
        if (!text.empty()) rw::test::WriteFile(dir / name, text);
        rw::LocalRemoteConfigOptions options;
        options.source = (dir / name).string();
        // No artificial delay, though the answer still needs engine frames to arrive.
        options.latencySeconds = 0;
        rw::Services::SetRemoteConfig(std::make_shared<rw::LocalRemoteConfig>(options));
    }

    rw::test::TempDir dir{"rw_remote"};
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    Velk::Ad::ApplovinMaxController* ads = nullptr;
    FirebaseRemoteConfigController* remote = nullptr;
};

// One snapshot of the nine settings, so that a test compares them all at once. Read and the
// constants below fill it by position, so a change in the order of the fields must be made in all
// of them.
struct Values {
    int32_t interAfterSession;
    int64_t review, pauseTime, reviewAgain, shopTime;
    bool focus, enablePause, mud, hentai;
    bool operator==(const Values&) const = default;
};
Values Read(const FirebaseRemoteConfigController& r) {
    return {r.NumInterAdsAfterGameSession(), r.NumToShowInAppReview(), r.NumPauseToShowInter(),
            r.NumToShowInAppReviewAgain(), r.ShopTimeToShowInter(), r.HasFocusAd(),
            r.EnableShowPauseInter(), r.InterAdWhenCollisionMud(), r.InterAdWhenMeetHentaiMan()};
}
const Values kBeforeActivation{2, 3, 2, 6, 0, false, false, false, false};
// Differs from the values before activation only in enablePause, which turns from false to true.
// That one field tells registered defaults from values that activation never touched.
const Values kRegisteredDefaults{2, 3, 2, 6, 0, false, true, false, false};

TEST_F(RemoteConfigTest, BeforeActivationTheGameSeesTheBuiltInValues) {
    UseSource("remote.json", R"({"focus_ad": true})");
    // The source offers focus_ad as true, but nobody calls FetchData, so running frames alone must
    // not bring it in.
    engine.RunFrames(3);
    EXPECT_EQ(Read(*remote), kBeforeActivation);
    // Goes by the opposite of its name: false until activation is done, true afterwards. The other
    // tests wait for it to become true.
    EXPECT_FALSE(remote->IsInitializing());
}

TEST_F(RemoteConfigTest, AfterActivationTheRemoteValuesWinAndTheRestAreTheDefaults) {
    UseSource("remote.json", R"({"focus_ad": true, "shop_time_to_show_inter": 3, "show_in_app_review": 5,
                                 "inter_ad_when_met_hentai_man": true, "inter_ads_after_session": 4294967300})");
    remote->FetchData();
    ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return remote->IsInitializing(); }));
    // Starting from the defaults also checks the keys the source leaves out, such as enablePause
    // staying true and reviewAgain staying 6.
    Values expected = kRegisteredDefaults;
    expected.focus = true;
    expected.shopTime = 3;
    expected.review = 5;
    expected.hentai = true;
    // 4294967300 is 2^32 + 4, so dropping the upper half leaves 4.
    expected.interAfterSession = 4;  // read as 64 bits, kept as 32
    EXPECT_EQ(Read(*remote), expected);
    // Activation also passes the focus setting on to the ad controller.
    EXPECT_TRUE(ads->enableFocusAd);
}

TEST_F(RemoteConfigTest, WithTheSourceUnreachableActivationStillGivesTheRegisteredDefaults) {
    UseSource("missing.json");
    // Set to the opposite of the default first, so that the false at the end must come from
    // activation.
    ads->SetFocusAd(true);
    remote->FetchData();
    ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return remote->IsInitializing(); }));
    EXPECT_EQ(Read(*remote), kRegisteredDefaults);
    EXPECT_FALSE(ads->enableFocusAd);
}

// A source that cannot be read as values once left the fetch unfinished, and so activation
// never ran: the game must get its registered defaults all the same.
TEST_F(RemoteConfigTest, WithABrokenSourceActivationStillGivesTheRegisteredDefaults) {
    // The first text is well formed apart from a number too large for a double. Its focus_ad must
    // still not get through: a source counts as a whole or not at all.
    const std::pair<const char*, const char*> sources[] = {
        {"overflow.json", R"({"focus_ad": true, "shop_time_to_show_inter": 1e999})"},
        {"truncated.json", R"({"focus_ad": tr)"},
        {"array.json", R"([{"focus_ad": true}])"},
    };
    for (const auto& [name, text] : sources) {
        SCOPED_TRACE(name);
        UseSource(name, text);
        // Left true by the round before, it would end the wait below at once, before this source
        // had been tried.
        remote->isInitializing = false;
        ads->SetFocusAd(true);
        // A new capture for each round, so the message found below belongs to this source.
        LogCapture log;
        remote->FetchData();
        ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return remote->IsInitializing(); }));
        EXPECT_EQ(Read(*remote), kRegisteredDefaults);
        EXPECT_FALSE(ads->enableFocusAd);
        EXPECT_TRUE(log.Has("Remote configuration not fetched: " + (dir / name).string() + ": "));
    }
}

class FakeInstallations : public rw::InstallationsService {
public:
    // Already complete when returned, so the start-up has nothing to wait for here.
    rw::Task<std::string> GetIdAsync() override { return rw::Task<std::string>::FromResult(std::string("install-123")); }
};

TEST_F(RemoteConfigTest, TheStartUpRunsOnlyWhenTheServicesAreAvailable) {
    UseSource("remote.json", R"({"shop_time_to_show_inter": 2})");
    auto& boot = engine.CreateObject("Firebase");
    {
        LogCapture log;
        boot.AddComponent<FirebaseInitializer>();
        // Nothing installed for the start-up: the stand-in reports the services unavailable.
        EXPECT_TRUE(rw::test::RunUntil(engine, [&] { return log.Has("Could not resolve all service dependencies"); }));
        // Further frames after the failure, so that a fetch or an analytics call arriving late
        // would be seen by the checks that follow.
        engine.RunFrames(10);
    }
    EXPECT_EQ(FirebaseInitializer::DependencyStatus(), rw::DependencyStatus::UnavailableOther);
    EXPECT_FALSE(remote->IsInitializing());
    EXPECT_TRUE(analytics->collection.empty());
    EXPECT_TRUE(analytics->userProperties.empty());
    // Removes the failed start-up, so that what is recorded from here on comes from the second
    // one.
    engine.DestroyImmediate(boot);

    rw::LocalServiceAppOptions app;
    app.latencySeconds = 0;
    rw::Services::SetApp(std::make_shared<rw::LocalServiceApp>(app));
    rw::Services::SetInstallations(std::make_shared<FakeInstallations>());
    engine.CreateObject("Firebase").AddComponent<FirebaseInitializer>();
    // Waits for both results, since one may arrive while the other is still pending.
    ASSERT_TRUE(rw::test::RunUntil(engine, [&] { return !analytics->userProperties.empty() && remote->IsInitializing(); }));
    EXPECT_EQ(FirebaseInitializer::DependencyStatus(), rw::DependencyStatus::Available);
    // Exactly one entry, so the failed start-up added nothing and the second switched collection
    // on once.
    EXPECT_EQ(analytics->collection, (std::vector<bool>{true}));
    EXPECT_EQ(analytics->userProperties,
              (std::vector<std::pair<std::string, std::string>>{{"installation_id", "install-123"}}));
    // The default is 0, so 2 shows that the start-up itself fetched and activated; this test never
    // calls FetchData.
    EXPECT_EQ(remote->ShopTimeToShowInter(), 2);
}

}  // namespace
