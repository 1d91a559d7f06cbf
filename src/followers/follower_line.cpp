/*
 * Turns the score into the end of a level: it loses at once, or builds a tower of men under her
 * and sends her off its top by one of two roads. Control passes through a chain of routines and
 * tween callbacks: CreateFollowerLine starts CreateLine, which ends in PlayerJumpToRank, and there
 * her beauty picks a rank mark or the arc. The rank road goes on through DoWinEndScreen and the
 * rising board to an ugly story; the arc's landing callback hands over to the story controller.
 * Frames pass between these steps, so later ones look the player up again and test what they find.
 */
#include "followers/follower_line.h"

#include <algorithm>
#include <cmath>

#include "core/game_helper.h"
#include "platform/engine/log.h"
#include "platform/engine/tween.h"
#include "player/player_controller.h"

namespace {

constexpr float kManHeight = 4;         // one man's height in the tower
constexpr float kStackSeconds = 0.1f;   // each man's and her climb
constexpr float kRankJumpSeconds = 0.7f;
constexpr float kRankLanding = 10;      // she lands this far above the mark
// Slightly less than kRankLanding: with a mark at height 20 the board stops at 29.183 and she
// lands at 30.
constexpr float kBoardAboveRank = 9.183f;
constexpr float kWinDelay = 2;          // the win without a story, after she has landed

// Null when there is no level context or it has no player. A non-null result therefore proves that
// the helper exists, which is why callers use theirs unchecked after testing her.
PlayerController* LevelPlayer() {
    GameHelper* helper = GameHelper::Instance();
    return helper ? helper->Player() : nullptr;
}

void Animate(PlayerController* player, AnimState state) {
    if (PlayerAnimation* anim = player ? player->Animation() : nullptr) anim->SetAnimation(state);
}

// A missing object reads as the world origin instead of failing, so an unset rank mark would send
// her to a point just above the origin; Problems lists such marks.
rw::vec3 PositionOf(const rw::Ref<rw::SceneObject>& object) {
    rw::SceneObject* o = object.Get();
    return o ? o->transform().position() : rw::vec3(0);
}

}  // namespace

// The cap at 9 stops the tower growing from score 10 on. Score 3 gives 2 * 4.8 = 9.6, so 10 men;
// score 10 or more gives 43.2, so 43.
int FollowerLine::TowerSize(int xTimes) {
    if (xTimes - 1 <= 1) return 0;
    return static_cast<int>(std::lround(static_cast<double>(std::min(xTimes - 1, 9)) * 4.8));
}

// With 12 marks, score 12 lands on index 10 and score 13 on index 9. The second case needs at
// least three marks to stay at 0 or above, which PlayerJumpToRank checks first.
int FollowerLine::StopAtIndex(int xTimes, int marks) { return xTimes > marks ? marks - 3 : xTimes - 2; }

void FollowerLine::CreateFollowerLine() {
    GameHelper* helper = GameHelper::Instance();
    PlayerController* player = LevelPlayer();
    if (!player) {
        rw::Log::Error("FollowerLine: no player in the level context");
        return;
    }
    if (PlayerMovement* m = player->Movement()) m->IsJumping(true);
    const int x = helper->GetXTimesEOL();
    score = x;
    // The same threshold as in TowerSize, so past this point the tower has at least ten men.
    if (x - 1 <= 1) {
        Animate(player, AnimState::Sad);
        if (IChangeCamera* view = failView.Get()) view->DoChangeCamera(failViewSeconds);
        player->ShowFailPopup(2, false);
        return;
    }
    const int n = TowerSize(x);
    if (IChangeCamera* view = towerView.Get()) view->DoChangeCamera(towerViewSeconds);
    if (!manTemplate) rw::Log::Error("FollowerLine: no man template; she jumps without a tower");
    rw::Transform* under = parent ? &parent->transform() : nullptr;
    // Without a template the list gains no men, yet CreateLine still runs, so she jumps from where
    // she stands and the level can go on to its end.
    for (int i = 0; manTemplate && i < n; ++i) followLines.emplace_back(&manTemplate.Instantiate(under));
    StartRoutine(CreateLine());
}

// The child order becomes the mark index that StopAtIndex picks from, so the children must stand
// lowest first. Without a parent object the list ends up empty.
void FollowerLine::SetRankTrans() {
    rankTrans.clear();
    if (rw::SceneObject* p = rankTransParent.Get()) {
        for (rw::Transform* child : p->transform().children()) rankTrans.emplace_back(&child->sceneObject());
    }
}

