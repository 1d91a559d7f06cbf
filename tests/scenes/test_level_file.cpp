// Level files: the strict reader's refusals, the shipped levels against the content rules, and
// the track built from a file.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/engine/json_text.h"

#include "core/game_config.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "scenes/level_file.h"
#include "scenes/track_builder.h"
#include "support/temp_dir.h"
#include "support/world.h"
#include "track/auto_set_road_z_pos.h"
#include "track/beauty_item.h"
#include "track/food_item.h"
#include "track/obstacle_slot.h"
#include "track/road_up_down_collider.h"
#include "track/stop_line.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(RUNWAY_DATA_DIR) / "levels";

// A small valid level; cases break one part of it.
rw::Json Good() {
    // The road starts at z -15, so its sections meet at 105 and 135 and it ends at 195, with the
    // middle one falling from 0 to -6. The glass slot ends at 80 and the revive point at 86 lies
    // just past it. The tests below rely on these numbers, so moving one of them changes what
    // several cases expect.
    return rw::Json::parse(R"({
      "level": 2,
      "player": {"start": [0, 0, 0]},
      "road": {"sections": [{"length": 120}, {"length": 30, "yEnd": -6}, {"length": 60}]},
      "slopes": [{"z": 105.5, "dir": "Down", "path": [{"z": 111, "y": -1.2}, {"z": 135, "y": -6}]}],
      "pickups": [
        {"kind": "FoodSizeM", "type": "FastFood", "calo": 10, "energy": 10, "x": -2.5, "z": 20},
        {"kind": "Lipstick", "beauty": 1, "x": 0, "z": 20},
        {"kind": "Key", "type": "Key", "calo": 0, "energy": 0, "x": 0, "z": 40},
        {"kind": "Mud", "x": 2.5, "z": 60}
      ],
      "obstacleSlots": [{"kind": "GlassPlatform", "z": 60, "length": 20}],
      "revivePoints": [{"z": 86}],
      "followers": {"speed": 4, "men": [{"x": -3, "z": 10}, {"x": 3.5, "z": 120}]},
      "stopLine": {"z": 150},
      "successLine": {"z": 160}
    })");
}

