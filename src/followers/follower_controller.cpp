/*
 * Turns three follow events into starts and stops of the whole group. Start gives the men their
 * ids and a random outfit, and CheckBeauty later compares those ids with the player's beauty to
 * decide who walks. Ids must therefore be set before the first StartFollow event means anything.
 */
#include "followers/follower_controller.h"

#include "platform/engine/scene_object.h"

void FollowerController::Awake() {
    EventDispatcher::Register(EventID::StartFollow, this, &FollowerController::OnStartFollow);
    EventDispatcher::Register(EventID::StopFollow, this, &FollowerController::OnStopFollow);
    EventDispatcher::Register(EventID::StopAndDoLineFollow, this, &FollowerController::OnStopAndDoLine);
}

void FollowerController::OnDestroy() {
    // Mirrors the registrations in Awake, so that no event reaches a destroyed controller through
    // its stored pointer.
    EventDispatcher::RemoveListener(EventID::StartFollow, this, &FollowerController::OnStartFollow);
    EventDispatcher::RemoveListener(EventID::StopFollow, this, &FollowerController::OnStopFollow);
    EventDispatcher::RemoveListener(EventID::StopAndDoLineFollow, this, &FollowerController::OnStopAndDoLine);
}

void FollowerController::Start() {
    for (size_t i = 0; i < followers.size(); ++i) {
        // Ids run on from the rank's threshold: with rankBeautyInput 3 the men get 15, 16, 17 and
        // so on.
        if (Follower* man = followers[i].Get()) man->Init(static_cast<int>(i) + 5 * rankBeautyInput);
        // A short skin list leaves the rest in their template clothes rather than failing.
        if (i < followerSkins.size()) {
            if (FollowerSkin* skin = followerSkins[i].Get()) skin->RandomCloth();
        }
    }
}

void FollowerController::SetFollowerAnim(FollowAnimState state) {
    for (const auto& animation : followerAnimations) {
        if (FollowerAnimation* a = animation.Get()) a->SetAnimation(state);
    }
}

void FollowerController::CheckBeauty() {
    GameHelper* level = GameHelper::Instance();
    IPlayerInfo* info = level ? level->playerInfo.Get() : nullptr;
    if (!info) return;
    const int beauty = info->Info().beauty;
    // The division drops the remainder: at rank 3, beauty 14 gives 2 and stops everyone, while 17
    // gives 3 and starts ids 15 to 17.
    if (beauty / 5 < rankBeautyInput) {
        StopAllFollower();
        return;
    }
    for (const auto& follower : followers) {
        Follower* man = follower.Get();
        if (!man) continue;
        if (man->GetId() <= beauty) {
            man->StartFollow();
        } else {
            man->StopFollow();
        }
    }
}

void FollowerController::StopAllFollower() {
    for (const auto& follower : followers) {
        if (Follower* man = follower.Get()) man->StopFollow();
    }
}

void FollowerController::StopAndDoLine() {
    StopAllFollower();
    if (IFollowerLine* line = followerLine.Get()) line->CreateFollowerLine();
}
