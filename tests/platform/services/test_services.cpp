// The registry: stand-ins when nothing is installed, the local set, fakes, and engine-owned
// services leaving with their engine.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/services/local_ads.h"
#include "platform/services/services.h"
#include "service_test_util.h"
#include "support/world.h"

namespace rw {
namespace {

// Keeps only the names of logged events and drops their parameters, so a test can compare a plain
// list of names.
class RecordingAnalytics : public AnalyticsService {
public:
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>&) override { events.emplace_back(name); }
    void SetUserProperty(std::string_view, std::string_view) override {}
    void SetAnalyticsCollectionEnabled(bool) override {}
    std::vector<std::string> events;
};

class ServicesTest : public test::CleanTest {
protected:
    test::DataDirScope dir;
};

TEST_F(ServicesTest, NothingInstalledAnswersLikeAServiceThatIsNotThere) {
    Task<DependencyStatus> check = Services::App().CheckAndFixDependenciesAsync();
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_EQ(check.Result(), DependencyStatus::UnavailableOther);
    EXPECT_FALSE(Services::Ads().IsInterstitialReady("x"));
    EXPECT_TRUE(Services::RemoteConfig().FetchAsync().IsFaulted());
    EXPECT_EQ(Services::RemoteConfig().GetValue("k").Source(), ValueSource::StaticValue);
    EXPECT_TRUE(Services::Installations().GetIdAsync().IsFaulted());
    EXPECT_TRUE(Services::Review().RequestReviewFlow().IsFaulted());
    Services::Analytics().LogEvent("E");  // dropped
    EXPECT_FALSE(Services::HasAnalytics());
    // The local set writes its events to this same name, so a missing file shows that the event
    // above was not recorded on the side.
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
}

TEST_F(ServicesTest, AFakeIsFoundWhereTheGameLooks) {
    auto fake = std::make_shared<RecordingAnalytics>();
    Services::SetAnalytics(fake);
    Services::Analytics().LogEvent("SHOP_BUTTON", {{"REMOTE_NUMBER", "2"}});
    EXPECT_EQ(fake->events, (std::vector<std::string>{"SHOP_BUTTON"}));
    // Null takes the fake out of the registry. The test's own shared_ptr keeps it alive, so its
    // list can still be read: it stays at one name, which shows that AFTER went elsewhere.
    Services::SetAnalytics(nullptr);
    Services::Analytics().LogEvent("AFTER");
    EXPECT_EQ(fake->events.size(), 1u);
}

TEST_F(ServicesTest, LocalSetRecordsIntoTheDataFolderAndEngineServicesLeaveWithTheEngine) {
    {
        Engine engine;
        Services::InstallLocal(engine);
        // Comparing addresses proves that the registry hands out the engine's own system and not a
        // second object.
        EXPECT_EQ(&Services::Ads(), static_cast<AdMediation*>(&engine.System<LocalAdMediation>()));
        Services::Analytics().LogEvent("BED", {{"BED_STATUS", "WIN"}});
        Task<DependencyStatus> check = Services::App().CheckAndFixDependenciesAsync();
        ASSERT_TRUE(check.Wait(10));
        EXPECT_EQ(check.Result(), DependencyStatus::Available);
        EXPECT_TRUE(Services::HasAds());
    }
    EXPECT_FALSE(Services::HasAds());
    EXPECT_FALSE(Services::Ads().IsRewardedAdReady("x"));  // the stand-in, not a dangling one
    EXPECT_TRUE(Services::HasAnalytics());                   // not tied to the engine
    // The one record is the BED event. It is still in the file after the engine has gone.
    EXPECT_EQ(test::RecordsWith(dir / "analytics.jsonl", "event").size(), 1u);
}

}  // namespace
}  // namespace rw
