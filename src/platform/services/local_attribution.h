#pragma once
// The local attribution service: each ad revenue report appended to "attribution.jsonl" in
// the data folder, fields in the record's order.
#include <filesystem>

#include "platform/services/attribution.h"
#include "platform/services/json_lines.h"

namespace rw {

class LocalAttribution : public AttributionService {
public:
    // Paths::DataDir() / "attribution.jsonl" unless a file is given.
    explicit LocalAttribution(std::filesystem::path file = {});

    void AdRevenue(const AdRevenueData& data) override;
    const std::filesystem::path& file() const { return out_.file(); }

private:
    JsonLinesFile out_;
};

}  // namespace rw
