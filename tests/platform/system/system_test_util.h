/*
 * Gives tests a throwaway folder, whole-file reading and writing, and a recorder of log lines. The
 * two classes tie their effect to a scope: the constructor makes the folder or adds the log sink,
 * and the destructor takes it away again. A path made with the folder's slash operator is what the
 * file helpers take. The recorder's sink and its readers share one list under a mutex, so lines
 * may arrive from another thread.
 */
#pragma once
// Small helpers for the machine-service tests: a temporary folder and a log recorder.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/log.h"

namespace rw::test {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random numbers keep test processes that run side by side out of each other's folder.
        path_ = std::filesystem::temp_directory_path() /
                ("runway-system-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, a failed removal is ignored. An exception leaving a destructor would
        // end the test process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Records the log lines written while it lives.
class LogCapture {
public:
    LogCapture() {
        wasEnabled_ = Log::Enabled();
        Log::SetEnabled(true);
        id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() {
        // The sink holds a pointer to this object, so it goes before the members it writes to.
        Log::RemoveSink(id_);
        Log::SetEnabled(wasEnabled_);
    }
    std::vector<std::string> Lines(LogLevel level) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& [l, text] : lines_) {
            if (l == level) out.push_back(text);
        }
        return out;
    }
    std::vector<std::string> errors() const { return Lines(LogLevel::Error); }
    std::vector<std::string> warnings() const { return Lines(LogLevel::Warning); }

private:
    struct Line { LogLevel level; std::string text; };
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int id_ = 0;
    bool wasEnabled_ = true;
};

}  // namespace rw::test
