// The bot on small built levels with real obstacles: it leaves walls light enough for the hole
// after them, never eats past the hole's limit, and eats back under it first.
#include <string>

#include "bot/bot.h"
#include "core/game_controller_state.h"
#include "platform/input/input.h"
#include "scenes/game_scenes.h"
#include "scenes/obstacle_level.h"

namespace {

class BotWeightObstacleTest : public ObstacleLevelTest {
protected:
    // A straight road with the slots, pickups and revive points given (JSON, comma separated).
    static std::string Track(const std::string& slots, const std::string& pickups, const std::string& revives) {
        return R"({"level": 12, "player": {"start": [0, 0, 0]}, "road": {"sections": [{"length": 312}]},
                   "deadZone": {"y": -10}, "pickups": [)" +
               pickups + R"(], "obstacleSlots": [)" + slots + R"(], "revivePoints": [)" + revives + R"(],
                   "stopLine": {"z": 280}, "successLine": {"z": 290}})";
    }
    static std::string Row(float z, const char* left, const char* middle, const char* right) {
        std::string out;
        const float lanes[] = {-2.5f, 0, 2.5f};
        const char* kinds[] = {left, middle, right};
        for (int i = 0; i < 3; ++i) {
            const std::string kind = kinds[i];
            std::string item;
            if (kind == "Lipstick") item = R"({"kind": "Lipstick", "beauty": 2)";
            else if (kind == "FoodSizeS") item = R"({"kind": "FoodSizeS", "type": "FastFood", "calo": 5, "energy": 5)";
            else if (kind == "FoodSizeL") item = R"({"kind": "FoodSizeL", "type": "FastFood", "calo": 20, "energy": 20)";
            else if (kind == "VeggiesSizeL") item = R"({"kind": "VeggiesSizeL", "type": "HealthFood", "calo": -15, "energy": 10)";
            else continue;
            out += (out.empty() ? "" : ", ") + item + R"(, "x": )" + std::to_string(lanes[i]) + R"(, "z": )" +
                   std::to_string(z) + "}";
        }
        return out;
    }

    void SetUp() override {
        ObstacleLevelTest::SetUp();
        engine.System<rw::Input>().SetScreenSize(1080, 1920);
    }
    // Frames as the run loop makes them, the bot first, until she is at z or dead.
    void RunTo(Bot& bot, float z) {
        for (int i = 0; i < 60 * 40 && Her().z < z && player->State() != PlayerState::Dead; ++i) {
            bot.Frame();
            engine.RunFrames(1);
        }
    }
};

const char* kHole = R"({"kind": "Hole", "z": 150, "length": 24, "hole": {"maxWeightToPass": 10}})";

std::string Walls(const std::string& walls) {
    return R"({"kind": "HeavyWall", "z": 30, "length": 36, "heavyWall": {"walls": [)" + walls +
           R"(], "decreasedWeight": 10, "timeBetweenDecrease": 0.5}})";
}

