#pragma once
// JsonLinesFile: records appended as one JSON line each, in the file before Append returns.
//
// Each line is written with one write() on a file opened for appending, so a line whose Append
// returned survives a kill of the game, and lines from several threads never mix. There is no
// fsync: callers are on the main thread, and a sync per record would stall frames.
// A file that cannot be opened or written gives one error line in the log and Append false.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/json_record.h"

namespace rw {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path file);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // Adds "time" (UTC, ISO 8601 with milliseconds) first when the record has none.
    bool Append(const Json& record);

    // Every line of a file parsed; unreadable lines are skipped (tests, tools).
    static std::vector<Json> ReadAll(const std::filesystem::path& file);
    // "2024-05-01T12:00:00.123Z".
    static std::string NowText();

private:
    std::filesystem::path file_;
    std::mutex mutex_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace rw
