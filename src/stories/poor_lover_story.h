#pragma once
// PoorLoverStory: a poor lover waits for her; she runs to him, turns him down, and he walks away.
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "stories/i_story.h"

class PlayerController;

class PoorLoverStory : public IStory {
public:
    // Scene data.
    rw::Ref<rw::SceneObject> storyObject;  // the stage
    rw::Ref<rw::SceneObject> girlPosition;
    rw::Ref<rw::Animator> loverAnimation;
    rw::Ref<rw::SceneObject> boyFinalPos;

    // Taken when the story starts.
    rw::Ref<PlayerController> playerController;

    void DoStory() override;
    void SetupStory() override;
    std::string StoryName() const override { return "PoorLoverStory"; }

private:
    rw::Routine ProgressStory();
    void TurnHimDown();
};
