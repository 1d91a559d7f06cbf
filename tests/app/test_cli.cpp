// The runway binary as tools and CI use it: headless runs, the report line, the store it leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

struct RunResult : rw::test::RunOutput {
    std::string err;
};

RunResult RunRunway(const std::string& args) {
    const rw::test::TempDir tmp("runway-cli-stderr");
    const auto errFile = tmp / "stderr.txt";
    // A braced list runs in order: the command ends before its stderr is read.
    return {rw::test::RunCommand(std::string(RUNWAY_BINARY) + " " + args + " 2>" + errFile.string()),
            rw::test::ReadFile(errFile)};
}

TEST(Cli, HeadlessBootOnAnEmptyFolderLoadsTheFirstLevelAndStoresEveryKey) {
    const rw::test::TempDir tmp("runway-cli");
    const auto dir = tmp / "boot";  // not there yet: the run makes it
    RunResult r = RunRunway("--headless --seconds 2 --report --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    // The whole of stdout is parsed as one JSON value, so any extra line printed beside the report
    // would make the parse throw and fail the test.
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["displayedLevel"], 1);
    EXPECT_EQ(report["result"], "NONE");
    // Two seconds of headless play are 120 frames, which is 60 frames a second.
    EXPECT_EQ(report["frames"], 120);
    for (const char* field : {"weight", "beauty", "keys", "score", "failingReason", "gameTime"}) {
        EXPECT_TRUE(report.contains(field)) << field;
    }

    sqlite3* db = nullptr;
    // Read-only mode does not create a missing database, so the open itself proves that the run
    // left a store behind.
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::set<std::string> keys;
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the set
    // through the void pointer. Returning 0 asks for the next row; any other value would stop the
    // query.
    sqlite3_exec(db, "SELECT key FROM prefs", [](void* out, int, char** row, char**) {
        static_cast<std::set<std::string>*>(out)->insert(row[0]);
        return 0;
    }, &keys, nullptr);
    sqlite3_close(db);
    // The total catches a key added or lost, while the loop below names just five of the eleven.
    EXPECT_EQ(keys.size(), 11u);
    for (const char* key : {"REAL_LEVEL", "FAKE_LEVEL", "NUM_OF_KEY", "SHOP_DATA", "GAMEPLAY_NUM"}) {
        EXPECT_EQ(keys.count(key), 1u) << key;
    }
}

// Several first runs started together on one new data folder: none fails, and they share one
// --stats prints its own line before the report, headless too.
TEST(Cli, StatsPrintOneLineOfFrameTimesBeforeTheReport) {
    const rw::test::TempDir tmp("runway-cli-stats");
    RunResult r = RunRunway("--headless --seconds 0.5 --stats --report --data-dir " + (tmp / "data").string());
    ASSERT_EQ(r.status, 0) << r.err;
    // The first newline ends the stats line; what follows it is parsed further down as the report,
    // so the order of the two lines matters.
    const size_t end = r.out.find('\n');
    ASSERT_NE(end, std::string::npos) << r.out;
    const auto line = nlohmann::json::parse(r.out.substr(0, end));
    const auto& stats = line.at("stats");
    // Half a second at 60 frames a second gives 30 frames, and the report must agree on that
    // number.
    EXPECT_EQ(stats.at("frames"), 30);
    EXPECT_NEAR(stats.at("gameSeconds").get<double>(), 0.5, 1e-3);
    EXPECT_GT(stats.at("wallSeconds").get<double>(), 0.0);
    // Frame times differ from machine to machine, so the test checks their order and not their
    // size: median, then 99th percentile, then maximum.
    EXPECT_LE(stats.at("frameMsP50").get<double>(), stats.at("frameMsP99").get<double>());
    EXPECT_LE(stats.at("frameMsP99").get<double>(), stats.at("frameMsMax").get<double>());
    EXPECT_EQ(stats.at("maxDrawCalls"), 0);  // headless draws nothing
    EXPECT_EQ(nlohmann::json::parse(r.out.substr(end + 1)).at("frames"), 30);
}

// store and one installation id.
TEST(Cli, FirstRunsStartedTogetherOnOneFolderAllSucceed) {
    const rw::test::TempDir tmp("runway-cli");
    const auto dir = tmp / "shared";
    constexpr int kRuns = 8;
    // Sized before the threads start, so each thread writes to its own element, the vector never
    // reallocates under them and no lock is needed. The results are read only after every join.
    std::vector<RunResult> results(kRuns);
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i) {
        runs.emplace_back([&, i] { results[i] = RunRunway("--headless --seconds 0.1 --data-dir " + dir.string()); });
    }
    for (auto& run : runs) run.join();
    for (int i = 0; i < kRuns; ++i) EXPECT_EQ(results[i].status, 0) << "run " << i;

    // A name containing "corrupt", ".tmp" or ".new" fails the test, so the runs racing on the
    // folder may leave no such file beside the finished ones.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files.insert(entry.path().filename().string());
    for (const std::string& name : files) {
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        EXPECT_EQ(name.find(".new"), std::string::npos) << name;
    }
    EXPECT_EQ(files.count("prefs.db"), 1u);
    // Two ids written one after the other would make 46 characters and fail the length check.
    std::string id = rw::test::ReadFile(dir / "installation_id");
    EXPECT_EQ(id.size(), 23u) << id;  // 22 characters and the line's end

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    int keys = 0;
    // count(*) yields a single row, so the callback runs once. It counts rows, where the set in
    // the first test would hide a repeated key.
    sqlite3_exec(db, "SELECT count(*) FROM prefs", [](void* out, int, char** row, char**) {
        *static_cast<int*>(out) = std::atoi(row[0]);
        return 0;
    }, &keys, nullptr);
    sqlite3_close(db);
    // Eight runs together leave the same eleven rows as one run alone.
    EXPECT_EQ(keys, 11);
}

