#pragma once
// FatDancingStory: she dances with the extras of a stage who dance from the start of the level;
// the ones marked turn to her, the camera swings round, and the win follows at once.
#include <string>
#include <vector>

#include "platform/engine/animation.h"
#include "platform/engine/ref.h"
#include "stories/i_story.h"

struct AnimToPlay {
    rw::Ref<rw::Animator> animator;  // one extra
    std::string animationName;       // the state it plays from the start of the level
    bool rotateToPlayer = false;     // turns to face her when the story starts
};

class FatDancingStory : public IStory {
public:
    // Scene data.
    std::vector<AnimToPlay> animsToPlay;

    void Start() override;
    void DoStory() override;
    void SetupStory() override {}
    std::string StoryName() const override { return "FatDancingStory"; }
};
