/*
 * Collects the work time of frames and the largest draw call count, then sums them up as one JSON
 * line. AddFrame only appends; sorting waits for JsonLine, which works on a copy and leaves the
 * recorded order alone.
 */
#include "app/run_stats.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/engine.h"

namespace app {
namespace {

// Nearest-rank percentile of sorted values.
float Percentile(const std::vector<float>& sorted, double p) {
    if (sorted.empty()) return 0;
    // With 5 values p50 gives rank 3, the middle one, and p99 rank 5, the largest. The clamp keeps
    // rank 0 from indexing before the start.
    const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void RunStats::AddFrame(double workSeconds, int drawCalls) {
    frameMs_.push_back(static_cast<float>(workSeconds * 1000.0));
    maxDrawCalls_ = std::max(maxDrawCalls_, drawCalls);
}

std::string RunStats::JsonLine(rw::Engine& engine) const {
    std::vector<float> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    nlohmann::ordered_json line;
    line["frames"] = engine.time().frameCount;
    line["gameSeconds"] = engine.time().time;
    line["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    line["frameMsP50"] = Percentile(sorted, 0.50);
    line["frameMsP99"] = Percentile(sorted, 0.99);
    line["frameMsMax"] = sorted.empty() ? 0.0f : sorted.back();
    line["maxDrawCalls"] = maxDrawCalls_;
    return nlohmann::ordered_json{{"stats", line}}.dump();
}

}  // namespace app
