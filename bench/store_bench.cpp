// The cost of one committed store write (WAL, synchronous=FULL, one transaction per write),
// as the game pays it on every property set. Files go to $TMPDIR (point it at a real disk to
// see the disk's flush cost; a tmpfs shows only SQLite's own work).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/prefs_store.h"

namespace {

class BenchDir {
public:
    BenchDir() {
        path_ = std::filesystem::temp_directory_path() / ("runway-store-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path file() const { return path_ / "prefs.db"; }

private:
    std::filesystem::path path_;
};

// Runs write once per iteration and reports the latency percentiles in microseconds.
template <class Write>
void MeasureWrites(benchmark::State& state, Write write) {
    BenchDir dir;
    rw::PrefsStore store;
    if (!store.Open(dir.file())) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        bool ok = write(store, i++);
        auto end = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("a write failed");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<size_t>(q * micros.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_StoreSetInt(benchmark::State& state) {
    // The same few keys over and over, like NUM_OF_KEY during a level.
    MeasureWrites(state, [](rw::PrefsStore& store, int i) {
        return store.SetInt("KEY_" + std::to_string(i % 8), i);
    });
}
BENCHMARK(BM_StoreSetInt);

void BM_StoreSetShopRecord(benchmark::State& state) {
    // A text the size of the stored skin record (7 ranks of 5 skins).
    std::string record = R"({"ranks":[)";
    for (int r = 0; r < 7; ++r) {
        record += R"({"skins":[)";
        for (int s = 0; s < 5; ++s) {
            record += R"({"productId":)" + std::to_string(s) + R"(,"adsWatched":)" + (s ? "0" : "5") + "}";
            if (s < 4) record += ",";
        }
        record += R"(],"selectedSkin":0})";
        if (r < 6) record += ",";
    }
    record += "]}";
    MeasureWrites(state, [&](rw::PrefsStore& store, int i) {
        record[record.size() - 5] = static_cast<char>('0' + i % 10);
        return store.SetString("SHOP_DATA", record);
    });
}
BENCHMARK(BM_StoreSetShopRecord);

}  // namespace

BENCHMARK_MAIN();