rw::Routine FollowerLine::CreateLine() {
    // The new men's own first frame sets them walking; they take their pose after it.
    co_await rw::NextFrame();
    PlayerController* player = LevelPlayer();
    if (!player) co_return;
    rw::vec3 newPos = player->transform().position() + rw::vec3(0, kManHeight, 0);
    Animate(player, AnimState::StandTop);
    rw::Tween climb;
    // The first man goes to where she stands and she goes one man's height up; each later man
    // takes the place she was last sent to, and she is sent 4 higher. With 10 men she ends 40
    // above her start. newPos holds her target, so it must be raised after the man's move and
    // before hers.
    for (size_t i = 0; i < followLines.size(); ++i) {
        // She may have gone during the wait at the end of the previous pass, so the pointer is
        // fetched anew.
        player = LevelPlayer();
        if (!player) co_return;
        if (rw::SceneObject* man = followLines[i].Get()) {
            if (i == 0) {
                rw::Tweens::Move(man->transform(), player->transform().position(), kStackSeconds);
            } else {
                rw::Tweens::Move(man->transform(), newPos, kStackSeconds);
                newPos.y += kManHeight;
            }
            if (auto* animation = man->GetComponent<FollowerAnimation>()) animation->SetAnimation(FollowAnimState::Support);
        }
        climb = rw::Tweens::Move(player->transform(), newPos, kStackSeconds);
        // Far shorter than the 0.1 second climb, so the moves overlap and the tower rises as one
        // flow. That is why the last climb has to be waited for after the loop.
        co_await rw::WaitForSeconds(0.01f);
    }
    // Her last climb ends on top of the tower before she jumps from it.
    climbing_ = climb;
    if (climbing_.IsActive()) co_await rw::WaitWhile([this] { return climbing_.IsActive(); });
    PlayerJumpToRank();
}

void FollowerLine::PlayerJumpToRank() {
    GameHelper* helper = GameHelper::Instance();
    PlayerController* player = LevelPlayer();
    if (!player) return;
    const int beauty = player->Info().beauty;
    // Beauty 10 to 29 takes the staircase; both 9 and 30 take the arc.
    if (beauty >= 10 && beauty <= 29) {
        const int x = helper->GetXTimesEOL();
        const int c = static_cast<int>(rankTrans.size());
        if (c < 3) {
            rw::Log::Error("FollowerLine: " + std::to_string(c) + " rank marks, at least three are needed");
            WinWithoutStory();
            return;
        }
        if (rw::SceneObject* board = winEndScreen.Get()) {
            if (rw::SceneObject* top = rankTrans[static_cast<size_t>(c - 1)].Get()) board->transform().SetParent(&top->transform(), true);
        }
        if (IEndLineStories* stories = _storyController.Get()) stories->HidePlatformFrom(x, 2);
        Animate(player, AnimState::Jump);
        const int k = StopAtIndex(x, c);
        // DoWinEndScreen computes this landing point again to place the story, so the two sums
        // must stay equal.
        rw::Tweens::Move(player->transform(), PositionOf(rankTrans[static_cast<size_t>(k)]) + rw::vec3(0, kRankLanding, 0),
                         kRankJumpSeconds)
            .SetEase(rw::Ease::Linear);
        DoWinEndScreen(k);
        return;
    }
    rw::SceneObject* final = finalPosition.Get();
    if (!final) {
        rw::Log::Error("final position not set!!");
        return;
    }
    Animate(player, AnimState::Jump);
    // The arc view stands on the side of the way she will take and looks a little her way, so the
    // camera easing back behind her walk sees little of the other way's closed drape.
    IEndLineStories* stories = _storyController.Get();
    // Without a story controller the thin view is used.
    const bool thin = !stories || stories->IsThin();
    if (IChangeCamera* view = (thin ? arcViewThin : arcViewFat).Get()) view->DoChangeCamera(arcViewSeconds);
    if (arcFollowRate > 0) StartRoutine(KeepUpWithArc());
    const rw::vec3 p = player->transform().position();
    const rw::vec3 f = final->transform().position();
    // Two straight legs in one second: a waypoint 6 above her start and halfway along z, then the
    // landing point. From height 40 at z 100 to z 160, the waypoint is at height 46, z 130.
    rw::Tweens::Path(player->transform(), {rw::vec3(p.x, p.y + 6, (p.z + f.z) / 2), f}, 1,
                     rw::PathOptions{rw::PathType::Linear, 10})
        .OnComplete([this] {
            PlayerController* landed = LevelPlayer();
            if (!landed) return;
            if (PlayerTrail* trail = landed->trail.Get()) trail->HideTrail();
            // Releases KeepUpWithArc, which waits on this flag before it counts its last second.
            landed_ = true;
            BackToDefaultView();
            if (IEndLineStories* stories = _storyController.Get()) {
                stories->GoFatOrThin();
            } else {
                rw::Log::Error("FollowerLine: no story controller for the beauty road");
                WinWithoutStory();
            }
        });
}

