/*
 * Chooses and leads into the ending that fits the player's weight. On the beauty road GoFatOrThin
 * walks her along one of two ways, the camera reviews the stories, and the selector wheel opens;
 * its value comes back through SelectStory, which walks her to the chosen story and starts it. The
 * ugly endings are instead drawn at random from four lists and returned to the caller. Start must
 * have run before any walk, because it collects the player, the camera and the path points. Where
 * a wheel or story is lacking, WinWithoutStory takes over so that the level still reaches its win.
 */
#include "stories/end_screen_story_controller.h"

#include "core/game_helper.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/system/random.h"
#include "player/camera_follow.h"
#include "player/player_controller.h"

namespace {

constexpr float kWayWalkSeconds = 1.5f;
constexpr float kStoryWalkSeconds = 3;
constexpr float kLookAhead = 0.1f;  // she faces this share of the path ahead
constexpr float kWinDelay = 2;      // the win without a story

void Animate(PlayerController* player, AnimState state) {
    if (PlayerAnimation* anim = player ? player->Animation() : nullptr) anim->SetAnimation(state);
}

std::vector<std::string> ListProblems(const std::vector<rw::Ref<IStory>>& list, const std::string& name) {
    std::vector<std::string> out;
    if (list.empty()) out.push_back("the " + name + " story list is empty");
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) out.push_back("entry " + std::to_string(i) + " of the " + name + " story list is not set");
    }
    return out;
}

}  // namespace

void EndScreenStoryController::Start() {
    if (GameHelper* helper = GameHelper::Instance()) {
        player = helper->Player();
        camera = helper->CameraFollower();
    }
    // Positions are read once here; moving a waypoint object later does not change the path.
    fatWayPath = GetVec3ArrayFromListTransf(fatWay);
    thinWayPath = GetVec3ArrayFromListTransf(thinWay);
    for (Story& s : beautyFatStories) s.path = GetVec3ArrayFromListTransf(s.pathTransforms);
    for (Story& s : beautyThinStories) s.path = GetVec3ArrayFromListTransf(s.pathTransforms);
}

// A weight equal to weightStartFat counts as fat. The helper is asked when the stored player is
// not set, for instance before Start; with no player at all the weight is 0.
bool EndScreenStoryController::IsThin() const {
    PlayerController* p = player.Get();
    if (!p) {
        if (GameHelper* helper = GameHelper::Instance()) p = helper->Player();
    }
    const int weight = p ? p->Info().weight : 0;
    return weight < weightStartFat;
}

// The remainder maps a draw onto the list: 1234 with five entries gives entry 4. The empty list is
// handled first, as it would mean dividing by zero. An entry that is not set also gives null, so
// callers must check. r must not be negative.
IStory* EndScreenStoryController::StoryOfDraw(const std::vector<rw::Ref<IStory>>& list, int r) {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(r) % list.size()].Get();
}

IStory* EndScreenStoryController::GetLowerUglyStory() {
    const bool thin = IsThin();
    IStory* story = StoryOfDraw(thin ? uglyLowerThinStories : uglyLowerFatStories, rw::Random::Range(0, 10000));
    if (!story) rw::Log::Error(std::string("EndScreenStoryController: no story drawn from the lower ugly list for a ") +
                               (thin ? "thin" : "fat") + " body");
    return story;
}

IStory* EndScreenStoryController::GetUpperUglyStory() {
    const bool thin = IsThin();
    IStory* story = StoryOfDraw(thin ? uglyUpperThinStories : uglyUpperFatStories, rw::Random::Range(0, 10000));
    if (!story) rw::Log::Error(std::string("EndScreenStoryController: no story drawn from the upper ugly list for a ") +
                               (thin ? "thin" : "fat") + " body");
    return story;
}

void EndScreenStoryController::HidePlatformFrom(int xTimes, float time) {
    if (StairsController* stairs = Stairs()) stairs->HidePlatformFrom(xTimes, time);
    else rw::Log::Warning("EndScreenStoryController: no staircase to move away");
}

void EndScreenStoryController::GoFatOrThin() {
    PlayerController* p = player.Get();
    if (!p) {
        rw::Log::Error("EndScreenStoryController: no player for the beauty road");
        return;
    }
    // Set before the path tween begins, since from then on the tween drives her transform.
    if (PlayerMovement* m = p->Movement()) {
        m->IsJumping(true);
        m->IsMoving(false);
        m->IsRotateMovementControl(false);
    }
    // Decided once and captured, so the curtain, the way and the camera review all agree.
    const bool thin = IsThin();
    if (rw::Animator* curtain = leftRightCurtain.Get()) curtain->Play(thin ? "Left" : "Right");
    MovePlayerFollowPath(thin ? thinWayPath : fatWayPath, kWayWalkSeconds, [this, thin] {
        Animate(player.Get(), AnimState::Idle);
        // Handed on as the review's last step, so the wheel appears only after the camera has gone
        // back to following her. Without a wheel nothing would ever call SelectStory, hence the
        // direct win.
        auto openWheel = [this] {
            GameHelper* helper = GameHelper::Instance();
            if (helper && helper->shooseStoryHub) helper->OpenChooseStoryHub();
            else WinWithoutStory("EndScreenStoryController: no selector wheel in this level");
        };
        if (thin) ReviewStoriesThin(openWheel);
        else ReviewStoriesFat(openWheel);
    });
}

void EndScreenStoryController::ReviewStoriesThin(std::function<void()> onCompleted) {
    StartRoutine(DoReviewStories(-1, std::move(onCompleted)));
}

void EndScreenStoryController::ReviewStoriesFat(std::function<void()> onCompleted) {
    StartRoutine(DoReviewStories(1, std::move(onCompleted)));
}

