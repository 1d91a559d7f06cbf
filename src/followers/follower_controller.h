#pragma once
// FollowerController: the group of men of one level. They join the player one by one as her
// beauty rises past their ids, stop and start again with the obstacles' events, shake with
// her slips, and stop for good at the stop line, where the end line is built.
#include <vector>

#include "core/event_dispatcher.h"
#include "core/game_helper.h"
#include "followers/follower.h"
#include "followers/follower_animation.h"
#include "followers/follower_skin.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

// The end line as the group asks for it at the stop line (the end line builder implements it).
class IFollowerLine {
public:
    virtual ~IFollowerLine() = default;
    virtual void CreateFollowerLine() = 0;
};

class FollowerController : public rw::Component, public IFollowerGroup {
public:
    // Scene data: the same men in the same order, in joining order.
    std::vector<rw::Ref<Follower>> followers;
    std::vector<rw::Ref<FollowerSkin>> followerSkins;
    std::vector<rw::Ref<FollowerAnimation>> followerAnimations;
    rw::Ref<IFollowerLine> followerLine;
    // Men follow from beauty 5 * rankBeautyInput, one more per point of beauty.
    int rankBeautyInput = 3;
    bool isFollow = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsFollow() const override { return isFollow; }
    void EnableFollow() override { isFollow = true; }
    void DisableFollow() override { isFollow = false; }
    void SetFollowerAnim(FollowAnimState state);
    void PlayShake() override { SetFollowerAnim(FollowAnimState::Shake); }
    void PlayWalking() override { SetFollowerAnim(FollowAnimState::Walking); }

    void CheckBeauty();
    void StopAllFollower();
    void StopAndDoLine();

private:
    void OnStartFollow(const EventPayload&) { CheckBeauty(); }
    void OnStopFollow(const EventPayload&) { StopAllFollower(); }
    void OnStopAndDoLine(const EventPayload&) { StopAndDoLine(); }
};
