// The local remote configuration and start-up services: defaults, fetch and activation from a
// file or a URL, failures, the worker thread, and the installation id.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <future>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/services/local_remote_config.h"
#include "platform/engine/text.h"
#include "platform/services/local_service_app.h"
#include "service_test_util.h"
#include "support/closed_port.h"
#include "support/hostile_json.h"
#include "support/log_capture.h"
#include "support/local_http_server.h"
#include "support/world.h"

namespace rw {
namespace {

// Checks that configuration values pass through two stages: a fetch reads them from a file or a
// URL, and an activation makes them visible to GetValue. The calls return tasks that end away from
// the test's thread, so a test either blocks in Wait, for at most this many seconds, or adds a
// continuation. The start-up check and the installation id are tested in the same way. Instances
// of the id service share nothing but a file in the data folder, which is how restarts and racing
// runs are played out.
constexpr double kWait = 10;

// Holds integer, boolean, real and text defaults. Tests recognise a kept default by its value,
// such as 3 for show_in_app_review or 0 for shop_time_to_show_inter, so a source meant to override
// one must send something else.
ConfigDefaults GameDefaults() {
    return {{"show_in_app_review", int64_t{3}}, {"focus_ad", false}, {"enable_show_pause_inter", true},
            {"shop_time_to_show_inter", int64_t{0}}, {"ratio", 0.5}, {"label", std::string("none")}};
}

// The request timeout of 3 seconds stays below kWait, so a URL that never answers faults the fetch
// before Wait gives up on it.
LocalRemoteConfigOptions FromSource(std::string source) {
    LocalRemoteConfigOptions o;
    o.source = std::move(source);
    o.latencySeconds = 0;
    o.requestTimeoutSeconds = 3;
    return o;
}


class RemoteConfigTest : public test::CleanTest {
protected:
    // This only names the file. It doesn't exist until a test writes it.
    void SetUp() override { file_ = dir_ / "remote.json"; }

    // Registers the defaults, fetches and activates, as the game does at start-up.
    Task<void> FetchAndActivate(LocalRemoteConfig& config, double cache = 0) {
        EXPECT_TRUE(config.SetDefaultsAsync(GameDefaults()).Wait(kWait));
        // With the helper's default cache age of 0, each call reads the source again, even right
        // after a successful fetch.
        Task<void> fetch = config.FetchAsync(cache);
        // Wait tells that the task ended, not that it succeeded: a faulted fetch passes here too.
        // Callers judge the outcome from the returned task.
        EXPECT_TRUE(fetch.Wait(kWait));
        EXPECT_TRUE(config.ActivateAsync().Wait(kWait));
        return fetch;
    }

    test::DataDirScope dir_;
    std::filesystem::path file_;
};

TEST_F(RemoteConfigTest, DefaultsBeforeActivationRemoteValuesAfter) {
    // Leaves out show_in_app_review, which has a default, and adds "extra", which has none, so
    // both kinds of mismatch are covered.
    test::WriteFile(file_, R"({"focus_ad": true, "shop_time_to_show_inter": 3, "label": "spring", "extra": {"a": 1}})");
    LocalRemoteConfig config(FromSource(file_.string()));
    ASSERT_TRUE(config.SetDefaultsAsync(GameDefaults()).Wait(kWait));

    ASSERT_TRUE(config.FetchAsync(0).Wait(kWait));
    // Fetched but not activated: still the defaults.
    EXPECT_FALSE(config.GetValue("focus_ad").BooleanValue());
    EXPECT_EQ(config.GetValue("focus_ad").Source(), ValueSource::DefaultValue);
    EXPECT_EQ(config.GetValue("shop_time_to_show_inter").LongValue(), 0);

    Task<bool> activate = config.ActivateAsync();
    ASSERT_TRUE(activate.Wait(kWait));
    // True means that this call put newly fetched values into effect; the repeated activation at
    // the end gives false.
    EXPECT_TRUE(activate.Result());
    EXPECT_TRUE(config.GetValue("focus_ad").BooleanValue());
    EXPECT_EQ(config.GetValue("focus_ad").Source(), ValueSource::RemoteValue);
    EXPECT_EQ(config.GetValue("shop_time_to_show_inter").LongValue(), 3);
    EXPECT_EQ(config.GetValue("label").StringValue(), "spring");
    // An object is kept as compact JSON text, without the space that the file has after the colon.
    EXPECT_EQ(config.GetValue("extra").StringValue(), R"({"a":1})");
    // A key the source does not send keeps its default; one nobody knows is static.
    EXPECT_EQ(config.GetValue("show_in_app_review").LongValue(), 3);
    EXPECT_EQ(config.GetValue("show_in_app_review").Source(), ValueSource::DefaultValue);
    EXPECT_TRUE(config.GetValue("enable_show_pause_inter").BooleanValue());
    EXPECT_EQ(config.GetValue("unknown").Source(), ValueSource::StaticValue);
    // An unknown key still gives a usable value, which reads as 0, so callers need no check before
    // converting.
    EXPECT_EQ(config.GetValue("unknown").LongValue(), 0);
    EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Success);

