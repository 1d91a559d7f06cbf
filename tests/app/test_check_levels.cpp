// runway --check-levels: the shipped levels pass silently; a folder with broken files gets one
// line per problem and a failing status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using Result = rw::test::RunOutput;

// Runs the binary through the shell and keeps its standard output and status. Stderr is dropped,
// so a text sought in out must have come on stdout. The arguments are pasted in unquoted, so a
// path with a space would split in two.
Result RunChecker(const std::string& args) {
    return rw::test::RunCommand(std::string(RUNWAY_BINARY) + " " + args + " 2>/dev/null");
}

const std::filesystem::path kLevels = std::filesystem::path(RUNWAY_DATA_DIR) / "levels";

TEST(CheckLevels, TheShippedLevelsPrintNothingAndPass) {
    Result r = RunChecker("--check-levels");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    r = RunChecker("--check-levels " + kLevels.string());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

// Three files are spoiled in three ways: one gone, one cut short, one with an unknown pickup kind.
// Each must give exactly one line, and the untouched files none.
TEST(CheckLevels, EveryProblemOfABrokenFolderIsALine) {
    const rw::test::TempDir tmp("runway-check-levels");
    const auto dir = tmp / "levels";
    std::filesystem::copy(kLevels, dir);
    std::filesystem::remove(dir / "MapLevel15.json");
    {
        // The unnamed stream closes at the end of the statement, so the text is written out before
        // the checker starts.
        std::ofstream(dir / "MapLevel4.json") << "{\"level\": 4, \"player\": ";  // truncated
    }
    {
        std::ifstream in(kLevels / "MapLevel2.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Only the first match changes, so the file holds one problem. Were there no Mud in level
        // 2, find would give npos and replace would throw, failing the test here.
        text.replace(text.find("\"Mud\""), 5, "\"Banana\"");
        std::ofstream(dir / "MapLevel2.json") << text;
    }
    Result r = RunChecker("--check-levels " + dir.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find((dir / "MapLevel15.json").string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find((dir / "MapLevel4.json").string() + ": "), std::string::npos) << r.out;
    // The index is left out, so moving the pickup within the level file does not break the test.
    EXPECT_NE(r.out.find("MapLevel2.json: field \"pickups["), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(".kind\": expected one of"), std::string::npos) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 3) << r.out;
}

TEST(CheckLevels, AFolderThatIsNotThereFails) {
    Result r = RunChecker("--check-levels /nonexistent/levels");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("/nonexistent/levels"), std::string::npos);
}

}  // namespace

namespace {

// A level that cannot be read at run time ends the run with its message and status 2.
TEST(CheckLevels, ABadLevelMetAtRunTimeEndsTheRunWithItsMessage) {
    const rw::test::TempDir tmp("runway-bad-level");
    const auto content = tmp / "content";
    std::filesystem::copy(RUNWAY_DATA_DIR, content, std::filesystem::copy_options::recursive);
    std::ofstream(content / "levels/MapLevel1.json") << "{\"level\": 1, \"pickups\": [";
    const auto err = tmp / "stderr.txt";
    const std::string command = "RUNWAY_CONTENT_DIR=" + content.string() + " " + RUNWAY_BINARY +
                                " --headless --seconds 5 --data-dir " + (tmp / "data").string() + " 2>" + err.string();
    // system returns a wait status, not the exit code: an exit with 2 comes back as 512, which
    // WEXITSTATUS turns into 2.
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("runway: " + (content / "levels/MapLevel1.json").string() + ": "), std::string::npos) << text;
}

}  // namespace