TEST(LevelFile, ASmallLevelReadsWithItsValuesAndDefaults) {
    std::string error;
    auto level = ParseLevel(Good().dump(), "good.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->level, 2);
    // A piece is 6 long, so the sections of 120, 30 and 60 make 20 + 5 + 10 = 35 pieces.
    EXPECT_EQ(level->road.PieceCount(), 35);
    EXPECT_FLOAT_EQ(level->road.StartZ(), -15);
    EXPECT_FLOAT_EQ(level->road.HeightAt(120), -3);  // halfway down the slope from 105 to 135
    EXPECT_FLOAT_EQ(level->road.HeightAt(160), -6);
    ASSERT_EQ(level->pickups.size(), 4u);
    EXPECT_EQ(level->pickups[0].food.calo, 10);
    EXPECT_EQ(level->pickups[0].food.type, FoodType::FastFood);
    EXPECT_EQ(level->player.weight, 25);  // defaults where the file says nothing
    EXPECT_EQ(level->player.state, PlayerState::Idle);
    EXPECT_FALSE(level->flow.showTutorial);
    EXPECT_EQ(level->slopes[0].dir, RoadDir::Down);
    EXPECT_FLOAT_EQ(level->followers.speed, 4);
    ASSERT_EQ(level->followers.men.size(), 2u);
    EXPECT_FLOAT_EQ(level->followers.men[1].x, 3.5f);
    EXPECT_FLOAT_EQ(level->followers.men[1].z, 120);
}

// The followers section may be missing as a whole, which gives no men and a speed of 3. Once it is
// there its men list is required, as the "men missing" case below shows.
TEST(LevelFile, AFileWithoutFollowersHasNoMenAndTheDefaultSpeed) {
    rw::Json j = Good();
    j.erase("followers");
    std::string error;
    auto level = ParseLevel(j.dump(), "good.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_TRUE(level->followers.men.empty());
    EXPECT_FLOAT_EQ(level->followers.speed, 3);
}

TEST(LevelFile, ABrokenFileIsRefusedWithOneMessageNamingTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(rw::Json&)> breakIt;
        const char* field;     // in the message
        const char* expected;  // a piece of what it says was expected
    };
    // Some breaks count on what stays in place. A length of 100 is not a multiple of the 6 of a
    // piece. The path point moved to z 100 falls before the first one at 111. The glass case gives
    // only weightToFall, so its 40 is held against the default weightToStartBreaking: the limits
    // are compared after the defaults are filled in.
    const Case cases[] = {
        {"unknown kind", [](rw::Json& j) { j["pickups"][3]["kind"] = "Banana"; }, "pickups[3].kind", "\"Mud\""},
        {"unknown field", [](rw::Json& j) { j["pickups"][1]["colour"] = "red"; }, "pickups[1].colour", "one of the fields"},
        {"missing field", [](rw::Json& j) { j["pickups"][0].erase("calo"); }, "pickups[0].calo", "required"},
        {"missing section", [](rw::Json& j) { j.erase("stopLine"); }, "stopLine", "required"},
        {"wrong type", [](rw::Json& j) { j["pickups"][2]["z"] = "forty"; }, "pickups[2].z", "a number within"},
        {"wrong whole", [](rw::Json& j) { j["pickups"][1]["beauty"] = 1.5; }, "pickups[1].beauty", "a whole number"},
        {"out of range", [](rw::Json& j) { j["pickups"][0]["calo"] = 500; }, "pickups[0].calo", "-100..100"},
        {"off the road", [](rw::Json& j) { j["pickups"][0]["x"] = 9; }, "pickups[0].x", "-4..4"},
        {"type of kind", [](rw::Json& j) { j["pickups"][0]["type"] = "HealthFood"; }, "pickups[0].type", "\"FastFood\""},
        {"level range", [](rw::Json& j) { j["level"] = 16; }, "level", "1..15"},
        {"pieces", [](rw::Json& j) { j["road"]["sections"][0]["length"] = 100; }, "road.sections[0].length", "whole number of pieces"},
        {"path order", [](rw::Json& j) { j["slopes"][0]["path"][1]["z"] = 100; }, "slopes[0].path[1].z", "beyond"},
        {"slot kind", [](rw::Json& j) { j["obstacleSlots"][0]["kind"] = "Lava"; }, "obstacleSlots[0].kind", "\"HeavyWall\""},
        {"glass limits", [](rw::Json& j) { j["obstacleSlots"][0]["glass"] = {{"weightToFall", 40}}; },
         "obstacleSlots[0].glass.weightToFall", "not below weightToStartBreaking"},
        {"another kind's values", [](rw::Json& j) { j["obstacleSlots"][0]["horizontalBar"] = {{"fragments", 4}}; },
         "obstacleSlots[0].horizontalBar", "no such settings on a GlassPlatform slot"},
        {"glass's unknown value", [](rw::Json& j) { j["obstacleSlots"][0]["glass"] = {{"colour", 4}}; },
         "obstacleSlots[0].glass.colour", "one of the fields"},
        {"walls", [](rw::Json& j) {
             // The whole slot is replaced, since heavyWall settings are refused on a
             // GlassPlatform. Leaving the list out would give the default wall, while a list that
             // is there but empty is an error.
             j["obstacleSlots"][0] = {{"kind", "HeavyWall"}, {"z", 60}, {"length", 20}, {"heavyWall", {{"walls", rw::Json::array()}}}};
         }, "obstacleSlots[0].heavyWall.walls", "1..5 walls"},
        {"wall number", [](rw::Json& j) {
             j["obstacleSlots"][0] = rw::Json::parse(R"({"kind": "HeavyWall", "z": 60, "length": 20, "heavyWall": {"walls": [{"x": 0, "weight": -1}]}})");
         }, "obstacleSlots[0].heavyWall.walls[0].weight", "0..1000"},
        {"hole room", [](rw::Json& j) { j["obstacleSlots"][0] = {{"kind", "Hole"}, {"z", 60}, {"length", 20}}; },
         "obstacleSlots[0].length", "room for the Hole"},
        {"bar fragments", [](rw::Json& j) {
             // A bar of no fragments is refused: 0 is just below the range of 1 to 20.
             j["obstacleSlots"][0] = {{"kind", "HorizontalBar"}, {"z", 60}, {"length", 20}, {"horizontalBar", {{"fragments", 0}}}};
         }, "obstacleSlots[0].horizontalBar.fragments", "1..20"},
        {"lines", [](rw::Json& j) { j["successLine"]["z"] = 140; }, "successLine.z", "within 150.."},
        {"start", [](rw::Json& j) { j["player"]["start"] = rw::Json::array({0, 0}); }, "player.start", "[x, y, z]"},
        {"men missing", [](rw::Json& j) { j["followers"].erase("men"); }, "followers.men", "required"},
        {"men not a list", [](rw::Json& j) { j["followers"]["men"] = 25; }, "followers.men", "an array"},
        {"man off the road", [](rw::Json& j) { j["followers"]["men"][1]["x"] = -4.5; }, "followers.men[1].x", "-4..4"},
        {"man beyond the road", [](rw::Json& j) { j["followers"]["men"][0]["z"] = 500; }, "followers.men[0].z", "-15..195"},
        {"man's unknown field", [](rw::Json& j) { j["followers"]["men"][0]["y"] = 1; }, "followers.men[0].y", "one of the fields"},
        {"speed", [](rw::Json& j) { j["followers"]["speed"] = 0; }, "followers.speed", "a number within"},
        {"too many men", [](rw::Json& j) {
             // With the two men already there, the 101 added here make 103. Each of them is valid
             // by himself, so only the length of the list can be what is refused.
             for (int i = 0; i < 101; ++i) j["followers"]["men"].push_back({{"x", 3}, {"z", 20}});
         }, "followers.men", "at most 100 entries"},
    };
    // Each case works on its own copy of the sound level, so the one field it breaks is the only
    // thing the reader can complain about.
    for (const Case& c : cases) {
        rw::Json j = Good();
        c.breakIt(j);
        std::string error;
        EXPECT_FALSE(ParseLevel(j.dump(), "data/levels/MapLevel2.json", error)) << c.what;
        // The message must begin with the file, the full field path and the word expected; the
        // piece from the case may stand anywhere after that.
        EXPECT_EQ(error.rfind("data/levels/MapLevel2.json: field \"" + std::string(c.field) + "\": expected", 0), 0u)
            << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        // The reader stops at one complaint and keeps it on one line, so a line break in the
        // message counts as a failure.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(LevelFile, EachObstacleSlotReadsItsOwnKindsValues) {
    rw::Json j = Good();
    // The slots below reach z 340, so the last section grows to 300, a whole 50 pieces. The road
    // then ends at 435, and the stop and success lines move to 400 and 410 to stay behind the
    // slots and on the road.
    j["road"]["sections"][2]["length"] = 300;
    j["stopLine"]["z"] = 400;
    j["successLine"]["z"] = 410;
    j["obstacleSlots"] = rw::Json::parse(R"([
        {"kind": "GlassPlatform", "z": 150, "length": 30, "glass": {"weightToStartBreaking": 40, "weightToFall": 70}},
        {"kind": "HeavyWall", "z": 190, "length": 30, "heavyWall": {"walls": [{"x": -2, "weight": 6}, {"x": 2, "weight": 0}],
         "decreasedWeight": 3, "timeBetweenDecrease": 0.25}},
        {"kind": "Hole", "z": 230, "length": 30, "hole": {"maxWeightToPass": 5, "gap": 18}},
        {"kind": "HorizontalBar", "z": 270, "length": 40, "horizontalBar": {"fragments": 3}},
        {"kind": "HeavyWall", "z": 320, "length": 20}
    ])");
    std::string error;
    auto level = ParseLevel(j.dump(), "slots.json", error);
    ASSERT_TRUE(level) << error;
    // Each slot is checked for values it was given and, for the glass and the hole, also for one
    // it was not: spawnBreakingFxInterval and jumpDuration keep their defaults when only some of
    // the settings are named.
    const auto& s = level->obstacleSlots;
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].glass.weightToStartBreaking, 40);
    EXPECT_EQ(s[0].glass.weightToFall, 70);
    EXPECT_FLOAT_EQ(s[0].glass.spawnBreakingFxInterval, 0.5f);
    // The walls in the file replace the default wall and are not added to it, so two are listed
    // and two come back. A wall of weight 0 is valid.
    ASSERT_EQ(s[1].wall.walls.size(), 2u);
    EXPECT_FLOAT_EQ(s[1].wall.walls[0].x, -2);
    EXPECT_EQ(s[1].wall.walls[1].weight, 0);
    EXPECT_EQ(s[1].wall.decreasedWeight, 3);
    EXPECT_FLOAT_EQ(s[1].wall.timeBetweenDecrease, 0.25f);
    EXPECT_EQ(s[2].hole.maxWeightToPass, 5);
    EXPECT_FLOAT_EQ(s[2].hole.gap, 18);
    EXPECT_FLOAT_EQ(s[2].hole.jumpDuration, 0.7f);
    EXPECT_EQ(s[3].bar.fragments, 3);
    // A slot that names none keeps the defaults: one wall of 10 in the middle, 2 every half second.
    ASSERT_EQ(s[4].wall.walls.size(), 1u);
    EXPECT_EQ(s[4].wall.walls[0].weight, 10);
    EXPECT_EQ(s[4].wall.decreasedWeight, 2);
}

