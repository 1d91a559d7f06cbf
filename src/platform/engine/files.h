#pragma once
// Whole files read or written in one go: settings, clips, fonts, sounds, ids, system files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

// Writes beside the file, then renames over it, so a kill leaves the old content or the new,
// never half of it. Creates missing parent folders. False, with the old file kept, on failure.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content);

}  // namespace rw
