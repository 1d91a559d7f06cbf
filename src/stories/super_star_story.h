#pragma once
// SuperStarStory: on the stage, the camera takes her pose and turns round her while she shines;
// the boy takes the crown from its cushion and it ends on her head, while the other girl sulks.
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "stories/i_story.h"

class PlayerController;
class CameraFollow;

class SuperStarStory : public IStory {
public:
    // Where the crown sits on her head bone.
    static constexpr rw::vec3 kCrownOnHead{0, 0.00655f, -0.002f};

    // Scene data.
    rw::Ref<rw::Animator> anotherGirl;
    std::string anotherGirlAnimName;
    rw::Ref<rw::Animator> boy;
    std::string boyAnimName;
    rw::Ref<rw::SceneObject> playerRotation;  // her pose, and the camera's
    rw::Ref<rw::SceneObject> boyhand;
    rw::Ref<rw::SceneObject> crown;

    // Taken from the level context when the story starts.
    rw::Ref<PlayerController> player;
    rw::Ref<CameraFollow> camera;

    void Start() override;
    void DoStory() override;
    void SetupStory() override {}
    std::string StoryName() const override { return "SuperStarStory"; }

private:
    rw::Routine ProgressStory();
};
