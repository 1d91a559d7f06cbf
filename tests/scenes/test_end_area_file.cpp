// The end area of a level file: what the reader takes, what it refuses because the end could
// not play (an empty list, a wheel that never stops, a value no list holds, too few rank marks),
// and the shipped levels' end areas.
#include <gtest/gtest.h>

#include <functional>

#include "core/game_config.h"
#include "platform/engine/json_text.h"
#include "scenes/level_file.h"

namespace {

// RUNWAY_DATA_DIR is a macro that the build has to define. Only the last test here reads files
// under this path; the others parse text held in memory, so they do not depend on the shipped
// levels.
const std::filesystem::path kLevels = std::filesystem::path(RUNWAY_DATA_DIR) / "levels";

// A small level with a small sound end area; cases break one part of it.
rw::Json Good() {
    // The parts lean on each other, and the cases below index into them: stories are fans 0, alone
    // 1, kick 2. Both beauty lists hold two entries so that the wheel's values 0 and 1 index both;
    // beautyThin repeats kick to get there. Sector 0 is only 3 degrees wide, yet the level is
    // sound, because sector 1, from -48 to -20, is the last one with value 0 and is 28 degrees
    // wide.
    return rw::Json::parse(R"({
      "level": 2,
      "player": {"start": [0, 0, 0]},
      "road": {"sections": [{"length": 210}]},
      "pickups": [{"kind": "Lipstick", "beauty": 1, "x": 0, "z": 20}],
      "followers": {"followFromStart": true, "men": [{"x": -3, "z": 10}]},
      "stopLine": {"z": 150},
      "successLine": {"z": 160},
      "endArea": {
        "towerParent": [0, 0, 144],
        "rankMarks": [[0, 10, 164], [0, 30, 169], [0, 46, 174]],
        "loseEndScreen": [-4, -46, 170], "winEndScreen": [0, 56, 174], "finalPosition": [0, 0, 200],
        "curtain": [0, 0, 210], "fatWay": [[3, 0, 204], [8, 0, 212]], "thinWay": [[-3, 0, 204], [-8, 0, 212]],
        "fatSign": [9, 7, 210], "thinSign": [-9, 7, 210],
        "stories": [
          {"name": "fans", "kind": "FatBeautyStory", "playerStandPoint": [20, 0.4, 230],
           "men": [{"start": [20, 0.4, 237], "standPoint": [22, 0.4, 228]}]},
          {"name": "alone", "kind": "FatOnStageStory", "playerStandPoint": [14, 0.4, 240], "men": []},
          {"name": "kick", "kind": "ThinBeautyStory", "playerStandPoint": [-20, 0.4, 230],
           "suitor": {"start": [-20, 0.4, 237], "standPoint": [-20, 0.4, 232.2]}}
        ],
        "uglyLowerFat": ["alone"], "uglyLowerThin": ["kick"], "uglyUpperFat": ["fans", "alone"], "uglyUpperThin": ["kick"],
        "beautyFat": [{"story": "fans", "path": [[8, 0, 212], [20, 0.4, 226]]},
                      {"story": "alone", "path": [[8, 0, 212], [14, 0.4, 236]]}],
        "beautyThin": [{"story": "kick", "path": [[-8, 0, 212], [-20, 0.4, 226]]},
                       {"story": "kick", "path": [[-8, 0, 212], [-20, 0.4, 226]]}],
        "wheel": {"limitedAngle": 50, "sectors": [{"from": 30, "to": 33, "value": 0, "rate": 0},
                                                  {"from": -48, "to": -20, "value": 0, "rate": 1},
                                                  {"from": 0, "to": 30, "value": 1, "rate": 2}]}
      }
    })");
}

