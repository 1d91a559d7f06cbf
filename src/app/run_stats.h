#pragma once
// What --stats prints at exit: one JSON line with the frames, game and wall seconds, the work
// time of a frame (step and render, without the wait for the display) at p50, p99 and max, and
// the most draw calls in a frame.
#include <chrono>
#include <string>
#include <vector>

namespace rw {
class Engine;
}

namespace app {

class RunStats {
public:
    RunStats() : started_(std::chrono::steady_clock::now()) {}

    // One frame's work in seconds and its draw calls (0 headless).
    void AddFrame(double workSeconds, int drawCalls);
    std::string JsonLine(rw::Engine& engine) const;

private:
    std::chrono::steady_clock::time_point started_;
    std::vector<float> frameMs_;
    int maxDrawCalls_ = 0;
};

// Times a frame's work from its construction.
class FrameTimer {
public:
    FrameTimer() : start_(std::chrono::steady_clock::now()) {}
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace app
