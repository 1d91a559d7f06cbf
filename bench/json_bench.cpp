// Parse time against the number of members of one object: our parser, a record read and the
// remote values (both through it) stay linear; the library's own ordered parse, shown beside
// for scale, is quadratic (each new member is searched for among the ones before).
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/json_text.h"
#include "platform/services/local_remote_config.h"
#include "platform/system/json_record.h"

namespace {

// {"k0":0,"k1":1,...} with n members, plus extra members in front.
std::string ObjectOf(int64_t n, const std::string& front = {}) {
    std::string text = "{" + front;
    for (int64_t i = 0; i < n; ++i) {
        if (i > 0 || !front.empty()) text += ',';
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

struct Skin {
    int productId = 0;
    int adsWatched = 0;
};
RW_JSON_RECORD(Skin, productId, adsWatched)
struct Rank {
    std::vector<Skin> skins;
    int selectedSkin = 0;
};
RW_JSON_RECORD(Rank, skins, selectedSkin)
struct Shop {
    std::vector<Rank> ranks;
};
RW_JSON_RECORD(Shop, ranks)

void BM_ParseJson(benchmark::State& state) {
    const std::string text = ObjectOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(rw::ParseJson(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseJson)->RangeMultiplier(4)->Range(1 << 8, 1 << 18)->Complexity(benchmark::oN);

void BM_LibraryOrderedParse(benchmark::State& state) {
    const std::string text = ObjectOf(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(rw::Json::parse(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibraryOrderedParse)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity(benchmark::oNSquared);

// A stored shop record carrying n members it does not know.
void BM_RecordWithUnknownMembers(benchmark::State& state) {
    const std::string text =
        ObjectOf(state.range(0), R"("ranks":[{"skins":[{"productId":1,"adsWatched":0}],"selectedSkin":0}])");
    for (auto _ : state) {
        Shop shop;
        if (!rw::FromJsonText(text, shop)) state.SkipWithError("not read");
        benchmark::DoNotOptimize(shop);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecordWithUnknownMembers)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity(benchmark::oN);

void BM_RemoteValues(benchmark::State& state) {
    const std::string text = ObjectOf(state.range(0));
    for (auto _ : state) {
        std::map<std::string, std::string> values;
        std::string error;
        if (!rw::LocalRemoteConfig::ParseValues(text, values, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(values);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RemoteValues)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