// Fields that the text leaves out, such as towerMan, the wheel's rotatingSpeed and signInterval,
// must come back with the values checked here, so changing one of those defaults fails this test.
TEST(EndAreaFile, ASoundEndAreaReadsWithItsValuesAndDefaults) {
    std::string error;
    auto level = ParseLevel(Good().dump(), "good.json", error);
    // ASSERT leaves the test when nothing was read; an EXPECT would go on and dereference an empty
    // result. The reader's own message is printed with the failure.
    ASSERT_TRUE(level) << error;
    EXPECT_TRUE(level->followers.followFromStart);
    const EndAreaData& a = level->endArea;
    ASSERT_TRUE(a.present);
    EXPECT_EQ(a.rankMarks.size(), 3u);
    EXPECT_EQ(a.rankMarks[2], rw::vec3(0, 46, 174));
    EXPECT_EQ(a.towerMan, rw::vec3(0));  // the default place under the parent
    ASSERT_EQ(a.stories.size(), 3u);
    EXPECT_EQ(a.stories[0].men.size(), 1u);
    EXPECT_TRUE(a.stories[1].men.empty());  // an admirer story may stage no men
    ASSERT_EQ(a.stories[2].men.size(), 1u);  // the suitor
    EXPECT_EQ(a.stories[2].men[0].standPoint, rw::vec3(-20, 0.4f, 232.2f));
    EXPECT_EQ(a.uglyUpperFat, (std::vector<std::string>{"fans", "alone"}));
    ASSERT_EQ(a.beautyFat.size(), 2u);
    EXPECT_EQ(a.beautyFat[1].story, "alone");
    EXPECT_FLOAT_EQ(a.wheel.rotatingSpeed, 1.5f);
    ASSERT_EQ(a.wheel.sectors.size(), 3u);
    EXPECT_EQ(a.wheel.sectors[2].rate, 2);
    EXPECT_FLOAT_EQ(a.signInterval, 0.5f);

    // A level may lack the whole endArea and the followFromStart flag: it still parses, with
    // present and the flag both false. The reference a was bound to the first level, so it no
    // longer stands for that one once level is assigned again.
    rw::Json j = Good();
    j.erase("endArea");
    j["followers"].erase("followFromStart");
    level = ParseLevel(j.dump(), "good.json", error);
    ASSERT_TRUE(level) << error;
    EXPECT_FALSE(level->endArea.present);
    EXPECT_FALSE(level->followers.followFromStart);
}

