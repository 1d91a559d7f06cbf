#pragma once
// LoveConfessingStory: the suitor's confession on a stage of its own, at a quicker pace.
#include "stories/suitor_story.h"

class LoveConfessingStory : public SuitorStory {
public:
    LoveConfessingStory()
        : SuitorStory(Timing{.showOnSetup = true, .pauses = false, .walk = 1, .cameraTurn = 0.5f, .winDelay = 2}) {}
    std::string StoryName() const override { return "LoveConfessingStory"; }
};
