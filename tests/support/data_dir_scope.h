#pragma once
// A fresh folder made the run's data folder while it lives; the one before comes back after.
#include <filesystem>

#include "platform/system/paths.h"
#include "support/temp_dir.h"

namespace rw::test {

class DataDirScope : public TempDir {
public:
    // The data folder is the fresh folder itself, or `sub` inside it (made by Paths::SetDataDir).
    explicit DataDirScope(const std::filesystem::path& sub = {})
        : TempDir("runway-data"), previous_(Paths::DataDir()) {
        Paths::SetDataDir(sub.empty() ? path() : path() / sub);
    }
    ~DataDirScope() { Paths::SetDataDir(previous_); }

private:
    std::filesystem::path previous_;
};

}  // namespace rw::test