    // A second activation with nothing new fetched changes nothing.
    Task<bool> again = config.ActivateAsync();
    ASSERT_TRUE(again.Wait(kWait));
    EXPECT_FALSE(again.Result());
}

TEST_F(RemoteConfigTest, EntriesFormAndRelativeSourceUnderTheContentFolder) {
    // The source below is a bare file name, which is looked up under this folder.
    Paths::SetContentDir(dir_.path());
    // The values may also sit under "entries" and be text: "5" reads as the integer 5 and "true"
    // as a boolean.
    test::WriteFile(file_, R"({"entries": {"show_in_app_review": "5", "focus_ad": "true"}})");
    LocalRemoteConfig config(FromSource("remote.json"));
    EXPECT_TRUE(FetchAndActivate(config).IsCompletedSuccessfully());
    EXPECT_EQ(config.GetValue("show_in_app_review").LongValue(), 5);
    EXPECT_TRUE(config.GetValue("focus_ad").BooleanValue());
}

// Every unreachable or unreadable source faults the fetch; activation still completes and the
// registered defaults stay.
TEST_F(RemoteConfigTest, UnreachableSourceFaultsTheFetchAndDefaultsStay) {
    test::WriteFile(dir_ / "broken.json", "{not json");
    test::WriteFile(dir_ / "array.json", "[1, 2]");
    struct Case {
        std::string source;
        RemoteConfigError error;
    };
    // A source that can't be read gives SourceUnreachable; one that was read but can't be used
    // gives BadResponse. The text [1, 2] is valid JSON and still refused, because it is an array
    // and not an object with keys.
    const Case cases[] = {
        {(dir_ / "missing.json").string(), RemoteConfigError::SourceUnreachable},
        {"http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/config", RemoteConfigError::SourceUnreachable},
        {"", RemoteConfigError::SourceUnreachable},
        {(dir_ / "broken.json").string(), RemoteConfigError::BadResponse},
        {(dir_ / "array.json").string(), RemoteConfigError::BadResponse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // A new instance for each case, so no value or fetch status carries over from the one
        // before.
        LocalRemoteConfig config(FromSource(c.source));
        Task<void> fetch = FetchAndActivate(config);
        EXPECT_TRUE(fetch.IsFaulted());
        EXPECT_EQ(fetch.ErrorCode(), static_cast<int>(c.error));
        EXPECT_FALSE(fetch.Error().empty());
        EXPECT_EQ(config.Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(config.GetValue("show_in_app_review").LongValue(), 3);
        EXPECT_EQ(config.GetValue("show_in_app_review").Source(), ValueSource::DefaultValue);
        EXPECT_FALSE(config.GetValue("focus_ad").BooleanValue());
    }
}

// 1,048,576 plus one. Both hostile source tests below hand it to HostileJsonTexts.
constexpr size_t kTooLarge = (1u << 20) + 1;

// Each hostile source faults the fetch with a logged error naming the file and the problem; the
// fetch still ends, so activation runs, and the values stay as they were.
TEST_F(RemoteConfigTest, HostileSourcesFaultTheFetchWithALoggedErrorAndActivationStillRuns) {
    for (const auto& c : test::HostileJsonTexts("focus_ad", kTooLarge)) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> values;
        std::string error;
        // Each text is tried twice, straight through the parser and then from a file by a fetch,
        // and both ways must name the same problem.
        EXPECT_FALSE(LocalRemoteConfig::ParseValues(c.text, values, error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.problem));

        test::WriteFile(file_, c.text);
        // Made anew for each case, so the count of one error is per case. It is declared before
        // config and therefore outlives it.
        test::LogCapture log;
        LocalRemoteConfig config(FromSource(file_.string()));
        Task<void> fetch = FetchAndActivate(config);
        ASSERT_TRUE(fetch.IsFaulted());
        EXPECT_EQ(fetch.ErrorCode(), static_cast<int>(RemoteConfigError::BadResponse));
        EXPECT_THAT(fetch.Error(), ::testing::StartsWith(file_.string() + ": "));
        EXPECT_THAT(fetch.Error(), ::testing::HasSubstr(c.problem));
        ASSERT_EQ(log.errors().size(), 1u);
        // The logged line is the task's own error text after a fixed beginning, so the log and the
        // caller name the same source and problem.
        EXPECT_EQ(log.errors()[0], "Remote configuration not fetched: " + fetch.Error());
        EXPECT_EQ(config.GetValue("focus_ad").Source(), ValueSource::DefaultValue);
    }
}

TEST_F(RemoteConfigTest, AHostileAnswerFromAUrlIsLoggedWithTheUrl) {
    // Relies on the first entry being the deeply nested one, as the exact message expected below
    // shows. Reordering that list would break this test.
    const std::string deep = test::HostileJsonTexts("focus_ad", kTooLarge)[0].text;
    // The route reads deep by reference while the server runs. Deep is declared first, so it is
    // destroyed after the server.
    test::LocalHttpServer server([&](httplib::Server& routes) {
        routes.Get("/deep", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(deep, "application/json");
        });
    });
    test::LogCapture log;
    LocalRemoteConfig config(FromSource(server.Url("/deep")));
    Task<void> fetch = FetchAndActivate(config);
    ASSERT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(fetch.Error(), server.Url("/deep") + ": invalid JSON: nested deeper than 64 levels at line 1, column 76");
    EXPECT_TRUE(log.Has("Remote configuration not fetched: " + fetch.Error()));
}

// A FIFO would hang the service's thread until someone wrote to it, /dev/zero would fill memory.
TEST_F(RemoteConfigTest, OnlyRegularFilesAreRead) {
    const auto fifo = dir_ / "fifo.json";
    // Nobody ever writes to this FIFO, so a fetch that opened it for reading would block and the
    // helper's Wait would run out.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& source : {fifo, std::filesystem::path("/dev/zero")}) {
        SCOPED_TRACE(source.string());
        test::LogCapture log;
        LocalRemoteConfig config(FromSource(source.string()));
        Task<void> fetch = FetchAndActivate(config);
        ASSERT_TRUE(fetch.IsFaulted());
        // The kind of file decides here, not its content, so the error is SourceUnreachable and
        // not BadResponse.
        EXPECT_EQ(fetch.ErrorCode(), static_cast<int>(RemoteConfigError::SourceUnreachable));
        EXPECT_EQ(fetch.Error(), source.string() + ": cannot read (not a regular file)");
        EXPECT_TRUE(log.Has("Remote configuration not fetched: " + fetch.Error()));
    }
}

