#pragma once
// Whole files read in one go: settings, clips, fonts, sounds, system files.
#include <filesystem>
#include <optional>
#include <string>

namespace rw {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFile(const std::filesystem::path& file);

}  // namespace rw
