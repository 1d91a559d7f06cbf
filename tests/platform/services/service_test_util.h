#pragma once
// Helpers for the service tests: a data folder of its own per test and reading records back.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/json_lines.h"
#include "platform/system/paths.h"
#include "support/temp_dir.h"

namespace rw::test {

// A fresh folder, made the data folder while it lives.
class DataDirScope : public TempDir {
public:
    DataDirScope() : TempDir("runway-services"), previous_(Paths::DataDir()) { Paths::SetDataDir(path()); }
    ~DataDirScope() { Paths::SetDataDir(previous_); }

private:
    std::filesystem::path previous_;
};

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