TEST_F(RemoteConfigTest, FailedFetchKeepsTheValuesActivatedBefore) {
    test::WriteFile(file_, R"({"shop_time_to_show_inter": 4})");
    LocalRemoteConfig config(FromSource(file_.string()));
    ASSERT_TRUE(FetchAndActivate(config).IsCompletedSuccessfully());
    std::filesystem::remove(file_);
    // This call also registers the defaults again, with 0 for this key. That 4 is still read shows
    // that neither the failed fetch nor the new defaults displace an activated value.
    EXPECT_TRUE(FetchAndActivate(config).IsFaulted());
    EXPECT_EQ(config.GetValue("shop_time_to_show_inter").LongValue(), 4);
}

TEST_F(RemoteConfigTest, FetchesFromAUrlAndRefusesAnErrorStatus) {
    test::LocalHttpServer server([](httplib::Server& routes) {
        routes.Get("/config", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"shop_time_to_show_inter": 2, "inter_ad_when_collision_mud": true})", "application/json");
        });
        routes.Get("/down", [](const httplib::Request&, httplib::Response& res) {
            // The body sent with this status is valid configuration, so only the status can make
            // the fetch fail. The value read afterwards must be the default 0 and not 9.
            res.status = 500;
            res.set_content(R"({"shop_time_to_show_inter": 9})", "application/json");
        });
    });

    LocalRemoteConfig ok(FromSource(server.Url("/config")));
    EXPECT_TRUE(FetchAndActivate(ok).IsCompletedSuccessfully());
    EXPECT_EQ(ok.GetValue("shop_time_to_show_inter").LongValue(), 2);
    // This key has no registered default, yet it can be read once activated.
    EXPECT_TRUE(ok.GetValue("inter_ad_when_collision_mud").BooleanValue());

    LocalRemoteConfig down(FromSource(server.Url("/down")));
    EXPECT_TRUE(FetchAndActivate(down).IsFaulted());
    EXPECT_EQ(down.GetValue("shop_time_to_show_inter").LongValue(), 0);
}

