/*
 * Holds the two folders of the run in one process-wide state behind a mutex; the getters return
 * copies, so no caller keeps a reference past the lock.
 */
#include "platform/system/paths.h"

#include <mutex>
#include <system_error>

#include "platform/engine/log.h"

namespace rw {
namespace {

struct PathState {
    std::mutex mutex;
    std::filesystem::path dataDir = ".";
    std::filesystem::path contentDir = "data";
};

PathState& State() {
    static PathState state;
    return state;
}

}  // namespace

void Paths::SetDataDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged: the folder is set all the same.
    if (ec) Log::Error("cannot create the data folder " + dir.string() + ": " + ec.message());
    std::lock_guard lock(State().mutex);
    State().dataDir = dir;
}

std::filesystem::path Paths::DataDir() {
    std::lock_guard lock(State().mutex);
    return State().dataDir;
}

void Paths::SetContentDir(const std::filesystem::path& dir) {
    std::lock_guard lock(State().mutex);
    State().contentDir = dir;
}

std::filesystem::path Paths::ContentDir() {
    std::lock_guard lock(State().mutex);
    return State().contentDir;
}

void Paths::Reset() {
    // A fresh PathState supplies the defaults, so they stand in one place; its mutex rules out
    // assigning it whole.
    const PathState unset;
    std::lock_guard lock(State().mutex);
    State().dataDir = unset.dataDir;
    State().contentDir = unset.contentDir;
}

}  // namespace rw
