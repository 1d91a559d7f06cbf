/*
 * Picks the user's save folder from the environment; an empty variable counts as unset, and the
 * folder is not created here.
 */
#include "app/data_folder.h"

#include <cstdlib>

namespace app {

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "runway";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "runway";
    }
    return std::filesystem::current_path() / "runway-data";
}

}  // namespace app
