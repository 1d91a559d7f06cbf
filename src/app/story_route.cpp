/*
 * Finds a way to a story kind by searching a level's end-area lists, and answers with the beauty
 * and body type that go with the first list able to give it. The lists hold stage names, so each
 * entry tried is looked up among the area's stages to learn its kind. The beauty lists count only
 * stories that a wheel sector can land on.
 */
#include "app/story_route.h"

#include <vector>

namespace {

// The first stage of that name decides; an unknown name matches no kind.
bool IsKind(const EndAreaData& area, const std::string& stage, const std::string& kind) {
    for (const StoryStageData& s : area.stories) {
        if (s.name == stage) return s.kind == kind;
    }
    return false;
}

bool Holds(const EndAreaData& area, const std::vector<std::string>& list, const std::string& kind) {
    for (const std::string& n : list) {
        if (IsKind(area, n, kind)) return true;
    }
    return false;
}

// The stories of a beauty list that some sector of the wheel can give.
bool WheelCanGive(const EndAreaData& area, const std::vector<BeautyStoryData>& list, const std::string& kind) {
    for (const WheelSectorData& s : area.wheel.sectors) {
        // A sector's value is an index into the list: with three stories, 0 to 2 count and 3 is
        // skipped, as is a sector with no rate.
        if (s.rate <= 0 || s.value < 0 || s.value >= static_cast<int>(list.size())) continue;
        if (IsKind(area, list[static_cast<size_t>(s.value)].story, kind)) return true;
    }
    return false;
}

}  // namespace

std::optional<StoryRoute> RouteToStory(const EndAreaData& area, const std::string& storyKind) {
    // Beauty 15 scores 5 (a lower rank mark), 25 scores 8 (an upper one), 35 scores 10 (the wheel).
    struct Ugly {
        const char* name;
        const std::vector<std::string>& list;
        int beauty;
        bool fat;
    };
    // The order is the preference: a story in both uglyLowerThin and uglyUpperFat gives beauty 15
    // and thin.
    const Ugly ugly[] = {{"uglyLowerFat", area.uglyLowerFat, 15, true},
                         {"uglyLowerThin", area.uglyLowerThin, 15, false},
                         {"uglyUpperFat", area.uglyUpperFat, 25, true},
                         {"uglyUpperThin", area.uglyUpperThin, 25, false}};
    for (const Ugly& u : ugly) {
        if (Holds(area, u.list, storyKind)) return StoryRoute{u.beauty, u.fat, u.name};
    }
    if (WheelCanGive(area, area.beautyFat, storyKind)) return StoryRoute{35, true, "beautyFat"};
    if (WheelCanGive(area, area.beautyThin, storyKind)) return StoryRoute{35, false, "beautyThin"};
    return std::nullopt;
}