// The start-up loads the animation content of RUNWAY_CONTENT_DIR and names a bad file on stderr,
// whether or not the log is on, and plays on.
TEST(Cli, ABadAnimatorControllerIsReportedAtStartAndTheRunGoesOn) {
    const rw::test::TempDir tmp("runway-cli");
    const auto content = tmp / "content";
    std::filesystem::copy(RUNWAY_DATA_DIR, content, std::filesystem::copy_options::recursive);
    rw::test::WriteFile(content / "anim/controllers/broken.json", R"({"name": "Broken", "states": {}})");

    const std::string command = "RUNWAY_CONTENT_DIR=" + content.string() + " " + RUNWAY_BINARY +
                                " --headless --seconds 0.1 --data-dir " + (tmp / "user").string() + " 2>&1 >/dev/null";
    const rw::test::RunOutput run = rw::test::RunCommand(command);
    ASSERT_NE(run.status, -1);
    const std::string& err = run.out;
    EXPECT_EQ(run.status, 0) << err;
    EXPECT_NE(err.find((content / "anim/controllers/broken.json").string() +
                       ": field \"states\": expected a non-empty array"),
              std::string::npos)
        << err;
    // The shipped files themselves are clean: the only error line is the broken file's.
    EXPECT_EQ(err.find("[error]"), err.rfind("[error]")) << err;
}

// Headless runs are online unless told otherwise; offline, the no-network pop-up holds the level.
TEST(Cli, OfflineTheNoNetworkPopupFreezesTheBotsLevel) {
    const rw::test::TempDir tmp("runway-cli-offline");
    struct Case {
        const char* flags;
        bool open;
        double timeScale;
    };
    for (const Case c : {Case{"--offline", true, 0.0}, Case{"", false, 1.0}}) {
        SCOPED_TRACE(c.flags);
        RunResult r = RunRunway(std::string("--headless ") + c.flags + " --level 1 --bot --seconds 10 --report --data-dir " +
                                (tmp / (c.open ? "offline" : "online")).string());
        ASSERT_EQ(r.status, 0) << r.err;
        auto report = nlohmann::json::parse(r.out);
        EXPECT_EQ(report["networkPopupOpen"], c.open);
        EXPECT_EQ(report["timeScale"], c.timeScale);
        // Frozen from its first second on, the level never started.
        if (c.open) {
            EXPECT_LT(report["gameTime"].get<double>(), 1.1);
        } else {
            EXPECT_GT(report["gameTime"].get<double>(), 9.9);
        }
    }
}

// Every case asks for --report, so an empty stdout shows that the command was refused before a run
// could report anything. The faulty argument stands before --report in some cases and after it in
// others.
TEST(Cli, ABadCommandLineRunsNothingAndSaysWhyOnStderr) {
    const rw::test::TempDir tmp("runway-cli-refused");
    const std::string shot = (tmp / "shot.png").string();
    // Past the frame count's reach the first two once ran nothing and exited 0.
    const std::pair<std::string, const char*> cases[] = {
        {"--seconds 4e7 --report", "runway: --seconds must be at most 86400"},
        {"--screenshot " + shot + " --at 1e9 --report", "runway: --at must be at most 86400"},
        {"--bogus --report", "runway: unknown argument \"--bogus\""},
        {"--report --seconds", "runway: --seconds needs a number of seconds"},
        {"--seconds abc --report", "runway: --seconds needs a number of seconds, got \"abc\""},
        {"--level 2x --report", "runway: --level needs a level number, got \"2x\""},
        {"--seconds -1 --report", "runway: --seconds must not be negative"},
    };
    for (const auto& [args, message] : cases) {
        RunResult r = RunRunway("--headless --data-dir " + (tmp / "data").string() + " " + args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_EQ(r.out, "") << args;
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        // The real message may go on: "at most 86400" is followed by " (a day), got 4e7".
        EXPECT_EQ(r.err.rfind(message, 0), 0u) << args << ": " << r.err;
        EXPECT_NE(r.err.find("usage: runway"), std::string::npos) << args;
    }
}

}  // namespace
