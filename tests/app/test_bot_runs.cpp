// The bot playing the real binary: every level to its stop line headless, and level 1 in a real
// X window (Xvfb), where the bot's finger goes through the window's frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "support/run_command.h"
#include "support/skip_unless_ci.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using rw::test::LastLine;
using rw::test::RunCommand;
using rw::test::RunOutput;

TEST(BotRuns, EveryLevelReachesItsStopLineWithLipstickInTime) {
    const rw::test::TempDir tmp("runway-bot-levels");
    constexpr int kLevels = 15;
    std::vector<RunOutput> runs(kLevels);
    std::vector<std::thread> threads;
    for (int level = 1; level <= kLevels; ++level) {
        threads.emplace_back([&runs, &tmp, level] {
            const fs::path data = tmp / ("level" + std::to_string(level));
            runs[level - 1] = RunCommand(std::string(RUNWAY_BINARY) + " --headless --bot --level " + std::to_string(level) +
                                         " --until-result --report --data-dir " + data.string() + " 2>/dev/null");
        });
    }
    for (std::thread& t : threads) t.join();
    for (int level = 1; level <= kLevels; ++level) {
        const RunOutput& run = runs[level - 1];
        SCOPED_TRACE("level " + std::to_string(level) + ": " + run.out);
        EXPECT_EQ(run.status, 0);
        const nlohmann::json report = LastLine(run.out);
        ASSERT_TRUE(report.is_object());
        EXPECT_EQ(report["level"], level);
        EXPECT_EQ(report["state"], "Endline");
        // The run to the stop line: 30 to 50 s of running, and the stops of a bed (about 6 s) or a
        // kicked man (2.8 s) on top; the end line and its story follow before the result.
        EXPECT_GE(report["endLineTime"].get<double>(), 30.0);
        EXPECT_LE(report["endLineTime"].get<double>(), 60.0);
        EXPECT_GT(report["gameTime"].get<double>(), report["endLineTime"].get<double>());
        EXPECT_TRUE(report["result"] == "WIN" || report["result"] == "FAIL") << report["result"];
        EXPECT_GE(report["lipStick"].get<int>(), 20);
        EXPECT_GT(report["score"].get<int>(), 0);  // the end-line multiplier of her beauty
    }
}

