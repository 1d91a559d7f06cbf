#pragma once
// AdmirerStory: the staging of the admirer stories. She walks to her stand point, the men walk to
// theirs and kneel, and she ends shaking her hips. FatBeautyStory and FatOnStageStory differ only
// in the timings and the set-up their constructors choose.
#include <string>
#include <vector>

#include "followers/follower_animation.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "stories/i_story.h"

class PlayerController;

struct EndScreenFollower {
    rw::Ref<FollowerAnimation> follower;   // one man
    rw::Ref<rw::SceneObject> standPoint;   // where he kneels
};

class AdmirerStory : public IStory {
public:
    // Scene data.
    rw::Ref<rw::SceneObject> playerStandPoint;
    std::vector<EndScreenFollower> followers;  // hidden until the end step

    rw::Ref<PlayerController> playerController;  // taken when DoStory starts

    void DoStory() override;
    void SetupStory() override;

protected:
    struct Timing {
        bool showOnSetup = false;       // SetupStory shows the story's own object
        bool waitForCamera = true;      // her walk waits for the camera's look-at
        bool idleBeforeWalk = true;     // Idle and 1 s before her walk (else one frame)
        float winDelay = 4;             // ShowWinPopup's delay
    };
    explicit AdmirerStory(Timing timing) : timing_(timing) {}

private:
    rw::Routine ProgressStory();
    rw::Routine DoEndStory();
    Timing timing_;
};
