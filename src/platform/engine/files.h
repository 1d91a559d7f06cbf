#pragma once
// Whole files read or written in one go: settings, clips, fonts, sounds, ids, system files.
#include <cstddef>
#include <filesystem>
#include <functional>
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

// A name beside file that no other writer, in this process or another, is using.
std::filesystem::path UniqueSiblingPath(const std::filesystem::path& file, std::string_view tag = "tmp");

enum class CreateResult { Created, AlreadyThere, Failed };

// Puts the finished file temp in place as file unless file exists already; temp is gone
// afterwards either way. Two writers racing for a new file leave one of theirs, whole.
CreateResult MoveIntoPlaceIfAbsent(const std::filesystem::path& temp, const std::filesystem::path& file);

// Creates file with the whole content unless it exists already (then AlreadyThere, untouched).
// Creates missing parent folders.
CreateResult WriteFileIfAbsent(const std::filesystem::path& file, std::string_view content);

// A line of text kept in a file, such as an id: the file's text (trimmed) when valid takes it,
// else a new one from make, stored. Runs racing to create the missing file all end with the
// text of the first one to store it; a file whose text valid refuses is replaced.
struct KeptLine {
    enum class Source { Read, Created, Replaced, NotStored };
    std::string text;
    Source source = Source::Read;
};
KeptLine ReadOrCreateLine(const std::filesystem::path& file, const std::function<bool(const std::string&)>& valid,
                          const std::function<std::string()>& make);

}  // namespace rw
