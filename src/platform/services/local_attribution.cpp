/*
 * Writes each ad revenue report as one JSON line: the time of the call, then the report's fields
 * nested under a single key.
 */
#include "platform/services/local_attribution.h"

#include "platform/system/paths.h"

namespace rw {

LocalAttribution::LocalAttribution(std::filesystem::path file)
    : out_(file.empty() ? Paths::DataDir() / "attribution.jsonl" : std::move(file)) {}

void LocalAttribution::AdRevenue(const AdRevenueData& data) {
    Json line = Json::object();
    line["time"] = JsonLinesFile::NowText();
    // Nesting keeps the report's own fields apart from the time stamp at the top level.
    line["adRevenue"] = Json::object({
        {"adPlatform", data.adPlatform},
        {"currency", data.currency},
        {"revenue", data.revenue},
        {"adUnitId", data.adUnitId},
        {"adType", data.adType},
        {"adPrecision", data.adPrecision},
        {"networkName", data.networkName},
        {"placementName", data.placementName},
    });
    out_.Append(line);
}

}  // namespace rw
