#pragma once
// LoveChairStory: she sits with the boy on the love chair facing a little stage; a shadow moves on
// its curtain until the curtain opens, she picks up the bat beside her and throws it at the stage.
// It has no set-up, so it belongs in a beauty list only.
#include <string>

#include "platform/engine/animation.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "stories/i_story.h"

class LoveChairStory : public IStory {
public:
    // The throw: a continuous force for one physics step, world axes.
    static constexpr rw::vec3 kThrowForce{-10, 0, -1000};

    // Scene data.
    rw::Ref<rw::SkinnedMeshRenderer> curtain;  // blend shape 0 opens it (0 closed, 100 open)
    rw::Ref<rw::MeshRenderer> shadowOnCurtain;
    rw::Ref<rw::SceneObject> baseballBat;      // the bat lying on the stage
    rw::Ref<rw::Animator> boy;
    rw::Ref<rw::SceneObject> playerLookAt;

    // Not authored: her special bone 0, a bat in her hand (set in the first step).
    rw::Ref<rw::SceneObject> baseballBatInPlayerHand;

    void DoStory() override;
    // Not supported: raises an error, so the story must not stand in an ugly list.
    void SetupStory() override;
    std::string StoryName() const override { return "LoveChairStory"; }

    void OpenCurtain(float duration, float delay);
    void ThrowBaseballBat();

private:
    rw::Routine ProgressStory();
    float curtainProgress_ = 0;
};
