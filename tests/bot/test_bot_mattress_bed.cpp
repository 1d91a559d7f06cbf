// The bot at the mattresses and the bed of a built level, through the pointer alone: it steers
// her onto every mattress in the air and taps the bed out at a human rate.
#include <gtest/gtest.h>

#include "bot/bot.h"
#include "core/game_controller_state.h"
#include "platform/input/input.h"
#include "scenes/obstacle_level.h"
#include "track/bed_tap_tap.h"

namespace {

class BotObstacleTest : public ObstacleLevelTest {
protected:
    void SetUp() override {
        ObstacleLevelTest::SetUp();
        engine.System<rw::Input>().SetScreenSize(1080, 1920);
    }
    // Frames as the run loop makes them, the bot first, until done() or the seconds run out.
    bool Play(Bot& bot, float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
            bot.Frame();
            engine.RunFrames(1);
        }
        return done();
    }
};

TEST_F(BotObstacleTest, SteersHerOntoEveryMattressAcrossTheLanes) {
    Build(Level(R"({"kind": "MattressSeries", "z": 40, "length": 60, "mattressSeries": {"startZ": 44,
                    "mattresses": [{"x": -2.5, "z": 56}, {"x": 2.5, "z": 68}, {"x": 0, "z": 80}], "landZ": 96}})",
                R"({"z": 106})"));
    ObstacleLevelTest::Play();
    Bot bot(engine);
    ASSERT_TRUE(Play(bot, 20, [&] { return Her().z > 110 || player->State() == PlayerState::Dead; }));
    EXPECT_NE(player->State(), PlayerState::Dead);
    EXPECT_NEAR(Her().y, 0, 0.1f);
}

TEST_F(BotObstacleTest, TapsTheBedOutAtNoMoreThanEightTapsASecond) {
    Build(Level(R"({"kind": "BedTapTap", "z": 40, "length": 30, "bed": {"z": 44, "endZ": 66}})", R"({"z": 76})"));
    ObstacleLevelTest::Play();
    Bot bot(engine);
    BedTapTapController* panel = helper->BedTapController();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(Play(bot, 10, [&] { return panel->sceneObject().activeSelf(); }));
    int frames = 0;
    ASSERT_TRUE(Play(bot, 10, [&] {
        ++frames;
        return !panel->sceneObject().activeSelf();
    }));
    EXPECT_EQ(GameControllerState::failingReason, "");
    // Its taps were a person's: at most 8 a second while the bar showed.
    EXPECT_GT(bot.taps(), 0);
    EXPECT_LE(bot.taps(), 8.0f * frames / 60.0f + 1);
    ASSERT_TRUE(Play(bot, 6, [&] { return Her().z > 70; }));
    EXPECT_EQ(player->State(), PlayerState::Walking);
}

}  // namespace
