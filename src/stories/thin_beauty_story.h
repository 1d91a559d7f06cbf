#pragma once
// ThinBeautyStory: a suitor comes to her and is kicked away, with pauses to look.
#include "stories/suitor_story.h"

class ThinBeautyStory : public SuitorStory {
public:
    ThinBeautyStory() : SuitorStory(Timing{}) {}
    std::string StoryName() const override { return "ThinBeautyStory"; }
};
