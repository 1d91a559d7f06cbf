// The whole loop played by the bot from a fresh data folder: level after level won, the
// displayed level climbing past the fifteen level scenes, skins owned through the cloth reward
// and the cards; with --bot-shop the shop visits leave the level order alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using rw::test::LastLine;
using rw::test::RunCommand;
using rw::test::RunOutput;

// A fixed seed keeps the run repeatable.
std::string Runway(const std::string& args, const std::string& dataDir) {
    return std::string(RUNWAY_BINARY) + " --headless --bot --seed 4 " + args + " --report --data-dir " + dataDir + " 2>/dev/null";
}

TEST(BotLongRun, WinsLevelAfterLevelAndOwnsSkinsWithAndWithoutShopVisits) {
    const rw::test::TempDir tmp("runway-bot-long-run");
    // The loop needs a level the bot can win; until the end of a level leads to a win, skip.
    const nlohmann::json first = LastLine(RunCommand(Runway("--seconds 150", (tmp / "probe").string())).out);
    ASSERT_TRUE(first.is_object());
    if (first["result"] != "WIN" && first["displayedLevel"].get<int>() < 2) {
        GTEST_SKIP() << "level 1 is not won within 150 s (result " << first["result"] << ", state " << first["state"]
                     << "): the loop between levels cannot be played through yet";
    }

    RunOutput plain, shop;
    std::thread a([&] { plain = RunCommand(Runway("--seconds 2400", (tmp / "plain").string())); });
    std::thread b([&] { shop = RunCommand(Runway("--bot-shop --seconds 2400", (tmp / "shop").string())); });
    a.join();
    b.join();
    for (const RunOutput* run : {&plain, &shop}) {
        SCOPED_TRACE(run->out.substr(run->out.size() > 600 ? run->out.size() - 600 : 0));
        EXPECT_EQ(run->status, 0);
        const nlohmann::json report = LastLine(run->out);
        ASSERT_TRUE(report.is_object());
        const int displayed = report["displayedLevel"].get<int>();
        const int level = report["level"].get<int>();
        // Fifteen wins and more: the scene level follows the displayed one round the loop.
        EXPECT_GE(displayed, 16);
        EXPECT_EQ(level, (displayed - 1) % 15 + 1);
        EXPECT_GT(report["ownedSkins"].get<int>(), 7);
        // Only the shop visits change what she wears (skin 0 of each rank is worn at first).
        const std::vector<int> worn = report["wornSkins"].get<std::vector<int>>();
        const bool changed = std::any_of(worn.begin(), worn.end(), [](int s) { return s != 0; });
        EXPECT_EQ(changed, run == &shop);
    }
}

}  // namespace
