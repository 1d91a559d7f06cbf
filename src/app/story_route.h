#pragma once
// The way to a story: the beauty and the body type the bot ends the track with so that the level's
// lists can give that story. Both roads pick by chance (the ugly road by a draw over its list, the
// beauty road by the wheel), so a route only makes the story possible; --seed makes a run repeatable.
#include <optional>
#include <string>

#include "scenes/end_area_data.h"

struct StoryRoute {
    int beauty = 0;    // ends the track with it: its score picks the road and the list
    bool fat = false;  // her body type at the end line
    std::string list;  // the list that can give it ("uglyLowerFat", "beautyThin", ...)
};

// The first list, ugly before beauty, holding a stage of that story kind; none when no list does.
std::optional<StoryRoute> RouteToStory(const EndAreaData& area, const std::string& storyKind);
