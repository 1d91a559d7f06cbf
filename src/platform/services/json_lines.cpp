/*
 * Keeps a log of JSON records, one per line, that several threads may append to. Append builds the
 * whole line before taking the lock, then opens the file if it is not open yet and writes under
 * the lock. The descriptor stays open until destruction, and a failed open is tried again at the
 * next Append.
 */
#include "platform/services/json_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

#include "platform/engine/log.h"

namespace rw {

JsonLinesFile::JsonLinesFile(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string JsonLinesFile::NowText() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // The remainder of the milliseconds since the epoch: 1714564800123 leaves 123.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[64];
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024-05.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return buffer;
}

bool JsonLinesFile::Append(const Json& record) {
    std::string line;
    if (record.is_object() && !record.contains("time")) {
        // Rebuilt rather than added to, because the record is const and "time" is to be inserted
        // first.
        Json stamped = Json::object();
        stamped["time"] = NowText();
        for (auto it = record.begin(); it != record.end(); ++it) stamped[it.key()] = it.value();
        line = stamped.dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
        // Invalid UTF-8 is replaced instead of making dump throw. Records that are not objects are
        // written without a time.
        line = record.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    line += '\n';

    std::lock_guard lock(mutex_);
    if (fd_ < 0) {
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        fd_ = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            if (!failed_) Log::Error("Cannot open " + file_.string() + ": " + std::strerror(errno));
            failed_ = true;
            return false;
        }
    }
    // O_APPEND makes each write land whole at the end; a short write only happens on a full disk.
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, data, left);
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!failed_) Log::Error("Cannot write " + file_.string() + ": " + std::strerror(errno));
            failed_ = true;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    // A success re-arms the error line: a run of failures logs once, and a later run logs again.
    failed_ = false;
    return true;
}

std::vector<Json> JsonLinesFile::ReadAll(const std::filesystem::path& file) {
    std::vector<Json> out;
    std::ifstream in(file);
    std::string line;
    // A missing file yields no lines and so an empty result, the same as an empty file.
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::optional<Json> record = ParseJson(line)) out.push_back(std::move(*record));
    }
    return out;
}

}  // namespace rw