TEST(EndAreaFile, AnEndThatCouldNotPlayIsRefusedNamingTheField) {
    struct Case {
        const char* what;
        std::function<void(rw::Json&)> breakIt;
        const char* field;
        const char* expected;
    };
    // The return type has to be spelled out. Without it the lambda would return a copy of endArea,
    // each break would change only that copy, and the level would still parse.
    const auto e = [](rw::Json& j) -> rw::Json& { return j["endArea"]; };
    // Where a break upsets two things, the expected field shows which check comes first. Renaming
    // alone to fans also leaves the lists with a name that no story has, yet the message must be
    // about stories[1].name. Limits are tried at their edge: -48 to -38 is exactly 10 degrees and
    // is refused, and value 2 is one past the last index of lists with two entries.
    const Case cases[] = {
        {"two rank marks", [&](rw::Json& j) { e(j)["rankMarks"].erase(2); }, "endArea.rankMarks", "3..64 points"},
        {"empty ugly list", [&](rw::Json& j) { e(j)["uglyLowerThin"] = rw::Json::array(); }, "endArea.uglyLowerThin",
         "1..32 story names"},
        {"unknown story in a list", [&](rw::Json& j) { e(j)["uglyUpperFat"][1] = "nobody"; }, "endArea.uglyUpperFat[1]",
         "the name of a story"},
        {"unknown beauty story", [&](rw::Json& j) { e(j)["beautyThin"][0]["story"] = "nobody"; },
         "endArea.beautyThin[0].story", "the name of a story"},
        {"empty beauty list", [&](rw::Json& j) { e(j)["beautyFat"] = rw::Json::array(); }, "endArea.beautyFat",
         "1..32 beauty stories"},
        {"unknown kind", [&](rw::Json& j) { e(j)["stories"][0]["kind"] = "DanceStory"; }, "endArea.stories[0].kind",
         "\"FatBeautyStory\""},
        {"taken name", [&](rw::Json& j) { e(j)["stories"][1]["name"] = "fans"; }, "endArea.stories[1].name",
         "\"fans\" is taken"},
        {"suitor on an admirer story", [&](rw::Json& j) { e(j)["stories"][0]["suitor"] = e(j)["stories"][2]["suitor"]; },
         "endArea.stories[0].suitor", "one of the fields"},
        {"no suitor", [&](rw::Json& j) { e(j)["stories"][2].erase("suitor"); }, "endArea.stories[2].suitor", "required"},
        {"rates add up to 0", [&](rw::Json& j) {
             // A single rate of 0 is allowed, as sector 0 of the sound level shows. What counts is
             // the sum, 0 + 1 + 2 = 3 before the break, so all the rates have to go to 0 here.
             for (auto& s : e(j)["wheel"]["sectors"]) s["rate"] = 0;
         }, "endArea.wheel.sectors", "add up to at least 1"},
        {"a winnable sector of 10 degrees", [&](rw::Json& j) { e(j)["wheel"]["sectors"][1]["to"] = -38; },
         "endArea.wheel.sectors[1].to", "more than 10 degrees"},
        {"the needle stops in the last sector of the value, too narrow", [&](rw::Json& j) {
             // The added sector is 5 degrees wide and becomes index 3, the last with value 0, so
             // it replaces sector 1 as the one whose width matters. Its rate of 0 does not excuse
             // it.
             e(j)["wheel"]["sectors"].push_back({{"from", 35}, {"to", 40}, {"value", 0}, {"rate", 0}});
         }, "endArea.wheel.sectors[3].to", "more than 10 degrees"},
        {"a sector beyond the swing", [&](rw::Json& j) { e(j)["wheel"]["sectors"][2]["to"] = 52; },
         "endArea.wheel.sectors[2]", "within the swing -50..50"},
        {"a value no beauty list holds", [&](rw::Json& j) { e(j)["wheel"]["sectors"][2]["value"] = 2; },
         "endArea.wheel.sectors[2].value", "an index of both beauty lists"},
        {"no sectors", [&](rw::Json& j) { e(j)["wheel"]["sectors"] = rw::Json::array(); }, "endArea.wheel.sectors",
         "1..32 sectors"},
        {"no curtain", [&](rw::Json& j) { e(j).erase("curtain"); }, "endArea.curtain", "required"},
        {"a way of one point", [&](rw::Json& j) { e(j)["thinWay"].erase(1); }, "endArea.thinWay", "2..64 points"},
        {"a point of two numbers", [&](rw::Json& j) { e(j)["finalPosition"] = rw::Json::array({0, 0}); },
         "endArea.finalPosition", "[x, y, z]"},
        {"unknown field", [&](rw::Json& j) { e(j)["fireworks"] = true; }, "endArea.fireworks", "one of the fields"},
        {"followFromStart", [](rw::Json& j) { j["followers"]["followFromStart"] = 1; }, "followers.followFromStart",
         "true or false"},
    };
    // Each case breaks a fresh copy of the sound level, so the cases cannot affect each other and
    // may stand in whatever order.
    for (const Case& c : cases) {
        rw::Json j = Good();
        c.breakIt(j);
        std::string error;
        EXPECT_FALSE(ParseLevel(j.dump(), "data/levels/MapLevel2.json", error)) << c.what;
        // A result of 0 from rfind with position 0 means that the message starts with this text.
        // The closing quote after the field is part of it, so a message about endArea.stories[0]
        // cannot pass for one about endArea.stories[0].kind.
        EXPECT_EQ(error.rfind("data/levels/MapLevel2.json: field \"" + std::string(c.field) + "\": expected", 0), 0u)
            << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(EndAreaFile, TheReaderTakesTheTenStoriesAndOnlyTheLoveChairCannotBeSetUp) {
    // The ugly lists hold only stories that can be set up before she lands: every story but
    // LoveChairStory, which may stand only in a beauty list.
    EXPECT_EQ(std::size(kStoryKinds), 10u);
    // The entries are taken by reference because the last check compares addresses: FindStoryKind
    // must return the table's own entry, and a copy made by the loop would have another address.
    for (const auto& kind : kStoryKinds) {
        EXPECT_EQ(kind.supportsSetup, std::string(kind.name) != "LoveChairStory") << kind.name;
        EXPECT_EQ(FindStoryKind(kind.name), &kind);
    }
    // An unknown name gives null, so a caller has to check the result unless the reader has
    // already accepted the name.
    EXPECT_EQ(FindStoryKind("DanceStory"), nullptr);
}

TEST(EndAreaFile, AStagedStoryIsAPlaceAndAHeading) {
    rw::Json j = Good();
    // The two stories added here get the indexes 3 (chair) and 4 (poor), which the cases below
    // use. The first goes into a beauty list and the second into an ugly one, so both kinds of
    // list are shown to take a staged story.
    j["endArea"]["stories"].push_back({{"name", "chair"}, {"kind", "LoveChairStory"}, {"stage", {-30, 0.4, 240}},
                                       {"yaw", 180}});
    j["endArea"]["stories"].push_back({{"name", "poor"}, {"kind", "PoorLoverStory"}, {"stage", {20, 0.4, 180}}});
    j["endArea"]["beautyThin"][1]["story"] = "chair";
    j["endArea"]["uglyLowerThin"].push_back("poor");
    std::string error;
    auto level = ParseLevel(j.dump(), "staged.json", error);
    ASSERT_TRUE(level) << error;
    const StoryStageData* chair = level->endArea.Story("chair");
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(chair->stage, rw::vec3(-30, 0.4f, 240));
    EXPECT_EQ(chair->yaw, 180);
    EXPECT_EQ(level->endArea.Story("poor")->yaw, 0);  // facing along the road unless told

    struct Case {
        const char* what;
        std::function<void(rw::Json&)> breakIt;
        const char* field;
        const char* expected;
    };
    // uglyUpperThin already holds kick, so the chair pushed onto it is reported at index 1. The
    // men field is refused on a staged story even as an empty array: the field itself does not
    // belong there, whatever it holds.
    const Case cases[] = {
        {"the love chair in an ugly list", [](rw::Json& j) { j["endArea"]["uglyUpperThin"].push_back("chair"); },
         "endArea.uglyUpperThin[1]", "a story that can be set up before she lands (LoveChairStory cannot)"},
        {"men on a staged story", [](rw::Json& j) { j["endArea"]["stories"][4]["men"] = rw::Json::array(); },
         "endArea.stories[4].men", "one of the fields"},
        {"a heading past a turn", [](rw::Json& j) { j["endArea"]["stories"][3]["yaw"] = 400; },
         "endArea.stories[3].yaw", "a number within"},
        {"no stage", [](rw::Json& j) { j["endArea"]["stories"][3].erase("stage"); }, "endArea.stories[3].stage",
         "required"},
    };
    for (const Case& c : cases) {
        // The copy is made from j and not from Good(), because only j holds the stories at indexes
        // 3 and 4 that these cases break.
        rw::Json broken = j;
        c.breakIt(broken);
        EXPECT_FALSE(ParseLevel(broken.dump(), "staged.json", error)) << c.what;
        EXPECT_EQ(error.rfind("staged.json: field \"" + std::string(c.field) + "\": expected", 0), 0u)
            << c.what << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

TEST(EndAreaFile, TheRulesWantAnEndAreaWithTenRankMarks) {
    rw::Json j = Good();
    std::string error;
    // Three rank marks satisfy the reader, which takes 3 to 64, but not CheckLevelRules, which
    // wants 10. A level can therefore parse well and still fail the content rules.
    auto level = ParseLevel(j.dump(), "short.json", error);
    ASSERT_TRUE(level) << error;
    // Looks for the piece in each message instead of comparing the whole list, so other complaints
    // about this small level do not disturb the test.
    auto has = [](const std::vector<std::string>& problems, const char* piece) {
        return std::any_of(problems.begin(), problems.end(), [&](auto& p) { return p.find(piece) != std::string::npos; });
    };
    EXPECT_TRUE(has(CheckLevelRules(*level), "holds 3 rank marks; expected at least 10"));
    // Clearing the flag on the parsed data is enough to reach the other message, with no second
    // file to parse.
    level->endArea.present = false;
    EXPECT_TRUE(has(CheckLevelRules(*level), "has no endArea"));
}

TEST(EndAreaFile, EveryShippedLevelEndsWithTheWholeEndArea) {
    for (int n = 1; n <= GameConfig::MAX_LEVEL; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        std::string error;
        auto level = LoadLevelFile(LevelFilePath(kLevels, n), error);
        // A level that does not load ends the whole test here, so the levels after it are not
        // looked at in that run.
        ASSERT_TRUE(level) << error;
        const EndAreaData& a = level->endArea;
        ASSERT_TRUE(a.present);
        EXPECT_TRUE(level->followers.followFromStart);
        EXPECT_GE(a.rankMarks.size(), 10u);
        // The heights must rise strictly: two marks at the same y fail. Starting at 1 means there
        // is a mark before each one compared.
        for (size_t k = 1; k < a.rankMarks.size(); ++k) EXPECT_GT(a.rankMarks[k].y, a.rankMarks[k - 1].y) << k;
        // Every story is staged, and every wheel value has a story on both ways.
        for (const auto& kind : kStoryKinds) {
            EXPECT_TRUE(std::any_of(a.stories.begin(), a.stories.end(), [&](auto& s) { return s.kind == kind.name; }))
                << kind.name;
        }
        for (const auto& s : a.wheel.sectors) {
            // The value is an index, so it must be below the size: value 1 needs two stories.
            // After the cast a negative value would become a huge number and fail here too.
            EXPECT_LT(static_cast<size_t>(s.value), a.beautyFat.size());
            EXPECT_LT(static_cast<size_t>(s.value), a.beautyThin.size());
        }
        for (const auto& s : a.stories) {
            EXPECT_GT(s.stage.z, level->stopLineZ);  // past the stop line, where the end plays
            // The pointer is used without a null check because the reader has already refused
            // unknown kinds. The reader accepts an admirer story with no men; shipped levels are
            // held to at least two.
            if (FindStoryKind(s.kind)->admirers) EXPECT_GE(s.men.size(), 2u) << s.name;
        }
    }
}

}  // namespace
