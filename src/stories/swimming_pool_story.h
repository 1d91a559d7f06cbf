#pragma once
// SwimmingPoolStory: she looks at the boy on his float, plunges in with a splash, the float goes
// under and bobs back up.
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "stories/i_story.h"

class PlayerController;
class CameraFollow;

class SwimmingPoolStory : public IStory {
public:
    static constexpr float kDip = 10;  // how far the float goes under

    // Scene data.
    rw::Ref<rw::Animator> boyAnimator;
    rw::Ref<rw::SceneObject> swimmingFloat;
    rw::Ref<rw::SceneObject> splash;  // shown as the float goes under (optional)

    // Taken from the level context before the first frame.
    rw::Ref<PlayerController> player;
    rw::Ref<CameraFollow> canmera;

    void Start() override;
    void DoStory() override;
    void SetupStory() override {}
    std::string StoryName() const override { return "SwimmingPoolStory"; }

private:
    void Plunge();
};
