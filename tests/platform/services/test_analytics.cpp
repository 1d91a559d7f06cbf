// What the local analytics and attribution services write, and that a line survives a kill.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/engine/log.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_attribution.h"
#include "service_test_util.h"

namespace rw {
namespace {

// Calls the local analytics and attribution services and reads back the JSON lines they append to
// their files. A DataDirScope comes before the service in each test, so that the records go to a
// folder of that test's own. The checks cover the content and order of fields, the collection
// switch, and what becomes of a line when the process is killed, when several threads write, or
// when the file cannot be opened.
TEST(LocalAnalytics, EventsKeepParameterOrderAndNullForMissingValues) {
    test::DataDirScope dir;
    LocalAnalytics analytics;
    // Names chosen so that alphabetical order differs from the given order.
    analytics.LogEvent("LEVEL_LENGTH", {{"LEVEL_LENGTH", "31"}, {"LEVEL_UP", "4"}, {"LEVEL_MODE", std::nullopt},
                                        {"HAMBURGER", "2"}, {"CUCUMBER", "0"}});
    // An event without parameters still gets an empty params object, so a reader need not handle a
    // missing field.
    analytics.LogEvent("REWARD_KEY");
    analytics.SetUserProperty("installation_id", "abc");

    auto lines = test::Records(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "LEVEL_LENGTH");
    // The names are gathered by walking the object, since looking them up by key would not show
    // their order. Sorted keys would put CUCUMBER first.
    std::vector<std::string> names;
    for (auto it = lines[0]["params"].begin(); it != lines[0]["params"].end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"LEVEL_LENGTH", "LEVEL_UP", "LEVEL_MODE", "HAMBURGER", "CUCUMBER"}));
    EXPECT_EQ(lines[0]["params"]["LEVEL_LENGTH"], "31");
    // A parameter without a value keeps its key and is written as null, not left out.
    EXPECT_TRUE(lines[0]["params"]["LEVEL_MODE"].is_null());
    EXPECT_TRUE(lines[0]["time"].is_string());

    EXPECT_EQ(lines[1]["event"], "REWARD_KEY");
    EXPECT_TRUE(lines[1]["params"].is_object());
    EXPECT_TRUE(lines[1]["params"].empty());
    EXPECT_EQ(lines[2]["userProperty"], "installation_id");
    EXPECT_EQ(lines[2]["value"], "abc");
}

TEST(LocalAnalytics, CollectionSwitchDropsEventsWhileOff) {
    test::DataDirScope dir;
    LocalAnalytics analytics;
    analytics.SetAnalyticsCollectionEnabled(false);
    analytics.LogEvent("BED", {{"BED_STATUS", "WIN"}});
    analytics.SetUserProperty("installation_id", "x");
    analytics.SetAnalyticsCollectionEnabled(true);
    analytics.LogEvent("BED", {{"BED_STATUS", "FAILED"}});

    // The file also holds a record for each use of the switch, so the events are picked out by
    // their field.
    auto events = test::RecordsWith(dir / "analytics.jsonl", "event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"]["BED_STATUS"], "FAILED");
    EXPECT_TRUE(test::RecordsWith(dir / "analytics.jsonl", "userProperty").empty());
    // Switching collection off and on is recorded both times, even though events in between are
    // dropped.
    EXPECT_EQ(test::RecordsWith(dir / "analytics.jsonl", "collectionEnabled").size(), 2u);
}

// A child process logs an event and is killed the moment the call returns: the line must
// already be in the file, not in a buffer of the process.
TEST(LocalAnalytics, LineIsOnDiskWhenTheCallReturns) {
    test::DataDirScope dir;
    // The child has its own copy of the process, including the data folder's path, so parent and
    // child use the same file.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LocalAnalytics analytics;
        analytics.LogEvent("FINISH_3_GAMEPLAY", {{"FINISH_3_GAMEPLAY", "1"}});
        // SIGKILL cannot be caught: no destructor runs and no buffer is flushed, so only what was
        // already handed to the system survives.
        raise(SIGKILL);
        // Reached only if the signal could not be raised. It leaves without cleanup, so the child
        // does not go on to run the parent's tests.
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child died by a signal; after a normal exit the test would prove nothing
    // about buffering.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto lines = test::Records(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "FINISH_3_GAMEPLAY");
}

TEST(LocalAnalytics, LinesFromSeveralThreadsNeverMix) {
    test::DataDirScope dir;
    LocalAnalytics analytics;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes t while threads start.
        // The rest is captured by reference, which holds because all are joined before it goes out
        // of scope.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) analytics.LogEvent("E", {{"thread", std::to_string(t)}, {"i", std::to_string(i)}});
        });
    }
    for (auto& th : threads) th.join();
    // 4 threads times 25 events.
    EXPECT_EQ(test::RecordsWith(dir / "analytics.jsonl", "event").size(), 100u);
}

TEST(LocalAnalytics, UnwritableFileIsAnErrorNotACrash) {
    test::DataDirScope dir;
    // A directory cannot be opened for writing even by root, whereas removed write permission
    // would not stop root.
    std::filesystem::create_directories(dir / "analytics.jsonl");  // a folder where the file should be
    LocalAnalytics analytics;
    // The counter also holds errors from earlier on, so only the difference is checked.
    const int errorsBefore = Log::ErrorCount();
    analytics.LogEvent("BED", {{"BED_STATUS", "WIN"}});
    analytics.LogEvent("BED", {{"BED_STATUS", "WIN"}});
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);  // said once, not per line
}

TEST(LocalAttribution, RevenueReportsAreAppendedInFieldOrder) {
    test::DataDirScope dir;
    LocalAttribution attribution;
    AdRevenueData data;
    data.adPlatform = AttributionService::kAdPlatformMediation;
    data.revenue = 0.0125;
    data.adUnitId = "inter-unit";
    data.adType = "INTERSTITIAL";
    data.adPrecision = "estimated";
    data.networkName = "LocalNetwork";
    attribution.AdRevenue(data);
    // The same struct is used again with one field changed, so the first record must keep the
    // value it had at the time of its call.
    data.adType = "REWARD";
    attribution.AdRevenue(data);

    auto lines = test::Records(dir / "attribution.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    const Json& first = lines[0]["adRevenue"];
    // The test sets no currency, so this is the default.
    EXPECT_EQ(first["currency"], "USD");
    EXPECT_DOUBLE_EQ(first["revenue"].get<double>(), 0.0125);
    EXPECT_EQ(first["adType"], "INTERSTITIAL");
    EXPECT_EQ(first.begin().key(), "adPlatform");
    EXPECT_EQ(lines[1]["adRevenue"]["adType"], "REWARD");
}

}  // namespace
}  // namespace rw
