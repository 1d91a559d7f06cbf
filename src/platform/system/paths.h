#pragma once
// Where the run keeps its files: the user's data folder and the game's content folder.
#include <filesystem>

namespace rw {

class Paths {
public:
    // The user's data folder (store, device id, service records). Set by the app before
    // anything is stored; created if missing. Unset, it is the current directory.
    static void SetDataDir(const std::filesystem::path& dir);
    static std::filesystem::path DataDir();

    // The data/ folder of the game's content (levels, settings, clips). Unset: "data".
    static void SetContentDir(const std::filesystem::path& dir);
    static std::filesystem::path ContentDir();

    // Both unset again (tests).
    static void Reset();
};

}  // namespace rw
