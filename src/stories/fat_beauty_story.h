#pragma once
// FatBeautyStory: the camera turns to her stand point first; then she walks there and the
// admirers kneel around her.
#include "stories/admirer_story.h"

class FatBeautyStory : public AdmirerStory {
public:
    FatBeautyStory() : AdmirerStory(Timing{}) {}
    std::string StoryName() const override { return "FatBeautyStory"; }
};