TEST(LevelFile, TruncatedOrNonJsonTextIsRefusedNamingTheFile) {
    const std::string text = Good().dump();
    // These texts fail before a field can be named, so only the file name is expected at the start
    // of the message. They are a level cut in half, a list that is never closed, an empty text,
    // and a number too large for a double.
    for (const std::string& bad : {text.substr(0, text.size() / 2), std::string("[1, 2"), std::string(""),
                                   std::string("{\"level\": 1e999}")}) {
        std::string error;
        EXPECT_FALSE(ParseLevel(bad, "MapLevel7.json", error));
        EXPECT_EQ(error.rfind("MapLevel7.json: ", 0), 0u) << error;
    }
}

TEST(LevelFile, AMissingFileIsOneMessageNamingIt) {
    std::string error;
    EXPECT_FALSE(LoadLevelFile("/nonexistent/MapLevel1.json", error));
    EXPECT_NE(error.find("/nonexistent/MapLevel1.json"), std::string::npos);
}

TEST(LevelFile, EveryShippedLevelLoadsAndKeepsTheContentRules) {
    // Collects one hash for each level, made from its pickup count, stop line and slot count
    // alone. Two levels that share all three count as the same here, even if their pickups lie
    // elsewhere.
    std::set<size_t> distinct;
    for (int n = 1; n <= GameConfig::MAX_LEVEL; ++n) {
        std::string error;
        auto level = LoadLevelFile(LevelFilePath(kLevels, n), error);
        ASSERT_TRUE(level) << error;
        EXPECT_EQ(level->level, n);
        // The time from start to stop line at the constant run speed; it does not count the time
        // she loses at obstacles.
        const float seconds = level->RunLength() / GameConfig::RUN_SPEED;
        EXPECT_GE(seconds, 30) << n;
        EXPECT_LE(seconds, 50) << n;
        EXPECT_GE(level->LipstickBeauty(), 39) << n;
        EXPECT_GE(level->Count(PickupKind::Key), 1) << n;
        EXPECT_LE(level->Count(PickupKind::Key), 2) << n;
        // Mud is required on levels 2 and 3 and forbidden on level 1, and later levels may do as
        // they like. Slopes work the same way: none on levels 1 and 2, exactly two on level 3,
        // free after that.
        if (n >= 2 && n <= 3) { EXPECT_GT(level->Count(PickupKind::Mud), 0) << n; }
        if (n == 1) { EXPECT_EQ(level->Count(PickupKind::Mud), 0); }
        if (n < 3) { EXPECT_TRUE(level->slopes.empty()) << n; }
        if (n == 3) { EXPECT_EQ(level->slopes.size(), 2u); }
        for (const auto& slot : level->obstacleSlots) {
            // A revive point has to lie from the slot's end to 30 beyond it. A slot at 60 with
            // length 20 ends at 80, so a point anywhere from 80 to 110 will do.
            const float end = slot.z + slot.length;
            EXPECT_TRUE(std::any_of(level->revivePoints.begin(), level->revivePoints.end(),
                                    [&](auto& r) { return r.z >= end && r.z <= end + 30; }))
                << n << " " << slot.kind;
        }
        EXPECT_GE(level->followers.men.size(), 25u) << n;
        EXPECT_TRUE(CheckLevelRules(*level).empty()) << n;
        distinct.insert(std::hash<std::string>{}(rw::Json(level->pickups.size()).dump() + std::to_string(level->stopLineZ) +
                                                  std::to_string(level->obstacleSlots.size())));
    }
    // The number is written out, so it has to be changed together with GameConfig::MAX_LEVEL.
    EXPECT_EQ(distinct.size(), 15u);
}

