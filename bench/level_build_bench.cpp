// Reading the largest level file and building its track, and the whole level scene: what a level
// costs before its first frame. Goal: under 30 ms on a 2-core machine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/level_game.h"
#include "platform/engine/animator_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/system/paths.h"
#include "scenes/content_tables.h"
#include "scenes/game_scenes.h"
#include "platform/physics/layer_mask.h"
#include "scenes/level_file.h"
#include "scenes/track_builder.h"

namespace {

const std::filesystem::path kLevels = std::filesystem::path(RUNWAY_DATA_DIR) / "levels";

// The level with the most pickups and road pieces.
std::filesystem::path LargestLevel() {
    std::filesystem::path best;
    size_t most = 0;
    for (int n = 1; n <= 15; ++n) {
        std::string error;
        auto level = LoadLevelFile(LevelFilePath(kLevels, n), error);
        if (!level) continue;
        const size_t size = level->pickups.size() + level->road.PieceCount();
        if (size > most) most = size, best = LevelFilePath(kLevels, n);
    }
    return best;
}

void BM_LoadLevel(benchmark::State& state) {
    const auto file = LargestLevel();
    for (auto _ : state) {
        std::string error;
        auto level = LoadLevelFile(file, error);
        if (!level) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

void BM_LoadAndBuildTrack(benchmark::State& state) {
    const auto file = LargestLevel();
    rw::LayerMask::LoadNames(std::filesystem::path(RUNWAY_DATA_DIR) / "physics_layers.json");
    rw::Engine engine;
    for (auto _ : state) {
        std::string error;
        auto level = LoadLevelFile(file, error);
        if (!level) {
            state.SkipWithError(error.c_str());
            break;
        }
        TrackBuild track = BuildTrack(*level);
        state.PauseTiming();
        engine.DestroyImmediate(*track.root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndBuildTrack)->Unit(benchmark::kMillisecond);

// The whole level scene as the game loads it: the file read, the track, the player, the camera,
// the HUD, and the first frame that wakes them. Each load also replaces the previous copy.
void BM_LoadLevelScene(benchmark::State& state) {
    const auto file = LargestLevel();
    const int level = std::stoi(file.stem().string().substr(std::string("MapLevel").size()));
    rw::Paths::SetContentDir(RUNWAY_DATA_DIR);
    rw::LoadAnimationContent(rw::Paths::ContentDir());
    LoadContentTables(rw::Paths::ContentDir());
    rw::Log::SetEnabled(false);
    rw::Engine engine;
    RegisterScenes(engine.scenes());
    for (auto _ : state) {
        engine.scenes().LoadScene(LevelGame::SceneName(level));
        engine.RunFrames(1);
    }
    state.counters["objects"] = static_cast<double>(engine.objects().size());
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
