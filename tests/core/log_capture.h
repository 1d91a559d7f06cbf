/*
 * Turns logging on and registers a sink that copies each line it receives into a list, until the
 * destructor removes the sink. Texts and Has search that list.
 */
#pragma once
// Collects the log lines written while it lives.
#include <string>
#include <vector>

#include "platform/engine/log.h"

class LogCapture {
public:
    LogCapture() {
        rw::Log::SetEnabled(true);
        id_ = rw::Log::AddSink([this](rw::LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { rw::Log::RemoveSink(id_); }

    struct Line {
        rw::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;

    std::vector<std::string> Texts(rw::LogLevel level) const {
        std::vector<std::string> out;
        for (auto& l : lines) {
            if (l.level == level) out.push_back(l.text);
        }
        return out;
    }
    // Matches part of a line at any level, while Texts returns whole lines of one exact level.
    bool Has(const std::string& text) const {
        for (auto& l : lines) {
            if (l.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

private:
    int id_ = 0;
};
