#pragma once
// EndScreenStoryController: owns a level's end-screen stories and decides which one plays. The
// ugly road (middle scores) takes a random story by body type and score; the beauty road walks
// her down the fat or the thin way, pans the camera over that side's stories and lets the wheel
// pick one.
#include <functional>
#include <string>
#include <vector>

#include "followers/follower_line.h"
#include "platform/engine/animation.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/tween.h"
#include "stories/i_story.h"
#include "stories/stairs_controller.h"

class PlayerController;
class CameraFollow;

// One beauty story and the player's walk to it.
struct Story {
    rw::Ref<IStory> story;
    std::vector<rw::Ref<rw::SceneObject>> pathTransforms;  // waypoints, in order
    std::vector<rw::vec3> path;                            // built before the first frame
};

class EndScreenStoryController : public rw::Component, public IEndLineStories {
public:
    static constexpr int kPathSubdivisions = 3;  // Catmull-Rom samples per segment of a prepared path

    // Scene data.
    int weightStartFat = 65;
    rw::Ref<StairsController> stairsController;
    std::vector<rw::Ref<IStory>> uglyLowerFatStories;
    std::vector<rw::Ref<IStory>> uglyLowerThinStories;
    std::vector<rw::Ref<IStory>> uglyUpperFatStories;
    std::vector<rw::Ref<IStory>> uglyUpperThinStories;
    rw::Ref<rw::Animator> leftRightCurtain;  // "Left" for the thin way, "Right" for the fat way
    std::vector<rw::Ref<rw::SceneObject>> fatWay;
    std::vector<rw::Ref<rw::SceneObject>> thinWay;
    std::vector<Story> beautyFatStories;   // indexed by the wheel's value
    std::vector<Story> beautyThinStories;

    // Taken before the first frame.
    rw::Ref<PlayerController> player;
    rw::Ref<CameraFollow> camera;
    std::vector<rw::vec3> fatWayPath;
    std::vector<rw::vec3> thinWayPath;

    // The name of the story whose DoStory ran (empty: none yet), for the report.
    std::string playedStory;

    void Start() override;

    StairsController* Stairs() const { return stairsController.Get(); }
    bool IsThin() const override;

    IStory* GetLowerUglyStory() override;
    IStory* GetUpperUglyStory() override;
    // The entry a draw r (0..9999) picks: r mod the count; nullptr for an empty list.
    static IStory* StoryOfDraw(const std::vector<rw::Ref<IStory>>& list, int r);
    void HidePlatformFrom(int xTimes, float time) override;
    void GoFatOrThin() override;
    void ReviewStoriesThin(std::function<void()> onCompleted);
    void ReviewStoriesFat(std::function<void()> onCompleted);
    void SelectStory(int storyIndex);
    void MovePlayerFollowPath(const std::vector<rw::vec3>& path, float duration, std::function<void()> onCompleted);
    static std::vector<rw::vec3> GetVec3ArrayFromListTransf(const std::vector<rw::Ref<rw::SceneObject>>& list);

    // Recorded by IStory::DoStory.
    void NoteStoryPlayed(const std::string& name) { playedStory = name; }

    // What keeps these stories from playing, one readable line each; wheelValues: the values the
    // level's wheel can return (checked against both beauty lists).
    std::vector<std::string> Problems(const std::vector<int>& wheelValues = {}) const;

private:
    rw::Routine DoReviewStories(float sign, std::function<void()> onCompleted);
    // The nearest sound ending when a story is missing: straight to the win sequence.
    void WinWithoutStory(const std::string& why);
};