void FollowerLine::DoWinEndScreen(int stopAtIndex) {
    GameHelper* helper = GameHelper::Instance();
    IEndLineStories* stories = _storyController.Get();
    IEndLineStory* story = nullptr;
    // Scores 3 to 6 draw from the lower stories, 7 and up from the upper ones.
    if (stories) story = helper->GetXTimesEOL() > 6 ? stories->GetUpperUglyStory() : stories->GetLowerUglyStory();
    else rw::Log::Error("FollowerLine: no story controller for the ugly road");
    if (story && stopAtIndex >= 0 && stopAtIndex < static_cast<int>(rankTrans.size())) {
        const rw::vec3 landing = PositionOf(rankTrans[static_cast<size_t>(stopAtIndex)]) + rw::vec3(0, kRankLanding, 0);
        PlayerController* player = LevelPlayer();
        // Runs just after her jump has been started, so her position still gives the direction of
        // the whole jump. It must come before SetupStory, which builds on the placed stage.
        story->PlaceOnRank(landing, player ? landing - player->transform().position() : rw::kForward);
    }
    if (story) story->SetupStory();
    // The callback runs after the board's climb, so it keeps a Ref and tests it again instead of
    // holding the bare pointer.
    rw::Ref<IEndLineStory> chosen(story);
    StartRoutine(DoShowLoseEndScreen(stopAtIndex, [this, chosen] {
        BackToDefaultView();
        if (IEndLineStory* s = chosen.Get()) {
            s->DoStory();
        } else {
            rw::Log::Error("FollowerLine: no ugly story to play; going on to the win");
            WinWithoutStory();
        }
    }));
}

// onCompleted is taken by value because the routine outlives the call that started it; the tween's
// callback copies it once more, since the routine ends before the board arrives.
rw::Routine FollowerLine::DoShowLoseEndScreen(int stopAtIndex, std::function<void()> onCompleted) {
    const int last = static_cast<int>(rankTrans.size()) - 1;
    if (stopAtIndex > last) stopAtIndex = last;
    co_await rw::NextFrame();
    rw::SceneObject* board = loseEndScreen.Get();
    // With no marks, last is -1 and the index is clamped to it, which leads here too. The wait
    // matches the jump's length, so the story does not start while she is still in the air.
    if (!board || stopAtIndex < 0) {
        co_await rw::WaitForSeconds(kRankJumpSeconds);
        if (onCompleted) onCompleted();
        co_return;
    }
    const float y = PositionOf(rankTrans[static_cast<size_t>(stopAtIndex)]).y + kBoardAboveRank;
    rw::Tweens::MoveY(board->transform(), y, kRankJumpSeconds).OnComplete([onCompleted] {
        if (onCompleted) onCompleted();
    });
}

rw::Routine FollowerLine::KeepUpWithArc() {
    GameHelper* helper = GameHelper::Instance();
    rw::Ref<CameraFollow> camera(helper ? helper->CameraFollower() : nullptr);
    if (!camera) co_return;
    const float rate = camera->timeDelta;
    camera->timeDelta = arcFollowRate;
    // The raised rate holds through the flight and one second more, while the camera eases back to
    // its default view; then the saved rate returns.
    co_await rw::WaitWhile([this] { return !landed_; });
    co_await rw::WaitForSeconds(1);
    if (CameraFollow* c = camera.Get()) c->timeDelta = rate;
}

void FollowerLine::BackToDefaultView() {
    // towerView alone decides this: without one the default view is not called back, whatever arc
    // views are set.
    if (!towerView) return;
    GameHelper* helper = GameHelper::Instance();
    if (CameraFollow* camera = helper ? helper->CameraFollower() : nullptr) camera->CallDefaultCamera();
}

// The fallback that still ends the level when there are too few rank marks, no ugly story or no
// story controller.
void FollowerLine::WinWithoutStory() {
    if (PlayerController* player = LevelPlayer()) player->ShowWinPopup(kWinDelay, false);
}

// Lists missing pieces without stopping anything. The boards and camera views are left out because
// the end line runs without them.
std::vector<std::string> FollowerLine::Problems() const {
    std::vector<std::string> out;
    if (!manTemplate) out.push_back("the end line has no man template");
    if (rankTrans.size() < 3) {
        out.push_back("the end line has " + std::to_string(rankTrans.size()) + " rank marks; it needs at least three");
    }
    for (size_t i = 0; i < rankTrans.size(); ++i) {
        if (!rankTrans[i]) out.push_back("rank mark " + std::to_string(i) + " of the end line is not set");
    }
    if (!finalPosition) out.push_back("the end line's final position is not set");
    if (!_storyController) out.push_back("the end line has no story controller");
    return out;
}
