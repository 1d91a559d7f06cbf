#pragma once
// SuitorStory: the staging of the kicked-suitor stories. She walks to her stand point, the suitor
// (shown as she starts) walks to his once she has arrived and bends down, and she kicks him.
// ThinBeautyStory and LoveConfessingStory differ only in the timings their constructors choose.
#include <string>

#include "followers/follower_animation.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "stories/i_story.h"

class PlayerController;

class SuitorStory : public IStory {
public:
    // Scene data.
    rw::Ref<FollowerAnimation> followerAnimation;  // the suitor, hidden until her walk starts
    rw::Ref<rw::SceneObject> playerStandPoint;
    rw::Ref<rw::SceneObject> followerStandPoint;

    rw::Ref<PlayerController> playerController;  // taken when DoStory starts

    void DoStory() override;
    void SetupStory() override;

protected:
    struct Timing {
        bool showOnSetup = false;   // SetupStory shows the story's own object
        bool pauses = true;         // 0.6 s after the look-at, then Idle and 1 s before her walk
        float walk = 2;             // seconds of each walk
        float cameraTurn = 1;       // seconds of the 30 degree turn, and the wait after it
        float winDelay = 4;         // ShowWinPopup's delay
    };
    explicit SuitorStory(Timing timing) : timing_(timing) {}

private:
    rw::Routine ProgressStory();
    rw::Routine PlayerMoveToStandPoint();
    rw::Routine FollowerMoveToStandPoint();
    Timing timing_;
    bool playerArrived_ = false;
    bool suitorArrived_ = false;
};
