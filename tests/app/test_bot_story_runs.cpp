// --bot-story: for each of the ten stories, a seed for which the bot's run of level 1 ends with that
// story and a won level. The story comes by chance (a draw over the ugly list, or the wheel), so each
// story's search tries seeds in order; --seed makes the run that gave it repeatable.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using rw::test::LastLine;
using rw::test::RunCommand;

struct Found {
    int seed = 0;  // 0: none of the seeds gave it
    std::string last;
};

TEST(BotStoryRuns, EachOfTheTenStoriesEndsAWonLevelForSomeSeed) {
    const char* stories[] = {"FatBeautyStory",   "FatOnStageStory",   "ThinBeautyStory", "LoveConfessingStory",
                             "FatDancingStory",  "SwimmingPoolStory", "SuperStarStory",  "LoveChairStory",
                             "LoverBetrayStory", "PoorLoverStory"};
    constexpr int kSeeds = 40;  // the rarest (a wheel sector of rate 1 in 6) comes within a few dozen
    const rw::test::TempDir tmp("runway-bot-stories");
    std::vector<Found> found(std::size(stories));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < std::size(stories); ++i) {
        threads.emplace_back([&, i] {
            for (int seed = 1; seed <= kSeeds; ++seed) {
                const std::string data = (tmp / (std::string(stories[i]) + std::to_string(seed))).string();
                const std::string out = RunCommand(std::string(RUNWAY_BINARY) + " --headless --bot --level 1 --bot-story " +
                                            stories[i] + " --seed " + std::to_string(seed) +
                                            " --until-result --report --data-dir " + data + " 2>/dev/null").out;
                const nlohmann::json report = LastLine(out);
                found[i].last = out;
                if (report.is_object() && report.value("story", "") == stories[i] &&
                    report.value("result", "") == "WIN") {
                    found[i].seed = seed;
                    return;
                }
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < std::size(stories); ++i) {
        EXPECT_GT(found[i].seed, 0) << stories[i] << " in none of " << kSeeds
                                    << " seeds; the last run: " << found[i].last;
    }
}

TEST(BotStoryRuns, AStoryNoListOfTheLevelHoldsIsRefused) {
    const std::string out =
        RunCommand(std::string(RUNWAY_BINARY) + " --headless --bot --level 1 --bot-story NoSuchStory 2>&1; echo status $?").out;
    EXPECT_NE(out.find("no story is called \"NoSuchStory\""), std::string::npos) << out;
    EXPECT_NE(out.find("status 2"), std::string::npos) << out;
}

}  // namespace
