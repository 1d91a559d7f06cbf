#pragma once
// The engine's log: information, warning and error lines behind one on/off switch.
#include <functional>
#include <string>
#include <string_view>

namespace rw {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // The debug switch. Off hides information and warning lines; errors always reach stderr
    // so that a failure is never silent.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Extra receivers (tests, the on-screen console). Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static int ErrorCount();

    // Switch on and no extra receivers, as at start-up (tests). The error count keeps growing.
    static void Reset();
};

}  // namespace rw