// The thread a continuation added while the task is pending runs on.
template <class T>
std::thread::id CompletionThread(const Task<T>& task) {
    // Shared, because the continuation may still run after the wait below has timed out and this
    // function has returned. A promise can't be copied, so the callback holds a pointer to it.
    auto done = std::make_shared<std::promise<std::thread::id>>();
    task.ContinueWith([done](const Task<T>&) { done->set_value(std::this_thread::get_id()); });
    auto future = done->get_future();
    // A default-made id stands for "no answer within ten seconds", which is why callers first
    // compare the result with std::thread::id().
    return future.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? future.get() : std::thread::id();
}

TEST_F(RemoteConfigTest, CompletionsRunOnTheServiceThread) {
    test::WriteFile(file_, R"({"shop_time_to_show_inter": 1})");
    LocalRemoteConfigOptions options = FromSource(file_.string());
    options.latencySeconds = 0.2;  // the continuation is added well before the fetch ends
    LocalRemoteConfig config(options);
    Task<void> fetch = config.FetchAsync(0);
    const std::thread::id thread = CompletionThread(fetch);
    // The first check rules out a timeout, the second that the continuation ran on the test's own
    // thread.
    EXPECT_NE(thread, std::thread::id());
    EXPECT_NE(thread, std::this_thread::get_id());
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
}

TEST_F(RemoteConfigTest, FetchWithinTheCacheAgeDoesNotReadTheSourceAgain) {
    test::WriteFile(file_, R"({"shop_time_to_show_inter": 1})");
    LocalRemoteConfig config(FromSource(file_.string()));
    ASSERT_TRUE(FetchAndActivate(config).IsCompletedSuccessfully());

    test::WriteFile(file_, R"({"shop_time_to_show_inter": 7})");
    // The file now says 7, but the last fetch is younger than the allowed age. The fetch succeeds
    // without reading the file, and the value stays 1.
    ASSERT_TRUE(FetchAndActivate(config, RemoteConfigService::kDefaultCacheExpirationSeconds).IsCompletedSuccessfully());
    EXPECT_EQ(config.GetValue("shop_time_to_show_inter").LongValue(), 1);
    // A cache age of zero always reads the source.
    ASSERT_TRUE(FetchAndActivate(config, 0).IsCompletedSuccessfully());
    EXPECT_EQ(config.GetValue("shop_time_to_show_inter").LongValue(), 7);
}

