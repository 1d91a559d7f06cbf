#include "platform/engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/engine/text.h"

namespace rw {
namespace {

bool WriteWhole(const std::filesystem::path& file, std::string_view content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.flush();
    return static_cast<bool>(out);
}

void MakeParent(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
}

}  // namespace

namespace {
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};
}  // namespace

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error, std::size_t maxBytes) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Non-blocking, so that opening a FIFO with no writer returns at once and is then refused.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return fail(tooLarge);

    // Read to the end rather than to st_size: files under /proc report a size of 0, and a file
    // may grow while it is read.
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        if (content.size() + static_cast<std::size_t>(n) > maxBytes) return fail(tooLarge);
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

std::filesystem::path UniqueSiblingPath(const std::filesystem::path& file, std::string_view tag) {
    // The process id keeps processes apart, the counter threads, the random part a reused pid.
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    std::string suffix = ".";
    suffix.append(tag);
    for (unsigned long long part : {static_cast<unsigned long long>(::getpid()), static_cast<unsigned long long>(salt),
                                    static_cast<unsigned long long>(counter.fetch_add(1))}) {
        suffix += '-';
        suffix += std::to_string(part);
    }
    std::filesystem::path out = file;
    out += suffix;
    return out;
}

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content) {
    std::error_code ec;
    MakeParent(file);
    const std::filesystem::path temp = UniqueSiblingPath(file);
    if (!WriteWhole(temp, content)) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, file, ec);
    if (!ec) return true;
    std::filesystem::remove(temp, ec);
    return false;
}

CreateResult MoveIntoPlaceIfAbsent(const std::filesystem::path& temp, const std::filesystem::path& file) {
    std::error_code ec;
    CreateResult result = CreateResult::Failed;
    // A hard link is made only where no file is: the check and the creation are one step.
    if (::link(temp.c_str(), file.c_str()) == 0) {
        result = CreateResult::Created;
    } else if (errno == EEXIST) {
        result = CreateResult::AlreadyThere;
    } else if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        result = CreateResult::AlreadyThere;
    } else {
        // No hard links on this file system (some FAT or FUSE mounts): a rename, which a writer
        // racing in the same instant could overtake.
        std::filesystem::rename(temp, file, ec);
        if (!ec) return CreateResult::Created;
    }
    std::filesystem::remove(temp, ec);
    return result;
}

CreateResult WriteFileIfAbsent(const std::filesystem::path& file, std::string_view content) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return CreateResult::AlreadyThere;
    MakeParent(file);
    const std::filesystem::path temp = UniqueSiblingPath(file);
    if (!WriteWhole(temp, content)) {
        std::filesystem::remove(temp, ec);
        return CreateResult::Failed;
    }
    return MoveIntoPlaceIfAbsent(temp, file);
}

KeptLine ReadOrCreateLine(const std::filesystem::path& file, const std::function<bool(const std::string&)>& valid,
                          const std::function<std::string()>& make) {
    auto read = [&] { return std::string(Trim(ReadFile(file).value_or(""))); };
    KeptLine kept;
    kept.text = read();
    if (valid(kept.text)) return kept;

    std::string made = make();
    switch (WriteFileIfAbsent(file, made + "\n")) {
        case CreateResult::Created:
            return {made, KeptLine::Source::Created};
        case CreateResult::AlreadyThere:
            // Another run may have stored its line since the read: that one is the folder's.
            kept.text = read();
            if (valid(kept.text)) return kept;
            break;
        case CreateResult::Failed:
            return {made, KeptLine::Source::NotStored};
    }
    if (!WriteFileAtomic(file, made + "\n")) return {made, KeptLine::Source::NotStored};
    return {made, KeptLine::Source::Replaced};
}

}  // namespace rw