TEST_F(BotWeightObstacleTest, AtTheHolesLimitSheRunsPastEveryFryAfterTheWalls) {
    // Fries in the middle of every row before the hole, a gold lipstick beside them, salad on
    // one side: the rows of level 12 between its walls and its hole.
    std::string rows;
    float z = 90;
    for (const bool lipstickLeft : {true, false, true, false}) {
        rows += (rows.empty() ? "" : ", ") + Row(z, lipstickLeft ? "Lipstick" : "VeggiesSizeL", "FoodSizeS",
                                                   lipstickLeft ? "VeggiesSizeL" : "Lipstick");
        z += 12;
    }
    struct Case {
        const char* name;
        std::string walls;
        int weight;
        int afterWalls;
    };
    const Case cases[] = {
        // 45 kg: the 40 leaves her at 5 for the hole, the 30 would leave her at 15.
        {"she pushes the wall that leaves her thin", R"({"x": -2.67, "weight": 30}, {"x": 0, "weight": 40},
                                                        {"x": 2.67, "weight": 50})",
         45, 5},
        // One wall, and she leaves it at the hole's limit: any fry would take her over it.
        {"she leaves the wall at the limit", R"({"x": 0, "weight": 40})", 50, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(Track(Walls(c.walls) + ", " + kHole, rows, R"({"z": 72}, {"z": 180})"));
        Bot bot(engine);
        Play(c.weight);
        RunTo(bot, 80);
        EXPECT_EQ(player->GetPlayerInfo().weight, c.afterWalls);
        const int friesBefore = GameControllerState::hamburger;
        RunTo(bot, 200);
        EXPECT_NE(player->State(), PlayerState::Dead);
        EXPECT_GT(Her().z, 190);
        EXPECT_LE(player->GetPlayerInfo().weight, 10);
        if (c.afterWalls == 10) {
            EXPECT_EQ(GameControllerState::hamburger, friesBefore);
        }
        EXPECT_GT(GameControllerState::lipStick, 0);  // what she could take beside the fries
        EXPECT_EQ(CurrentReportFields().failingReason, "");
        engine.Destroy(helper->sceneObject());
        for (const auto& o : engine.objects()) engine.Destroy(*o);
        engine.RunFrames(1);
    }
}

TEST_F(BotWeightObstacleTest, OverTheHolesLimitSheTakesTheSaladBeforeAnyLipstick) {
    // Two rows before the hole, a gold lipstick and a salad in each: at 15 kg the first salad is
    // the one she needs when the hole takes 10; lipstick is for after it. A hole that takes 20
    // (read off the hole) leaves her both lipsticks.
    const std::string rows = Row(110, "Lipstick", "", "VeggiesSizeL") + ", " + Row(125, "VeggiesSizeL", "", "Lipstick");
    struct Case {
        int limit;
        int salads, lipsticks;
    };
    for (const Case c : {Case{10, 1, 1}, Case{20, 0, 2}}) {
        SCOPED_TRACE(c.limit);
        const std::string hole =
            R"({"kind": "Hole", "z": 150, "length": 24, "hole": {"maxWeightToPass": )" + std::to_string(c.limit) + "}}";
        Build(Track(hole, rows, R"({"z": 180})"));
        Bot bot(engine);
        Play(15);
        RunTo(bot, 200);
        EXPECT_NE(player->State(), PlayerState::Dead);
        EXPECT_GT(Her().z, 190);
        EXPECT_EQ(GameControllerState::cucumber, c.salads);
        EXPECT_EQ(GameControllerState::lipStick, c.lipsticks);
        engine.Destroy(helper->sceneObject());
        for (const auto& o : engine.objects()) engine.Destroy(*o);
        engine.RunFrames(1);
    }
}

TEST_F(BotWeightObstacleTest, SheEatsPastAMattressSeriesUpToTheSecondFloor) {
    // 25 kg, and 75 to go up: three big burgers of four rows, one of them before the mattresses,
    // which leave her weight as it is.
    const std::string rows = Row(20, "FoodSizeL", "", "Lipstick") + ", " + Row(30, "Lipstick", "", "FoodSizeL") + ", " +
                             Row(110, "FoodSizeL", "", "Lipstick") + ", " + Row(125, "Lipstick", "", "FoodSizeL");
    const std::string slots = R"({"kind": "MattressSeries", "z": 40, "length": 60, "mattressSeries": {"startZ": 44,
        "mattresses": [{"x": -2.5, "z": 56}, {"x": 2.5, "z": 68}, {"x": 0, "z": 80}], "landZ": 96}},
        {"kind": "SecondFloor", "z": 140, "length": 54,
         "secondFloor": {"mattressZ": 143, "floorStartZ": 154, "floorEndZ": 178, "floorY": 6}})";
    Build(Track(slots, rows, R"({"z": 106}, {"z": 200})"));
    Bot bot(engine);
    Play(25);
    RunTo(bot, 166);
    EXPECT_NE(player->State(), PlayerState::Dead);
    EXPECT_GE(player->GetPlayerInfo().weight, 75);
    EXPECT_NEAR(Her().y, 6, 0.5f);  // up on the second floor
}

}  // namespace
