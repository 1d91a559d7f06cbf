// The settings of mattress, second-floor, bed and hentai-man slots in a level file: read strictly,
// laid out in the room when absent.
#include <gtest/gtest.h>

#include <string>

#include "scenes/level_file.h"

namespace {

// Wraps obstacle slots in a minimal level text and runs it through ParseLevel to pin how the
// settings of four obstacle kinds are read. WithSlot pastes its argument between the brackets of
// obstacleSlots, so a caller can pass one slot or several separated by commas. One test feeds
// settings that break a rule and looks for the field's path in the error text. The other leaves
// the settings out and checks that the parser filled them in within each slot's room.
std::string WithSlot(const std::string& slot) {
    return R"({"level": 9, "player": {"start": [0, 0, 0]}, "road": {"sections": [{"length": 312}]},
               "pickups": [], "obstacleSlots": [)" +
           slot + R"(], "stopLine": {"z": 280}, "successLine": {"z": 290}})";
}

TEST(ObstacleSlotSettings, BadSettingsAreRefusedNamingTheField) {
    struct Case {
        const char* slot;
        const char* field;
    };
    // A slot's room runs from z to z + length, so the second bed's endZ of 90 lies past 40 + 30 =
    // 70, and the last z of 80 lies past 40 + 24 = 64. The others are settings of another kind, an
    // unknown key, a mattress at 55 after one at 60, an x of 9 and a missing jumpLength.
    const Case cases[] = {
        {R"({"kind": "HeavyWall", "z": 40, "length": 24, "bed": {"z": 44, "endZ": 60}})", "obstacleSlots[0].bed"},
        {R"({"kind": "BedTapTap", "z": 40, "length": 30, "bed": {"z": 44, "endZ": 90}})", "obstacleSlots[0].bed.endZ"},
        {R"({"kind": "BedTapTap", "z": 40, "length": 30, "bed": {"z": 44, "endZ": 60, "taps": 3}})",
         "obstacleSlots[0].bed.taps"},
        {R"({"kind": "MattressSeries", "z": 40, "length": 60,
             "mattressSeries": {"startZ": 44, "mattresses": [{"x": 0, "z": 60}, {"x": 0, "z": 55}], "landZ": 96}})",
         "obstacleSlots[0].mattressSeries.mattresses[1].z"},
        {R"({"kind": "MattressSeries", "z": 40, "length": 60,
             "mattressSeries": {"startZ": 44, "mattresses": [{"x": 9, "z": 60}], "landZ": 96}})",
         "obstacleSlots[0].mattressSeries.mattresses[0].x"},
        {R"({"kind": "SecondFloor", "z": 40, "length": 54,
             "secondFloor": {"mattressZ": 43, "floorStartZ": 70, "floorEndZ": 78}})",
         "obstacleSlots[0].secondFloor.jumpLength"},
        {R"({"kind": "HentaiMan", "z": 40, "length": 24, "hentaiMan": {"z": 80}})", "obstacleSlots[0].hentaiMan.z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        std::string error;
        EXPECT_FALSE(ParseLevel(WithSlot(c.slot), "slots.json", error));
        // The closing quote makes the path match whole: an error about bed.endZ does not pass for
        // one about bed.
        EXPECT_NE(error.find(std::string("field \"") + c.field + "\""), std::string::npos) << error;
    }
}

TEST(ObstacleSlotSettings, ASlotWithoutSettingsGetsThemLaidOutInItsRoom) {
    std::string error;
    // The rooms end at 100, 174, 220 and 254, which are the limits checked below.
    auto level = ParseLevel(WithSlot(R"({"kind": "MattressSeries", "z": 40, "length": 60},
                                        {"kind": "SecondFloor", "z": 120, "length": 54},
                                        {"kind": "BedTapTap", "z": 190, "length": 30},
                                        {"kind": "HentaiMan", "z": 230, "length": 24})"),
                            "slots.json", error);
    ASSERT_TRUE(level) << error;
    const auto& slots = level->obstacleSlots;
    ASSERT_TRUE(slots[0].mattressSeries);
    EXPECT_GE(slots[0].mattressSeries->mattresses.size(), 2u);
    // A mattress is a point whose y holds its distance along the road, so this compares the
    // landing with the last mattress.
    EXPECT_GT(slots[0].mattressSeries->landZ, slots[0].mattressSeries->mattresses.back().y);
    EXPECT_LE(slots[0].mattressSeries->landZ, 100);
    ASSERT_TRUE(slots[1].secondFloor);
    EXPECT_EQ(slots[1].secondFloor->minWeightToPass, 75);
    EXPECT_LE(slots[1].secondFloor->floorEndZ + slots[1].secondFloor->jumpLength, 174);
    ASSERT_TRUE(slots[2].bed);
    EXPECT_EQ(slots[2].bed->plusAmount, 70);
    EXPECT_LT(slots[2].bed->endZ, 220);
    ASSERT_TRUE(slots[3].hentaiMan);
    EXPECT_LE(slots[3].hentaiMan->z, 254);
    EXPECT_FALSE(slots[0].bed || slots[1].hentaiMan || slots[2].mattressSeries || slots[3].secondFloor);
}

}  // namespace