TEST(ConfigValue, ConvertsTextToTypedValues) {
    struct Case {
        std::string text;
        bool boolean;
        int64_t integer;
        double real;
    };
    // Only "true" and "1" read as true here, so 42 is not a true boolean. Spaces around a number
    // are ignored, 2.5e1 gives the integer 25, and text that is no number gives 0. The last case
    // needs a direct integer conversion: a double can't hold 9223372036854775807 exactly and
    // rounds it up to the next integer, which is out of range for int64_t.
    const Case cases[] = {
        {"true", true, 0, 0},   {"FALSE", false, 0, 0},   {"1", true, 1, 1},
        {"0", false, 0, 0},     {" 42 ", false, 42, 42},   {"3.0", false, 3, 3},
        {"-7", false, -7, -7},  {"2.5e1", false, 25, 25},  {"abc", false, 0, 0},
        {"", false, 0, 0},      {"9223372036854775807", false, INT64_MAX, 9223372036854775807.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigValue v(c.text, ValueSource::RemoteValue);
        EXPECT_EQ(v.BooleanValue(), c.boolean);
        EXPECT_EQ(v.LongValue(), c.integer);
        EXPECT_DOUBLE_EQ(v.DoubleValue(), c.real);
        // The text itself comes back unchanged, so " 42 " keeps its spaces though the numbers
        // ignore them.
        EXPECT_EQ(v.StringValue(), c.text);
    }
}

TEST(LocalServiceApp, DependencyCheckCompletesOnAWorkerThread) {
    LocalServiceAppOptions options;
    // Keeps the check pending long enough for CompletionThread to add its continuation.
    options.latencySeconds = 0.2;
    LocalServiceApp app(options);
    EXPECT_FALSE(app.DefaultInstance().valid());
    Task<DependencyStatus> check = app.CheckAndFixDependenciesAsync();
    const std::thread::id thread = CompletionThread(check);
    EXPECT_NE(thread, std::thread::id());
    EXPECT_NE(thread, std::this_thread::get_id());
    // Can be read without a Wait, as the continuation has already run by now.
    EXPECT_EQ(check.Result(), DependencyStatus::Available);
    EXPECT_TRUE(app.DefaultInstance().valid());

    options.status = DependencyStatus::UnavailableMissing;
    options.latencySeconds = 0;
    LocalServiceApp missing(options);
    Task<DependencyStatus> failed = missing.CheckAndFixDependenciesAsync();
    ASSERT_TRUE(failed.Wait(kWait));
    EXPECT_EQ(failed.Result(), DependencyStatus::UnavailableMissing);
    // A completed check isn't enough: the default instance becomes valid only when the status is
    // Available, as the two halves of this test show.
    EXPECT_FALSE(missing.DefaultInstance().valid());
}

TEST(LocalInstallations, IdIsStableAcrossRestartsAndReplacedWhenUnreadable) {
    test::DataDirScope dir;
    std::string first;
    {
        LocalInstallations installations;
        Task<std::string> id = installations.GetIdAsync();
        ASSERT_TRUE(id.Wait(kWait));
        first = id.Result();
        EXPECT_TRUE(LocalInstallations::IsValidId(first)) << first;
        // The blocking and the task form must agree on one id within an instance.
        EXPECT_EQ(installations.GetIdBlocking(), first);
    }
    {
        LocalInstallations restarted;  // a new run on the same data folder
        Task<std::string> id = restarted.GetIdAsync();
        ASSERT_TRUE(id.Wait(kWait));
        EXPECT_EQ(id.Result(), first);
    }
    // This text is no valid id, so the next instance has to make a new one instead of returning
    // it.
    test::WriteFile(dir / "installation_id", "garbage\n");
    LocalInstallations fresh;
    const std::string replaced = fresh.GetIdBlocking();
    EXPECT_TRUE(LocalInstallations::IsValidId(replaced));
    EXPECT_NE(replaced, first);
    // Another new instance gives the same id, so the replacement was written back and not just
    // kept in memory.
    EXPECT_EQ(LocalInstallations().GetIdBlocking(), replaced);
}

// First runs started together on one empty data folder.
TEST(LocalInstallations, RunsRacingForTheFirstIdAllGetOne) {
    test::DataDirScope dir;
    constexpr int kRuns = 8;
    // Sized before the threads start: each one writes only its own element, so no lock is needed
    // and nothing moves under them.
    std::vector<std::string> ids(kRuns);
    std::atomic<int> ready{0};
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i) {
        // i is captured by value, since the loop changes it while the threads run.
        runs.emplace_back([&, i] {
            // Each thread has its own instance, as separate runs would, so they can agree only
            // through the data folder.
            LocalInstallations installations;
            // Each thread counts itself in and then spins until all eight have, so that the calls
            // for an id start as close together as possible.
            ready.fetch_add(1);
            while (ready.load() < kRuns) std::this_thread::yield();
            ids[i] = installations.GetIdBlocking();
        });
    }
    for (auto& run : runs) run.join();
    // A set drops duplicates, so a size of 1 means that all eight ids are equal.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 1u);
    // The file must hold the id that the runs were given, apart from whitespace around it;
    // otherwise a later run would get a different one.
    EXPECT_EQ(std::string(Trim(test::ReadFile(dir / "installation_id"))), ids[0]);
}

}  // namespace
}  // namespace rw
