#pragma once
// GameHelper: the level context. One per level scene; pickups, obstacles, stories and the flow
// reach the player, the followers, the camera and the story objects through it, and it holds
// the level's slots for the obstacle the player is in.
#include <functional>
#include <string>
#include <vector>

#include "core/player_types.h"
#include "core/singleton.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

class PlayerController;
class FollowerController;
class IStory;
class CameraFollow;
class InAppReviewHub;
class BedTapTapController;
class EndScreenStoryController;
class ChooseStoryHub;
class BedController;
class HorizontalBarController;
class ILevelCamera;  // player/player_interfaces.h

// The HUD's result hubs and the panels of the win sequence, as the level context and the player
// reach them; the level's UIController implements it and sets GameHelper::hubs (scene data or
// its own creation). The HUD sits above the player and sees the key cards and the persistent
// canvas, so the player needs none of their types.
class ILevelHubs {
public:
    virtual ~ILevelHubs() = default;
    virtual void OpenWinHub() = 0;
    virtual void OpenFailHub() = 0;
    virtual void OpenReviveHub() = 0;
    // Opens the key cards (the HUD's keySys); false when the level has none.
    virtual bool OpenKeySystem() { return false; }
    // Opens the level reward panel, which calls onClosed when it has closed (or at once when no
    // cloth is left); false when there is no panel, and onClosed is then not called.
    virtual bool OpenLevelReward(std::function<void()> onClosed) { return false; }
    // The jump guide over a mattress series; nothing when the HUD has none.
    virtual void SetJumpGuide(bool enable) {}
};

// The player's numbers, as the level context reads them; PlayerController implements it. The
// context sits below the player, so it names her class without seeing it.
class IPlayerInfo {
public:
    virtual ~IPlayerInfo() = default;
    virtual PlayerInfo& Info() = 0;
};

// What the level flow and the HUD do to the player; PlayerController implements it, on the
// same component as IPlayerInfo.
class ILevelFlowPlayer {
public:
    virtual ~ILevelFlowPlayer() = default;
    virtual PlayerState State() const = 0;
    virtual void SetPlayerState(PlayerState state) = 0;
    // Tap to play: from now on leaving or touching the road is reported to her.
    virtual void EnableFallingEvent() = 0;
    // The upgrade's routine (after 0.5 s: beauty + `beauty`, clamped, clothes, sound, title);
    // the flow starts it on itself.
    virtual rw::Routine UpgradeLevelBeauty(int beauty) = 0;
    // A revive: her animation object active, horizontal-bar mode ended (DoEndHorizontal), moved
    // to `position` with her skin object, state Idle, steering on, isJumping off, and the camera
    // following her again.
    virtual void ReviveAt(rw::vec3 position) = 0;
    // Clears the movement's isJumping flag.
    virtual void TurnOffIsJumping() = 0;
    // The fail sequence (the revive hub's no-thanks).
    virtual void ShowFailPopup(float delay, bool isDead) = 0;
};

// The follower group as the player reaches it (FollowerController implements it): whether it
// is in following mode, and the group animation around a slip.
class IFollowerGroup {
public:
    virtual ~IFollowerGroup() = default;
    virtual bool IsFollow() const = 0;
    virtual void PlayShake() = 0;    // every man shakes (she slipped)
    virtual void PlayWalking() = 0;  // back to walking (she stood up)
    // The follow flag, as the obstacles switch it around themselves.
    virtual void DisableFollow() {}
    virtual void EnableFollow() {}
};

// The horizontal bar as the player breaks it when she hangs too heavy (HorizontalBarController
// implements it).
class IHorizontalBar {
public:
    virtual ~IHorizontalBar() = default;
    virtual void DoBreak() = 0;
};

// The story selector wheel as the level context opens it (ChooseStoryHub implements it).
class IChooseStoryHub {
public:
    virtual ~IChooseStoryHub() = default;
    virtual void Open() = 0;
};

class GameHelper : public Utils::Singleton<GameHelper> {
public:
    // Scene data.
    rw::Ref<PlayerController> player;
    rw::Ref<IPlayerInfo> playerInfo;  // the same component as player
    rw::Ref<ILevelFlowPlayer> flowPlayer;  // the same component as player
    rw::Ref<rw::SceneObject> paths;  // parent of a chain of path points
    rw::Ref<FollowerController> follower;
    rw::Ref<IFollowerGroup> followerGroup;  // the same component as follower
    std::vector<rw::Ref<IStory>> endStories;
    rw::Ref<CameraFollow> cameraFollow;
    rw::Ref<ILevelCamera> levelCamera;  // the same component as cameraFollow
    rw::Ref<InAppReviewHub> inAppReviewHub;
    rw::Ref<BedTapTapController> bedTapTapController;
    rw::Ref<EndScreenStoryController> storyController;
    rw::Ref<IChooseStoryHub> shooseStoryHub;
    rw::Ref<ILevelHubs> hubs;
    int numOfBeautyIncrease = 0;
    int numOfWeightIncrease = 0;

    // Written by the obstacles as the player passes them.
    rw::Ref<rw::SceneObject> revivePoint;
    rw::Ref<BedController> CurrentBed;
    rw::Ref<HorizontalBarController> currentHorizontalBar;
    rw::Ref<IHorizontalBar> currentHorizontalBarBreak;  // the same component as currentHorizontalBar

    PlayerController* Player() const { return player.Get(); }
    rw::SceneObject* Paths() const { return paths.Get(); }
    FollowerController* Follower() const { return follower.Get(); }
    CameraFollow* CameraFollower() const { return cameraFollow.Get(); }
    InAppReviewHub* GetInAppReviewHub() const { return inAppReviewHub.Get(); }
    BedTapTapController* BedTapController() const { return bedTapTapController.Get(); }
    EndScreenStoryController* GetEndStoriesController() const { return storyController.Get(); }
    bool IsHorizontalBarMode() const { return static_cast<bool>(currentHorizontalBar); }

    // endStories[index]; any other index raises "Story index out of range.".
    IStory* GetEndStory(int index) const;
    // The end-line multiplier 1..10 of the player's beauty; logs "Current Beauty:{0}".
    int GetXTimesEOL() const;
    // The multiplier of a beauty value (the table behind GetXTimesEOL).
    static int XTimesOfBeauty(int beauty);

    void ShowWinHub();
    // The fail hub opens from the delayed call "CallFailHub", so never within this call.
    void ShowFailHub(float delay);
    void CallFailHub();
    void ShowReviveHub();
    void OpenChooseStoryHub();

    // Whether every skin of the stored skin record is owned; false without a store.
    static bool CheckIsAllSkinUnlocked();

    // Developer command: beauty and weight raised by the steps, unclamped, no event.
    void Increase();
};
