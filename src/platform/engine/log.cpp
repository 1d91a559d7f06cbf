/*
 * Sends log lines to stderr and to registered sinks, and counts errors. The static calls share one
 * LogState behind its mutex; Write takes what it needs under the lock, then prints and calls the
 * sinks without it.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace rw {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    int errors = 0;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    // Services complete on worker threads and may log, so the state is locked.
    std::vector<Sink> sinks;
    bool show = false;
    {
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (level == LogLevel::Error) ++s.errors;
        // While disabled, an error is still counted and printed but reaches no sink, because sinks
        // are copied only when enabled.
        show = s.enabled || level == LogLevel::Error;
        if (s.enabled) {
            // Copied so the calls run after the lock is released: a sink that logs or removes
            // itself would otherwise lock the same non-recursive mutex again.
            for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
        }
    }
    if (show) {
        // A string_view need not end in a zero byte, so its length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    for (auto& sink : sinks) sink(level, text);
}

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}

bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    int id = State().nextId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](auto& entry) { return entry.first == id; });
}

// nextId is not rewound, so an id from before the reset cannot remove a sink added after it.
void Log::Reset() {
    std::lock_guard lock(State().mutex);
    State().enabled = true;
    State().sinks.clear();
}

int Log::ErrorCount() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}

}  // namespace rw
