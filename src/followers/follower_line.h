#pragma once
// FollowerLine: the end line. At the stop line the group asks it to turn her beauty into a score:
// a score of 2 or less loses at once; otherwise a tower of fresh men rises under her and she jumps
// from its top either to a rank mark of the staircase (an ugly story follows) or along an arc to
// the final landing point (the fat-or-thin walk and the beauty stories follow).
#include <functional>
#include <string>
#include <vector>

#include "followers/follower_controller.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/prefab.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/tween.h"
#include "player/camera_follow.h"

// A story as the end line plays it (IStory implements it).
class IEndLineStory {
public:
    virtual ~IEndLineStory() = default;
    virtual void DoStory() = 0;
    virtual void SetupStory() = 0;
    // Brings the story's stage to where she lands on her rank, facing the way she jumped, before its
    // set-up, so that it plays at her height and ahead of the camera that trails her; a story that is
    // not laid out for the rank road stays where it is.
    virtual void PlaceOnRank(rw::vec3 landing, rw::vec3 heading) {
        (void)landing;
        (void)heading;
    }
};

// The story side of the end line (EndScreenStoryController implements it). The end line sits
// below the stories, so it reaches them through this.
class IEndLineStories {
public:
    virtual ~IEndLineStories() = default;
    // The staircase's HidePlatformFrom (Stairs); does nothing without a staircase.
    virtual void HidePlatformFrom(int xTimes, float time) = 0;
    // A random ugly story for the player's body type, or nullptr when the list is empty.
    virtual IEndLineStory* GetLowerUglyStory() = 0;
    virtual IEndLineStory* GetUpperUglyStory() = 0;
    // The beauty road, after the arc jump has landed.
    virtual void GoFatOrThin() = 0;
    // Whether her weight sends her down the thin way (else the fat way).
    virtual bool IsThin() const = 0;
};

class FollowerLine : public rw::Component, public IFollowerLine {
public:
    // Scene data.
    rw::Ref<rw::SceneObject> parent;                   // the tower men are created under it
    rw::Prefab manTemplate;                            // one tower man, carrying FollowerAnimation
    std::vector<rw::Ref<rw::SceneObject>> rankTrans;   // the rank marks, lowest first
    rw::Ref<rw::SceneObject> finalPosition;            // landing point of the arc jump
    rw::Ref<rw::SceneObject> loseEndScreen;            // the board that rises to the reached rank
    rw::Ref<rw::SceneObject> winEndScreen;             // attached to the top rank mark on a rank jump
    rw::Ref<IEndLineStories> _storyController;
    rw::Ref<rw::SceneObject> rankTransParent;          // authoring aid: its children are the rank marks
    // The camera's views while the tower grows and while she flies the arc, one arc view for each way
    // she will take after it (none: the camera keeps its view); the level camera's default view comes
    // back when she has landed. The fail view turns the camera to her face when the end line loses.
    rw::Ref<IChangeCamera> towerView;
    float towerViewSeconds = 0.5f;
    rw::Ref<IChangeCamera> arcViewFat;
    rw::Ref<IChangeCamera> arcViewThin;
    float arcViewSeconds = 0.5f;
    rw::Ref<IChangeCamera> failView;
    float failViewSeconds = 0.8f;
    // How fast the camera rig keeps up with her from the arc jump until a second after she lands (0:
    // its own rate): the arc is quick, and a rig trailing far behind leaves her a speck and, easing
    // back in, looks up at the curtain's cloth from afar.
    float arcFollowRate = 0;

    // The tower men made in this level, bottom first.
    std::vector<rw::Ref<rw::SceneObject>> followLines;

    // The score the end line used (0 until CreateFollowerLine ran), for the report.
    int score = 0;

    void CreateFollowerLine() override;
    // Authoring command: rankTrans = the children of rankTransParent, in child order.
    void SetRankTrans();

    // Tower men for a score: the whole number nearest to min(x - 1, 9) * 4.8; 0 for x <= 2.
    static int TowerSize(int xTimes);
    // Rank mark she lands on for a score with `marks` rank marks (x - 2, or marks - 3 when x > marks).
    static int StopAtIndex(int xTimes, int marks);
    // What keeps this end line from working, one readable line each; empty when it is sound.
    std::vector<std::string> Problems() const;

private:
    rw::Routine CreateLine();
    void PlayerJumpToRank();
    void DoWinEndScreen(int stopAtIndex);
    rw::Routine DoShowLoseEndScreen(int stopAtIndex, std::function<void()> onCompleted);
    void WinWithoutStory();
    void BackToDefaultView();
    rw::Routine KeepUpWithArc();

    rw::Tween climbing_;  // her last climb up the tower
    bool landed_ = false;
};
