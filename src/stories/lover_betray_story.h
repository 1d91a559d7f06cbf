#pragma once
// LoverBetrayStory: she runs to her lover and finds him with another girl; the camera goes to the
// pair as they walk away together, then back to her as she suffers.
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "stories/i_story.h"

class PlayerController;

class LoverBetrayStory : public IStory {
public:
    // Scene data.
    rw::Ref<rw::SceneObject> storyObject;  // the stage, shown by set-up and by the story
    rw::Ref<rw::SceneObject> playerDestination;
    rw::Ref<rw::Animator> lover;
    rw::Ref<rw::Animator> theOtherGirl;
    rw::Ref<rw::SceneObject> loverAndOtherTransform;  // carries the pair
    rw::Ref<rw::SceneObject> finalPos_loverAndOther;

    // Taken when the story starts.
    rw::Ref<PlayerController> playerController;

    void DoStory() override;
    void SetupStory() override;
    std::string StoryName() const override { return "LoverBetrayStory"; }

private:
    rw::Routine ProgressStory();
};
