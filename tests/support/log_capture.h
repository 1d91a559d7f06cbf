/*
 * Registers a sink with Log that copies lines into a vector, which tests then query by level, by
 * text or by count. The sink and the queries share one mutex and the lists are returned as copies,
 * so lines may keep arriving while a test reads.
 */
#pragma once
// Records the log lines written while it lives (with the log switched on), from any thread.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/log.h"

namespace rw::test {

class LogCapture {
public:
    LogCapture() {
        // Read before the switch is changed, or the destructor would always leave the log on.
        wasEnabled_ = Log::Enabled();
        Log::SetEnabled(true);
        id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() {
        // The sink holds a pointer to this object, so it has to go before the members do.
        Log::RemoveSink(id_);
        Log::SetEnabled(wasEnabled_);
    }
    // A copy would remove the same sink a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines(LogLevel level) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& line : lines_) {
            if (line.level == level) out.push_back(line.text);
        }
        return out;
    }
    // Every line, whatever its level, in order.
    std::vector<std::string> all() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& line : lines_) out.push_back(line.text);
        return out;
    }
    std::vector<std::string> errors() const { return Lines(LogLevel::Error); }
    std::vector<std::string> warnings() const { return Lines(LogLevel::Warning); }
    // Whether any line contains text.
    bool Has(std::string_view text) const {
        std::lock_guard lock(mutex_);
        for (auto& line : lines_) {
            if (line.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }
    // Takes no lock itself: size() does, and locking this mutex twice on one thread is undefined.
    bool empty() const { return size() == 0; }

private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int id_ = 0;
    bool wasEnabled_ = true;
};

}  // namespace rw::test