TEST(LevelFile, TheRulesNameWhatALevelMisses) {
    rw::Json j = Good();
    std::string error;
    auto level = ParseLevel(j.dump(), "short.json", error);
    ASSERT_TRUE(level) << error;
    // The sound level has a revive point in the right place, so it is removed before the rules
    // run; otherwise that message would not appear.
    level->revivePoints.clear();
    const auto problems = CheckLevelRules(*level);
    auto has = [&](const char* piece) {
        return std::any_of(problems.begin(), problems.end(), [&](auto& p) { return p.find(piece) != std::string::npos; });
    };
    EXPECT_TRUE(has("takes 10 s"));
    EXPECT_TRUE(has("worth 1 beauty"));
    EXPECT_TRUE(has("no revive point just past the GlassPlatform slot"));
    // The level holds one key, which is within the rules, so this checks that a rule that is kept
    // stays silent while the others speak.
    EXPECT_FALSE(has("keys"));
    EXPECT_TRUE(has("holds 2 followers; expected at least 25"));
    for (auto& p : problems) EXPECT_EQ(p.rfind("short.json: ", 0), 0u);
}

// The weight puzzle on a bare road: start weight 25, food rows at the lanes -2.5, 0, 2.5 (0: no
// food on that lane), obstacles that ask for a weight.
TEST(LevelFile, EveryObstacleCanBeMetFromEveryWeightTheOneBeforeLeavesWithARowToSpare) {
    using Row = std::pair<float, std::array<int, 3>>;
    // Makes a slot of length 24 with the default settings of its kind, so the weights these cases
    // ask for follow those defaults: changing one can turn a sound case into a broken one. The
    // settings for the second floor are filled in only for that kind.
    auto slot = [](const char* kind, float z) {
        ObstacleSlotData s;
        s.kind = kind;
        s.z = z;
        s.length = 24;
        if (s.kind == "SecondFloor") s.secondFloor = SecondFloorSettings{};
        return s;
    };
    auto walls = [&](float z, std::vector<int> numbers) {
        ObstacleSlotData s = slot("HeavyWall", z);
        s.wall.walls.clear();
        // The walls stand from left to right at x -2.67, 0 and 2.67, so a call with two numbers
        // leaves the right side without a wall.
        for (size_t i = 0; i < numbers.size(); ++i) s.wall.walls.push_back({-2.67f + 2.67f * static_cast<float>(i), numbers[i]});
        s.wall.decreasedWeight = 10;
        return s;
    };
    // The three numbers are the calo on each lane, and the 0 in front is a z that at() replaces. A
    // salad row can add 5, change nothing or take 15, depending on the lane. Only threeBurgers has
    // no lane that leaves her weight alone.
    const Row salad{0, {5, 0, -15}}, burgers{0, {20, 0, -5}}, threeBurgers{0, {20, 20, 20}}, twoBurgers{0, {20, 0, 20}};
    auto at = [](Row r, float z) { return Row{z, r.second}; };
    struct Case {
        const char* name;
        std::vector<ObstacleSlotData> slots;
        std::vector<Row> rows;
        const char* problem;  // a piece of the one message; null: sound
    };
    // Each sound case must still work with one row wasted. From weight 0, two burger rows give 40,
    // or 20 with one missed, which still meets a wall of 20. Off the bar at 0, four rows give 80
    // but only 60 with one missed, short of 75; five give 100, or 80. At the walls 85 less 50 is
    // 35, and two of the three salads bring that to 5, while 85 less 10 is 75, and even three
    // salads leave 30.
    const Case cases[] = {
        {"one salad before a hole, none to spare", {slot("Hole", 100)}, {at(salad, 60)}, "Hole at z 100"},
        {"two salads before a hole", {slot("Hole", 100)}, {at(salad, 40), at(salad, 60)}, nullptr},
        // Two salads may leave her at 0 on the glass: one burger row cannot make the wall's 20 then.
        {"one burger row between glass and wall",
         {slot("GlassPlatform", 50), walls(150, {20})},
         {at(salad, 20), at(salad, 30), at(burgers, 120)},
         "from weight 0 after the GlassPlatform at z 50, the food rows before the HeavyWall at z 150"},
        {"two burger rows between glass and wall",
         {slot("GlassPlatform", 50), walls(150, {20})},
         {at(salad, 20), at(salad, 30), at(burgers, 110), at(burgers, 120)},
         nullptr},
        {"a row of three burgers cannot be run through", {slot("GlassPlatform", 100)},
         {at(threeBurgers, 40), at(threeBurgers, 60)}, "GlassPlatform at z 100"},
        {"a free lane can", {slot("GlassPlatform", 100)}, {at(threeBurgers, 40), at(twoBurgers, 60)}, nullptr},
        // Heavy at the walls (up to 85), thin for the hole after them: the heavy wall takes 50.
        {"walls that let her leave thin",
         {walls(100, {10, 50}), slot("Hole", 200)},
         {at(burgers, 40), at(burgers, 60), at(burgers, 80), at(salad, 140), at(salad, 155), at(salad, 170)},
         nullptr},
        {"a wall that leaves her too heavy",
         {walls(100, {10}), slot("Hole", 200)},
         {at(burgers, 40), at(burgers, 60), at(burgers, 80), at(salad, 140), at(salad, 155), at(salad, 170)},
         "after the HeavyWall at z 100, the food rows before the Hole at z 200"},
        // Thin off the bar, 75 for the second floor: four burger rows and one to spare.
        {"four burger rows up to the second floor",
         {slot("HorizontalBar", 100), slot("SecondFloor", 260)},
         {at(salad, 40), at(salad, 60), at(burgers, 150), at(burgers, 170), at(burgers, 190), at(burgers, 210)},
         "SecondFloor at z 260 cannot bring her to 75..100"},
        {"five",
         {slot("HorizontalBar", 100), slot("SecondFloor", 260)},
         {at(salad, 40), at(salad, 60), at(burgers, 150), at(burgers, 170), at(burgers, 190), at(burgers, 210),
          at(burgers, 230)},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelData level;
        level.source = "puzzle.json";
        // The level is put together in memory and does not pass through ParseLevel, so only the
        // weight check judges it. One flat section of 420 is long enough for the farthest slot,
        // which ends at 284.
        level.road.sections = {{.length = 420}};
        level.obstacleSlots = c.slots;
        for (const Row& row : c.rows) {
            for (int lane = 0; lane < 3; ++lane) {
                const int calo = row.second[static_cast<size_t>(lane)];
                // No pickup is made for a 0, which is what leaves the lane free. An item worth 0
                // would stand in the way of that meaning.
                if (calo == 0) continue;
                PickupData p;
                // The sign picks both the kind and the food type, so that the two agree: positive
                // calo is fast food, negative is health food.
                p.kind = calo > 0 ? PickupKind::FoodSizeM : PickupKind::VeggiesSizeM;
                p.food = {calo > 0 ? FoodType::FastFood : FoodType::HealthFood, 5, calo};
                // Lanes 0, 1 and 2 become x -2.5, 0 and 2.5, in the order of the numbers in a row.
                p.place = {-2.5f + 2.5f * static_cast<float>(lane), 0, row.first};
                level.pickups.push_back(p);
            }
        }
        const std::vector<std::string> problems = CheckWeightPuzzle(level);
        if (!c.problem) {
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        // One message exactly, even when the level has two slots. ASSERT also guards the reads of
        // problems[0] below.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_EQ(problems[0].rfind("puzzle.json: ", 0), 0u);
    }
}

class TrackBuildTest : public rw::test::WorldTest {};

TEST_F(TrackBuildTest, TheTrackStandsAsTheFileSays) {
    std::string error;
    auto level = ParseLevel(Good().dump(), "good.json", error);
    ASSERT_TRUE(level) << error;
    TrackBuild track = BuildTrack(*level);
    engine.RunFrames(1);
    ASSERT_TRUE(track.root);
    ASSERT_TRUE(track.road);
    EXPECT_EQ(track.road->transform().childCount(), 35u);
    // Laid from the origin at the spacing; the slope's pieces lower and tilted.
    EXPECT_FLOAT_EQ(track.road->transform().GetChild(0)->localPosition().z, -12);
    // Piece 0 covers z -15 to -9 and so has its middle at -12; piece 20 lies 20 times 6 further,
    // at 108. Piece 22 is at 120, the middle of the slope, hence the height of -3.
    EXPECT_FLOAT_EQ(track.road->transform().GetChild(20)->localPosition().z, 108);
    EXPECT_NEAR(track.road->transform().GetChild(22)->localPosition().y, -3, 1e-4);
    EXPECT_FLOAT_EQ(track.road->transform().GetChild(34)->localPosition().y, -6);
    const auto* box = track.road->transform().GetChild(0)->sceneObject().GetComponent<rw::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // A width of 8 matches the range of -4 to 4 that the reader allows for x, so whatever a file
    // places has road under it.
    EXPECT_NEAR(box->bounds().size().x, 8, 1e-4);

    ASSERT_EQ(track.pickups.size(), 4u);
    // The built pickups keep the order of the file, and the checks here depend on it: index 0 is
    // the burger, index 1 the lipstick.
    auto* burger = track.pickups[0]->GetComponent<FoodItem>();
    ASSERT_NE(burger, nullptr);
    EXPECT_EQ(burger->foodInfo.calo, 10);
    EXPECT_EQ(burger->itemType, ItemType::FoodSizeM);
    EXPECT_EQ(track.pickups[0]->transform().position(), (rw::vec3{-2.5f, 0, 20}));
    EXPECT_EQ(track.pickups[1]->GetComponent<BeautyItem>()->beauty.beauty, 1);

    ASSERT_EQ(track.slopes.size(), 1u);
    EXPECT_EQ(track.slopes[0]->dir, RoadDir::Down);
    ASSERT_EQ(track.paths[0].size(), 2u);
    EXPECT_EQ(track.paths[0][1]->transform().position(), (rw::vec3{0, -6, 135}));

    ASSERT_EQ(track.obstacleSlots.size(), 1u);
    ASSERT_EQ(track.revivePoints.size(), 1u);
    // The file does not say which revive point belongs to a slot; the builder links them. The slot
    // ends at 80 and gets the point at 86.
    EXPECT_EQ(track.obstacleSlots[0]->revivePoint, track.revivePoints[0]);
    EXPECT_FLOAT_EQ(track.stopLine->transform().position().z, 150);
    // The file gives only a z for the stop line. Its height comes from the road, which has dropped
    // to -6 by z 150.
    EXPECT_FLOAT_EQ(track.stopLine->transform().position().y, -6);
    EXPECT_EQ(track.startPoint->transform().position(), (rw::vec3{0, 0, 0}));
    EXPECT_TRUE(track.deadZone);
}

TEST_F(TrackBuildTest, EveryShippedLevelBuilds) {
    for (int n = 1; n <= GameConfig::MAX_LEVEL; ++n) {
        std::string error;
        auto level = LoadLevelFile(LevelFilePath(kLevels, n), error);
        ASSERT_TRUE(level) << error;
        TrackBuild track = BuildTrack(*level);
        EXPECT_EQ(track.pickups.size(), level->pickups.size());
        engine.RunFrames(1);
        // The track is destroyed and a frame is run before the next level is built, so that the
        // levels do not pile up in one world.
        engine.Destroy(*track.root);
        engine.RunFrames(1);
    }
}

}  // namespace
