#pragma once
// The user's data folder when --data-dir is not given, where desktop games keep their saves.
#include <filesystem>

namespace app {

// $XDG_DATA_HOME/runway, else ~/.local/share/runway, else ./runway-data.
std::filesystem::path DefaultDataFolder();

}  // namespace app
