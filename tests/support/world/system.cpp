// The system library's process-wide state. Each test gets an empty data folder and an empty run
// store: one of each for the whole program, emptied at every reset, so a scope that puts an
// earlier data folder back never finds it gone.
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/system/device.h"
#include "platform/system/paths.h"
#include "platform/system/prefs_store.h"
#include "platform/system/random.h"
#include "platform/system/settings.h"
#include "support/temp_dir.h"
#include "support/world_parts.h"

namespace rw::test {
namespace {

const std::filesystem::path& WorldDataDir() {
    static const TempDir dir("runway-world");
    return dir.path();
}

void EmptyDataDir() {
    const std::filesystem::path& dir = WorldDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
}

PrefsStore& WorldStore() {
    static PrefsStore store;
    return store;
}

[[maybe_unused]] const bool registered =
    AddWorldPart(40, "settings", [] { Settings::Clear(); }) &&
    AddWorldPart(40, "random numbers", [] { Random::InitState(kWorldSeed); }) &&
    AddWorldPart(40, "device",
                 [] {
                     Device::ForgetCachedIdentifier();
                     Device::SetReachabilityOverride(std::nullopt);
                 }) &&
    AddWorldPart(40, "paths",
                 [] {
                     Paths::Reset();
                     EmptyDataDir();
                     Paths::SetDataDir(WorldDataDir());
                 }) &&
    AddWorldPart(40, "run store", [] {
        PrefsStore::ResetPrefs();
        WorldStore().OpenInMemory();
        PrefsStore::SetPrefs(&WorldStore());
    });

}  // namespace
}  // namespace rw::test
