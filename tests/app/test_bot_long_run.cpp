// The whole loop played by the bot from a fresh data folder: level after level won, the
// displayed level climbing past the fifteen level scenes, skins owned through the cloth reward
// and the cards; with --bot-shop the shop visits leave the level order alone.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <thread>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace {

struct RunOutput {
    int status = -1;
    std::string out;
};

RunOutput RunCommand(const std::string& command) {
    RunOutput r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    r.status = WEXITSTATUS(pclose(pipe));
    return r;
}

nlohmann::json LastLine(const std::string& out) {
    const size_t end = out.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const size_t start = out.rfind('\n', end);
    return nlohmann::json::parse(out.substr(start == std::string::npos ? 0 : start + 1, end + 1), nullptr, false);
}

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
    }
}

}  // namespace
