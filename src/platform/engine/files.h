#pragma once
// Whole files read or written in one go: settings, clips, fonts, sounds, ids, system files.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

// Larger files are refused: nothing read whole comes near this.
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{64} << 20;

// The file's bytes, or nothing when it is not a regular file (a FIFO, a device, a folder), cannot
// be opened or read, or holds more than maxBytes; error (if given) then says why, e.g.
// "not a regular file" or "No such file or directory". Never blocks on a FIFO.
std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error = nullptr,
                                    std::size_t maxBytes = kMaxReadFileBytes);

// Writes beside the file, then renames over it, so a kill leaves the old content or the new,
// never half of it. Creates missing parent folders. False, with the old file kept, on failure.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content);

}  // namespace rw
