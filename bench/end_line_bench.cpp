// The busiest moments at the end of a level, headless: all game logic of a frame, no drawing.
// BM_FollowersRunning: one frame with 25 men running behind her. BM_TowerAndStory: the end of a
// level at the top score played frame by frame from the stop line: a tower of 43 men, the arc
// jump, the way, the camera pan, the wheel (pressed at once), the walk and an admirer story with 8
// men walking to kneel; counter `frameMs` is the mean logic time of one of its frames and
// `frameShare` that as a share of a 16.7 ms frame (goal: under 0.01).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/game_helper.h"
#include "followers/follower.h"
#include "followers/follower_controller.h"
#include "followers/follower_line.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/prefab.h"
#include "player/player_controller.h"
#include "scenes/prefabs/follower_prefab.h"
#include "scenes/prefabs/player_prefab.h"
#include "scenes/prefabs/choose_story_hub_prefab.h"
#include "stories/end_screen_story_controller.h"
#include "stories/fat_beauty_story.h"

namespace {

// Builds small end-of-level scenes in code, without a level file, and times their logic. Both
// benchmarks call the same setup and the same scene builder, which returns pointers to the helper,
// the player and the group of men. One then steps a single engine for as long as it is timed. The
// other builds a new engine in each iteration, adds the tower line, stories and wheel, and plays
// it through; it keeps its own clock beside the library's to get a mean time per frame.
constexpr double kFrameMs = 1000.0 / 60;

// Plain pointers to objects made in one engine: use them only while that engine lives.
struct EndScene {
    GameHelper* helper = nullptr;
    PlayerController* player = nullptr;
    FollowerController* group = nullptr;
};

EndScene Build(rw::Engine& engine, int beauty) {
    EndScene s;
    {
        rw::AwakeBatch batch(engine);  // registered before the templates wire themselves to it
        s.helper = &engine.CreateObject("Level").AddComponent<GameHelper>();
    }
    // This batch stays open until the function returns, so it spans the making of the player, the
    // camera and the group.
    rw::AwakeBatch batch(engine);
    PlayerPrefabOptions options;
    options.info.beauty = beauty;
    s.player = &MakePlayer(options);
    MakeLevelCamera(*s.player);
    FollowerGroupOptions group;
    // Five columns from x = -2 to 2, each man 1 m further back than the one before: man 7 stands
    // at x = 0, z = -10.
    for (int i = 0; i < 25; ++i) group.positions.push_back({static_cast<float>(i % 5) - 2, 0, -3.0f - i});
    s.group = &MakeFollowerGroup(group);
    return s;
}

void Prepare() {
    rw::Log::SetEnabled(false);
    rw::LoadAnimationContent(RUNWAY_DATA_DIR);
}

void BM_FollowersRunning(benchmark::State& state) {
    Prepare();
    // Unlike the tower benchmark, one engine serves the whole run, so the timed frames follow on
    // from each other.
    rw::Engine engine;
    EndScene s = Build(engine, 39);
    engine.RunFrames(1);
    s.player->Movement()->IsJumping(true);  // no road here: she runs without falling
    s.player->SetPlayerState(PlayerState::Walking);
    s.group->EnableFollow();
    s.group->CheckBeauty();
    engine.RunFrames(30);
    int following = 0;
    // Each flag adds 0 or 1. The sum must equal the number of positions set in Build, so change
    // both together; on a mismatch the timed loop does not run.
    for (auto& f : s.group->followers) following += f->isMoving;
    if (following != 25) state.SkipWithError("not every man follows");
    const float dt = engine.headlessFrameTime();
    for (auto _ : state) engine.Step(dt);
}
BENCHMARK(BM_FollowersRunning)->Unit(benchmark::kMicrosecond);

void BM_TowerAndStory(benchmark::State& state) {
    Prepare();
    double seconds = 0;
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            rw::Engine engine;
            EndScene s = Build(engine, 30);
            FollowerLine* line = nullptr;
            EndScreenStoryController* stories = nullptr;
            FatBeautyStory* story = nullptr;
            ChooseStoryHub* wheel = nullptr;
            {
                // The components below get their fields and links only after AddComponent, while
                // this batch is open; it closes before the first frame runs.
                rw::AwakeBatch batch(engine);
                auto point = [&engine](const char* name, rw::vec3 at) {
                    rw::SceneObject& o = engine.CreateObject(name);
                    o.transform().SetPosition(at);
                    return &o;
                };
                rw::SceneObject& end = engine.CreateObject("EndLine");
                line = &end.AddComponent<FollowerLine>();
                line->parent = &end;
                // The line gets a way to make men, not a finished man: each call builds a new
                // follower and puts it under the given parent.
                line->manTemplate = rw::Prefab("TowerMan", [](rw::Transform* parent) -> rw::SceneObject& {
                    rw::SceneObject& man = MakeFollower().sceneObject();
                    man.transform().SetParent(parent, false);
                    return man;
                });
                line->finalPosition = point("Final", {0, 0, 30});
                stories = &engine.CreateObject("Stories").AddComponent<EndScreenStoryController>();
                s.helper->storyController = stories;
                line->_storyController = stories;
                stories->fatWay = {point("Fat", {6, 0, 36})};
                stories->thinWay = {point("Thin", {-6, 0, 36})};
                rw::SceneObject& stage = *point("Stage", {0, 0, 50});
                story = &stage.AddComponent<FatBeautyStory>();
                story->playerStandPoint = &engine.CreateObject("Stand", &stage.transform());
                for (int i = 0; i < 8; ++i) {
                    Follower& man = MakeFollower({.position = {8.0f + i, 0, 50}, .look = i});
                    rw::SceneObject& knee = engine.CreateObject("Knee", &stage.transform());
                    // The place is relative to the stage at z = 50, so man 0 starts at x = 8, z =
                    // 50 and has his knee point at x = -4, z = 53.
                    knee.transform().SetLocalPosition({-4.0f + i, 0, 3});
                    story->followers.push_back({man.GetComponent<FollowerAnimation>(), &knee});
                    man.sceneObject().SetActive(false);
                }
                // All three entries of both lists hold the same story, so whichever entry is
                // picked, the same 8 men are used.
                for (int v = 0; v < 3; ++v) {
                    stories->beautyFatStories.push_back({story, {point("ToStage", {0, 0, 46})}, {}});
                    stories->beautyThinStories.push_back({story, {point("ToStage", {0, 0, 46})}, {}});
                }
                wheel = &MakeChooseStoryHub({}, s.helper);
            }
            engine.RunFrames(1);
            s.player->DoStop();
            const float dt = engine.headlessFrameTime();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            line->CreateFollowerLine();
            // The countdown starts only when a story has been recorded as played: 240 steps of
            // 1/60 s make the 4 s. The 3600-step cap ends a run that never gets there.
            int n = 0, left = 240;  // the story's own 4 s after it starts
            for (; n < 60 * 60 && left > 0; ++n) {
                // Checked before every step, so the wheel is pressed in the first frame that finds
                // it turning with its button enabled.
                if (wheel->isRotating && wheel->selectButton->IsInteractable()) wheel->OnClick();
                engine.Step(dt);
                if (!stories->playedStory.empty()) --left;
            }
            // Taken before the checks and the engine's destruction, so the sum holds just the
            // making of the line and the steps.
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            frames += n;
            state.PauseTiming();
            // A remaining countdown means the step cap was reached first. Such a run is reported
            // as an error, since its mean would describe only part of the sequence.
            if (line->followLines.size() != 43 || left > 0) {
                state.SkipWithError("the end of the level did not play through");
                break;
            }
        }
        state.ResumeTiming();
    }
    // For example, 0.5 s over 5000 frames is 0.1 ms a frame, a share of about 0.006. With no
    // frames counted the result is 0 instead of a division by zero.
    const double ms = frames ? seconds * 1000 / static_cast<double>(frames) : 0;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["frameMs"] = ms;
    state.counters["frameShare"] = ms / kFrameMs;
}
BENCHMARK(BM_TowerAndStory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
