#pragma once
// FatOnStageStory: the admirers on a stage of their own; she starts walking while the camera is
// still turning, and the win comes sooner.
#include "stories/admirer_story.h"

class FatOnStageStory : public AdmirerStory {
public:
    FatOnStageStory()
        : AdmirerStory(Timing{.showOnSetup = true, .waitForCamera = false, .idleBeforeWalk = false, .winDelay = 2}) {}
    std::string StoryName() const override { return "FatOnStageStory"; }
};
