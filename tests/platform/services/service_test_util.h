#pragma once
// Helpers for the service tests: a data folder of its own per test and reading records back.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/json_lines.h"
#include "platform/system/paths.h"

namespace rw::test {

// A fresh folder, made the data folder while it lives.
class DataDirScope {
public:
    DataDirScope() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("runway-services-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
        previous_ = Paths::DataDir();
        Paths::SetDataDir(path_);
    }
    ~DataDirScope() {
        Paths::SetDataDir(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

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
