#pragma once
// Helpers for the service tests: a data folder of its own per test and reading records back.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/json_lines.h"
#include "support/data_dir_scope.h"

namespace rw::test {

inline std::vector<Json> Records(const std::filesystem::path& file) { return JsonLinesFile::ReadAll(file); }

// The records of a file that carry a field, in order.
inline std::vector<Json> RecordsWith(const std::filesystem::path& file, const std::string& field) {
    std::vector<Json> out;
    for (auto& r : Records(file)) {
        if (r.contains(field)) out.push_back(r);
    }
    return out;
}

}  // namespace rw::test
