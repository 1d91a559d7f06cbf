// A whole level played by the bot, headless, from the boot scene to its result: what a
// --bot --until-result run costs. Goal: at least 500 times faster than real time (`realTimeRatio`).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bot/bot.h"
#include "core/game_controller_state.h"
#include "core/game_helper.h"
#include "core/level_game.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/services/service_worker.h"
#include "platform/services/services.h"
#include "platform/system/paths.h"
#include "platform/system/prefs_store.h"
#include "platform/system/settings.h"
#include "player/player_controller.h"
#include "scenes/content_tables.h"
#include "scenes/game_scenes.h"

namespace {

// Plays whole levels in a loop: content and the store are set up once, while the run state,
// engine, services and bot are made afresh for each iteration. The bot acts, then the engine
// steps, until the level has a result. Game time and wall time add up over the iterations, and
// their ratio is the main counter.
void BM_BotPlaysALevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    rw::Log::SetEnabled(false);
    rw::Paths::SetContentDir(RUNWAY_DATA_DIR);
    rw::Settings::LoadDefault();
    rw::LoadAnimationContent(rw::Paths::ContentDir());
    LoadContentTables(rw::Paths::ContentDir());
    const auto data = std::filesystem::temp_directory_path() / "runway-bench-bot";
    std::filesystem::create_directories(data);
    rw::Paths::SetDataDir(data);
    rw::PrefsStore store;
    if (!store.Open(rw::PrefsStore::DefaultFile())) {
        state.SkipWithError("cannot open the store");
        return;
    }
    rw::PrefsStore::SetPrefs(&store);

    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        GameControllerState::ResetRun();
        LevelGame::Reset();
        // The clock also covers building and destroying the engine, so the ratio is for a whole
        // run and not for its frames alone.
        const auto start = std::chrono::steady_clock::now();
        {
            rw::Engine engine;
            rw::ServiceClock::FollowEngine(engine);
            rw::Services::InstallLocal(engine);
            RegisterScenes(engine.scenes(), BootOptions{false, level});
            engine.scenes().LoadScene(kBootSceneIndex);
            Bot bot(engine);
            const float dt = engine.headlessFrameTime();
            // The cap is 7200 steps, which at 1/60 s a step would be 120 s of play; it ends a run
            // whose bot gets stuck.
            for (int frame = 0; frame < 60 * 120 && !LevelResultKnown(); ++frame) {
                bot.Frame();
                engine.Step(dt);
            }
            // This does not leave the iteration, so the resets below still run after a failure.
            if (!LevelResultKnown()) state.SkipWithError("the bot did not finish the level");
            gameSeconds += engine.time().time;
        }
        // The inner scope has ended, so bot and engine are already destroyed when the services are
        // reset and the clock stops following that engine.
        rw::Services::Reset();
        rw::ServiceClock::UseRealTime();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The store is a local of this function, so the global pointer to it is cleared before it
    // goes.
    rw::PrefsStore::SetPrefs(nullptr);
    // For example, 60 game seconds played in 0.1 wall seconds give 600.
    state.counters["realTimeRatio"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["gameSeconds"] = gameSeconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotPlaysALevel)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
