// Reading the largest level file and building its track into a fresh scene: what a level scene
// pays before its first frame. Goal: under 30 ms on a 2-core machine.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/engine/engine.h"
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

}  // namespace

BENCHMARK_MAIN();
