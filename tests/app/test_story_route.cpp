// The bot's route to a story: the first list that can give it, ugly before beauty, and the beauty
// and body type that lead there; a beauty story counts only where a sector of the wheel gives it.
#include <gtest/gtest.h>

#include "app/story_route.h"

namespace {

EndAreaData Area() {
    EndAreaData a;
    for (const auto& [name, kind] : std::vector<std::pair<const char*, const char*>>{{"betray", "LoverBetrayStory"},
                                                                                     {"poor", "PoorLoverStory"},
                                                                                     {"kneel", "FatBeautyStory"},
                                                                                     {"pool", "SwimmingPoolStory"},
                                                                                     {"chair", "LoveChairStory"},
                                                                                     {"star", "SuperStarStory"}}) {
        a.stories.push_back({.name = name, .kind = kind});
    }
    a.uglyLowerFat = {"kneel"};
    a.uglyLowerThin = {"kneel", "poor"};
    a.uglyUpperFat = {"kneel"};
    a.uglyUpperThin = {"betray"};
    a.beautyFat = {{"kneel", {}}, {"pool", {}}};
    a.beautyThin = {{"star", {}}, {"chair", {}}, {"pool", {}}};
    // Value 2 of the thin list has no sector; value 1 has one of rate 0.
    a.wheel.sectors = {{-40, -10, 0, 1}, {-10, 20, 1, 0}, {20, 45, 1, 0}};
    return a;
}

TEST(StoryRoute, TheFirstListThatCanGiveTheStory) {
    struct Case {
        const char* kind;
        bool found;
        int beauty;
        bool fat;
        const char* list;
    };
    const Case cases[] = {
        {"FatBeautyStory", true, 15, true, "uglyLowerFat"},  // also in later lists
        {"PoorLoverStory", true, 15, false, "uglyLowerThin"},
        {"LoverBetrayStory", true, 25, false, "uglyUpperThin"},
        {"SuperStarStory", true, 35, false, "beautyThin"},
        {"SwimmingPoolStory", false, 0, false, ""},  // value 1 of the fat list and 2 of the thin: no sector gives them
        {"LoveChairStory", false, 0, false, ""},     // its only sectors have rate 0
        {"ThinBeautyStory", false, 0, false, ""},    // on no stage at all
    };
    const EndAreaData area = Area();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::optional<StoryRoute> route = RouteToStory(area, c.kind);
        ASSERT_EQ(route.has_value(), c.found);
        if (!route) continue;
        EXPECT_EQ(route->beauty, c.beauty);
        EXPECT_EQ(route->fat, c.fat);
        EXPECT_EQ(route->list, c.list);
    }
}

}  // namespace
