// Level files: bytes through ParseLevel, then what the reader promises of a level it accepted.
// links: rw_engine
// sources: src/scenes/level_file.cpp
// seeds: data/levels/*.json
// max_len: 65536
// dict: fuzz/json.dict
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "scenes/level_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rw::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto level = ParseLevel(rw::fuzz::Text(data, size), "fuzz.json", error);
    if (!level) {
        if (error.rfind("fuzz.json: ", 0) != 0) std::abort();  // every refusal names the file
        return 0;
    }
    if (!error.empty() || level->road.sections.empty()) std::abort();
    const float start = level->road.StartZ(), end = level->road.EndZ();
    if (!(level->stopLineZ >= start && level->successLineZ > level->stopLineZ && level->successLineZ <= end)) std::abort();
    for (const auto& p : level->pickups) {
        if (!std::isfinite(p.place.x) || p.place.z < start || p.place.z > end) std::abort();
        if (!std::isfinite(level->road.HeightAt(p.place.z))) std::abort();
    }
    for (const auto& s : level->slopes) {
        if (s.path.empty()) std::abort();
    }
    if (level->road.PieceCount() > LevelFileLimits::kMaxPieces) std::abort();
    (void)CheckLevelRules(*level);
    return 0;
}