// The sign mirrors the turns: -1 for thin gives yaws of 0, -55 and -30 degrees, 1 for fat gives 0,
// 55 and 30. The first turn is practically a jump followed by half a second's rest; the other
// waits match their turns. The review takes about 3 seconds in all before the callback runs.
rw::Routine EndScreenStoryController::DoReviewStories(float sign, std::function<void()> onCompleted) {
    // Each turn is looked up again: the camera may be gone after a wait.
    const rw::vec3 turns[] = {{0, 0, 0}, {0, 55 * sign, 0}, {0, 30 * sign, 0}};
    const float seconds[] = {0.001f, 2, 0.5f};
    const float waits[] = {0.5f, 2, 0.5f};
    for (int i = 0; i < 3; ++i) {
        if (CameraFollow* cam = camera.Get()) rw::Tweens::Rotate(cam->transform(), turns[i], seconds[i]);
        co_await rw::WaitForSeconds(waits[i]);
    }
    if (CameraFollow* cam = camera.Get()) cam->FollowPlayer();
    if (onCompleted) onCompleted();
}

void EndScreenStoryController::SelectStory(int storyIndex) {
    // The body is judged again here, and the same index means a different story in each list.
    std::vector<Story>& list = IsThin() ? beautyThinStories : beautyFatStories;
    // With three entries 0 to 2 are accepted; -1 or 3 goes to the plain win.
    if (storyIndex < 0 || storyIndex >= static_cast<int>(list.size())) {
        WinWithoutStory("EndScreenStoryController: no beauty story for the wheel's value " + std::to_string(storyIndex));
        return;
    }
    const Story& entry = list[static_cast<size_t>(storyIndex)];
    Animate(player.Get(), AnimState::RunExpandHands);
    // The callback keeps its own reference and looks the story up only after the walk, when it may
    // no longer be there.
    rw::Ref<IStory> story = entry.story;
    MovePlayerFollowPath(entry.path, kStoryWalkSeconds, [this, story] {
        Animate(player.Get(), AnimState::Idle);
        if (IStory* s = story.Get()) s->DoStory();
        else WinWithoutStory("EndScreenStoryController: the chosen beauty story is not set");
    });
}

// Moves her along the points in the given time and runs onCompleted at the end. Without a player
// it returns at once and onCompleted is not called, so whatever was to follow does not happen.
void EndScreenStoryController::MovePlayerFollowPath(const std::vector<rw::vec3>& path, float duration,
                                                    std::function<void()> onCompleted) {
    PlayerController* p = player.Get();
    if (!p) return;
    Animate(p, AnimState::RunExpandHands);
    rw::Tweens::Path(p->transform(), path, duration,
                     rw::PathOptions{rw::PathType::CatmullRom, kPathSubdivisions, kLookAhead})
        .SetEase(rw::Ease::Linear)
        .SetOwner(this)
        .OnUpdate([this] {
            CameraFollow* cam = camera.Get();
            PlayerController* walker = player.Get();
            if (!cam || !walker) return;
            rw::Transform& t = cam->transform();
            // Each frame closes only a share of the remaining angle, about a sixtieth at 60 frames
            // per second, so the camera swings after her softly instead of copying every bend.
            t.SetRotation(glm::slerp(t.rotation(), walker->transform().rotation(), rw::Time::deltaTime()));
        })
        .OnComplete([onCompleted] {
            if (onCompleted) onCompleted();
        });
}

std::vector<rw::vec3> EndScreenStoryController::GetVec3ArrayFromListTransf(
    const std::vector<rw::Ref<rw::SceneObject>>& list) {
    std::vector<rw::vec3> out;
    out.reserve(list.size());
    for (const auto& o : list) {
        // Waypoints that are not set are left out, so the path can have fewer points than the
        // list.
        if (rw::SceneObject* object = o.Get()) out.push_back(object->transform().position());
    }
    return out;
}

void EndScreenStoryController::WinWithoutStory(const std::string& why) {
    rw::Log::Error(why + "; going on to the win");
    if (PlayerController* p = player.Get()) p->ShowWinPopup(kWinDelay, false);
}

// Gathers every problem instead of stopping at the first; an empty result means none of these
// checks failed.
std::vector<std::string> EndScreenStoryController::Problems(const std::vector<int>& wheelValues) const {
    std::vector<std::string> out;
    auto add = [&out](std::vector<std::string> more) { out.insert(out.end(), more.begin(), more.end()); };
    add(ListProblems(uglyLowerFatStories, "lower fat ugly"));
    add(ListProblems(uglyLowerThinStories, "lower thin ugly"));
    add(ListProblems(uglyUpperFatStories, "upper fat ugly"));
    add(ListProblems(uglyUpperThinStories, "upper thin ugly"));
    auto beauty = [&out, &wheelValues](const std::vector<Story>& list, const std::string& name) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].story) out.push_back("the story of entry " + std::to_string(i) + " of the " + name + " beauty stories is not set");
        }
        // Each wheel value is checked against both lists, because her weight decides only during
        // play which one is used.
        for (int v : wheelValues) {
            if (v < 0 || v >= static_cast<int>(list.size())) {
                out.push_back("the " + name + " beauty stories have no entry for the wheel's value " + std::to_string(v));
            }
        }
    };
    beauty(beautyFatStories, "fat");
    beauty(beautyThinStories, "thin");
    if (!stairsController) out.push_back("the story controller has no staircase");
    if (fatWay.empty()) out.push_back("the fat way has no waypoints");
    if (thinWay.empty()) out.push_back("the thin way has no waypoints");
    return out;
}