TEST(BotRuns, TheWrongDietDiesAtTheObstacleThatWantsTheOtherAndARevivePassesIt) {
    struct Case {
        int level;
        const char* diet;
        const char* reason;
        bool revive;  // taken, she comes back past the obstacle and runs on to the stop line
    };
    // Level 6 holds its hole before its glass.
    std::vector<Case> cases;
    for (bool revive : {false, true}) {
        for (Case c : {Case{4, "fat", "DEAD_GLASS", false}, Case{6, "fat", "DEAD_HOLE", false},
                       Case{8, "fat", "DEAD_BAR", false}, Case{5, "thin", "DEAD_WALL", false}}) {
            c.revive = revive;
            cases.push_back(c);
        }
    }
    const rw::test::TempDir tmp("runway-bot-diets");
    std::vector<RunOutput> runs(cases.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < cases.size(); ++i) {
        threads.emplace_back([&, i] {
            const fs::path data = tmp / ("run" + std::to_string(i));
            runs[i] = RunCommand(std::string(RUNWAY_BINARY) + " --headless --bot --bot-diet " + cases[i].diet +
                                 (cases[i].revive ? " --bot-revive" : "") + " --level " + std::to_string(cases[i].level) +
                                 " --until-result --report --data-dir " + data.string() + " 2>/dev/null");
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("level " + std::to_string(c.level) + " " + c.diet + (c.revive ? " reviving: " : ": ") + runs[i].out);
        EXPECT_EQ(runs[i].status, 0);
        const nlohmann::json report = LastLine(runs[i].out);
        ASSERT_TRUE(report.is_object());
        if (c.revive) {
            EXPECT_EQ(report["state"], "Endline");
            EXPECT_NE(report["failingReason"], "");  // she did die on the way
        } else {
            EXPECT_EQ(report["result"], "FAIL");
            EXPECT_EQ(report["failingReason"], c.reason);
        }
    }
}

// Which way the end goes for an end-line score.
enum class Road { Fail, Rank, Wheel };
Road RoadOfScore(int score) {
    if (score <= 2) return Road::Fail;
    return score >= 4 && score <= 9 ? Road::Rank : Road::Wheel;
}

TEST(BotRuns, EveryBeautyEndsTheLevelItsWayOnEveryLevel) {
    // Four beauties a level, one from each band, spread so that the fifteen levels cover each
    // band's values: 0..6 fails at the end line, 10..29 takes a rank mark and an ugly story,
    // 7..9 and 30 and up the wheel and a beauty story.
    struct Run {
        int level, beauty;
        Road road;
        RunOutput out;
    };
    std::vector<Run> runs;
    for (int level = 1; level <= 15; ++level) {
        runs.push_back({level, level % 7, Road::Fail, {}});
        runs.push_back({level, 7 + level % 3, Road::Wheel, {}});
        runs.push_back({level, 10 + (level * 7) % 20, Road::Rank, {}});
        runs.push_back({level, 30 + (level * 3) % 10, Road::Wheel, {}});
    }
    const rw::test::TempDir tmp("runway-bot-beauty");
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < threads; ++w) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < runs.size(); i = next++) {
                Run& r = runs[i];
                const std::string data = (tmp / (std::to_string(r.level) + "-" + std::to_string(r.beauty))).string();
                r.out = RunCommand(std::string(RUNWAY_BINARY) + " --headless --bot --bot-beauty " + std::to_string(r.beauty) +
                                   " --level " + std::to_string(r.level) + " --until-result --report --data-dir " + data +
                                   " 2>/dev/null");
            }
        });
    }
    for (std::thread& t : workers) t.join();
    for (const Run& r : runs) {
        SCOPED_TRACE("level " + std::to_string(r.level) + ", beauty " + std::to_string(r.beauty) + ": " + r.out.out);
        EXPECT_EQ(r.out.status, 0);
        const nlohmann::json report = LastLine(r.out.out);
        ASSERT_TRUE(report.is_object());
        const int score = report["score"].get<int>();
        // Within its band; a run may land a point off its beauty, never in another band.
        EXPECT_NEAR(report["beauty"].get<int>(), r.beauty, 1);
        EXPECT_EQ(RoadOfScore(score), r.road) << "score " << score;
        const std::string story = report["story"].get<std::string>();
        if (r.road == Road::Fail) {
            EXPECT_EQ(report["result"], "FAIL");
            EXPECT_EQ(story, "");
            // The fail hub opens 2 s after she stops, with no tower.
            EXPECT_NEAR(report["gameTime"].get<double>() - report["endLineTime"].get<double>(), 2.0, 0.5);
        } else {
            EXPECT_EQ(report["result"], "WIN");
            EXPECT_NE(story, "");  // a story played and ended in the win
        }
    }
}

bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}


TEST(BotRuns, PlaysTheFirstLevelInARealWindow) {
    if (!OnPath("xvfb-run")) RW_SKIP_UNLESS_CI("needs xvfb-run");
    const rw::test::TempDir tmp("runway-bot-window");
    // No leak check in the sanitized build: Mesa's driver is unloaded before it, so its own
    // allocations can be neither attributed nor suppressed (address errors are still caught).
    const std::string command = "env -u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 timeout 120 "
                                "xvfb-run -a -s '-screen 0 1600x2000x24' " +
                                std::string(RUNWAY_BINARY) + " --bot --seconds 20 --report --data-dir " +
                                (tmp / "data").string() + " 2>" + (tmp / "err.txt").string();
    const RunOutput run = RunCommand(command);
    const std::string err = rw::test::ReadFile(tmp / "err.txt");
    if (err.find("cannot open a window") != std::string::npos) RW_SKIP_UNLESS_CI("no window under Xvfb: " << err);
    ASSERT_EQ(run.status, 0) << run.out << err;
    const nlohmann::json report = LastLine(run.out);
    ASSERT_TRUE(report.is_object()) << run.out;
    EXPECT_EQ(report["level"], 1);
    // Twenty seconds in: past the start screen and the tutorial, running and eating.
    EXPECT_EQ(report["state"], "Walking") << run.out;
    EXPECT_GE(report["lipStick"].get<int>(), 5) << run.out;
    EXPECT_GT(report["beauty"].get<int>(), 0) << run.out;
}

}  // namespace
