// The runway binary as tools and CI use it: headless runs, the report line, the store it leaves.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "support/temp_dir.h"

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

RunResult RunRunway(const std::string& args) {
    RunResult r;
    const std::string command = std::string(RUNWAY_BINARY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    r.status = WEXITSTATUS(pclose(pipe));
    return r;
}

TEST(Cli, HeadlessBootOnAnEmptyFolderLoadsTheFirstLevelAndStoresEveryKey) {
    const rw::test::TempDir tmp("runway-cli");
    const auto dir = tmp / "boot";  // not there yet: the run makes it
    RunResult r = RunRunway("--headless --seconds 2 --report --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["displayedLevel"], 1);
    EXPECT_EQ(report["result"], "NONE");
    EXPECT_EQ(report["frames"], 120);
    for (const char* field : {"weight", "beauty", "keys", "score", "failingReason", "gameTime"}) {
        EXPECT_TRUE(report.contains(field)) << field;
    }

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::set<std::string> keys;
    sqlite3_exec(db, "SELECT key FROM prefs", [](void* out, int, char** row, char**) {
        static_cast<std::set<std::string>*>(out)->insert(row[0]);
        return 0;
    }, &keys, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(keys.size(), 11u);
    for (const char* key : {"REAL_LEVEL", "FAKE_LEVEL", "NUM_OF_KEY", "SHOP_DATA", "GAMEPLAY_NUM"}) {
        EXPECT_EQ(keys.count(key), 1u) << key;
    }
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
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) err.append(buffer.data(), n);
    EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << err;
    EXPECT_NE(err.find((content / "anim/controllers/broken.json").string() +
                       ": field \"states\": expected a non-empty array"),
              std::string::npos)
        << err;
    // The shipped files themselves are clean: the only error line is the broken file's.
    EXPECT_EQ(err.find("[error]"), err.rfind("[error]")) << err;
}

TEST(Cli, BadArgumentsAreRefusedWithUsage) {
    for (const char* args : {"--bogus", "--seconds", "--seconds abc", "--level 2x", "--seconds -1"}) {
        EXPECT_EQ(RunRunway(std::string("--headless ") + args).status, 2) << args;
    }
}

}  // namespace
