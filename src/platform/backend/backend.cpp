/*
 * Provides the two backends: one drives an SDL window, a GL renderer and a frame pacer, the other
 * does no drawing and no waiting. In the window backend FrameDelta measures the step, Render
 * draws, and Present swaps and then waits out the frame. The pacer keeps one timestamp for
 * measuring and another for waiting, so the two do not disturb each other. The headless backend
 * takes its step from the engine and quits only on request.
 */
#include "platform/backend/backend.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/engine.h"

namespace rw {
namespace {

// Sleeps most of the wait and spins the last millisecond, for an even frame rate.
class FramePacer {
public:
    FramePacer() : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())), last_(SDL_GetPerformanceCounter()) {}

    void Wait(int targetFrameRate) {
        // A target of zero or less means no limit.
        if (targetFrameRate <= 0) return;
        const double frame = 1.0 / targetFrameRate;
        for (;;) {
            const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - presented_) / frequency_;
            const double left = frame - elapsed;
            if (left <= 0) break;
            // At 60 fps with 5 ms gone, 11.67 ms are left and the sleep is 10 ms. The remaining
            // 1.67 ms is below the 2 ms limit and is spun away, since a sleep can overrun.
            if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
        }
        // Taken after the wait instead of adding one frame to the old value, so a late frame is
        // not followed by a rush of short ones.
        presented_ = SDL_GetPerformanceCounter();
    }

    float Delta(int targetFrameRate) {
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first call has no earlier frame to measure from, so it returns one nominal frame, at
        // 60 fps if there is no target.
        float d = first_ ? 1.0f / static_cast<float>(targetFrameRate > 0 ? targetFrameRate : 60)
                         : static_cast<float>(static_cast<double>(now - last_) / frequency_);
        first_ = false;
        last_ = now;
        // Smoothed for the stats overlay.
        fpsFrame_ = fpsFrame_ * 0.9f + d * 0.1f;
        // The caller gets the raw time; the average, where a new frame weighs a tenth, serves only
        // smoothedFrame.
        return d;
    }
    float smoothedFrame() const { return fpsFrame_; }

private:
    double frequency_;
    Uint64 last_;
    Uint64 presented_ = SDL_GetPerformanceCounter();
    bool first_ = true;
    float fpsFrame_ = 1.0f / 60;
};

class SdlBackend final : public Backend {
public:
    explicit SdlBackend(const BackendConfig& config) : config_(config) {}

    // The order matters: the renderer's Init needs the context the window opens, and the pacer
    // comes last so its clocks do not count the setup. The other methods use these members
    // unchecked, so they may be called only after this has succeeded.
    bool Open(std::string* error) {
        window_ = CreateSdlWindow();
        if (!window_->Open(config_.window, error)) return false;
        GlRendererConfig rc;
        rc.dataDir = config_.dataDir;
        rc.statsOverlay = config_.statsOverlay;
        renderer_ = std::make_unique<GlRenderer>(rc);
        if (!renderer_->Init(error)) return false;
        pacer_ = std::make_unique<FramePacer>();
        return true;
    }

    ~SdlBackend() override {
        // After a failed Open the renderer may not exist yet; resetting an empty pointer does
        // nothing.
        renderer_.reset();  // while the context lives
        window_.reset();
    }

    bool headless() const override { return false; }
    void PumpEvents(Engine& engine) override { window_->PumpEvents(engine); }
    float FrameDelta(Engine& engine) override { return pacer_->Delta(engine.time().targetFrameRate); }

    void Render(Engine& engine) override {
        const float frame = pacer_->smoothedFrame();
        // The overlay takes frames per second and milliseconds: a smoothed frame of 0.02 s gives
        // 50 and 20.
        renderer_->SetFrameTiming(frame > 0 ? 1.0f / frame : 0, frame * 1000);
        renderer_->Render(engine, window_->size(), 0);
    }

    void Present(Engine& engine) override {
        // Swapping first shows the finished image at once. Time the swap itself spends blocking
        // counts towards the frame, so Wait adds only the rest.
        window_->Swap();
        pacer_->Wait(engine.time().targetFrameRate);
    }

    bool ShouldQuit() const override { return window_->ShouldQuit(); }
    void RequestQuit() override { window_->RequestQuit(); }

    bool SaveScreenshot(Engine& engine, const std::string& path, glm::ivec2 size, std::string* error) override {
        // One side of zero or less is enough to replace both with the window's size.
        if (size.x <= 0 || size.y <= 0) size = window_->size();
        return renderer_->SaveScreenshot(engine, path, size, error);
    }

    const RenderStats& stats() const override { return renderer_->stats(); }
    void SetStatsOverlay(bool on) override { renderer_->SetStatsOverlay(on); }

private:
    BackendConfig config_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<FramePacer> pacer_;
};

class HeadlessBackend final : public Backend {
public:
    bool headless() const override { return true; }
    void PumpEvents(Engine&) override {}
    // No clock is read, so the step does not depend on how fast the machine runs.
    float FrameDelta(Engine& engine) override { return engine.headlessFrameTime(); }
    void Render(Engine&) override {}
    void Present(Engine&) override {}
    bool ShouldQuit() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }
    bool SaveScreenshot(Engine&, const std::string&, glm::ivec2, std::string* error) override {
        if (error) *error = "screenshots need the window backend";
        return false;
    }
    const RenderStats& stats() const override { return stats_; }
    void SetStatsOverlay(bool) override {}

private:
    bool quit_ = false;
    // Nothing here writes to it; it exists so that stats() has something to refer to.
    RenderStats stats_;
};

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const BackendConfig& config, std::string* error) {
    auto backend = std::make_unique<SdlBackend>(config);
    // On failure the partly opened backend is destroyed on return, which closes whatever had been
    // opened.
    if (!backend->Open(error)) return nullptr;
    return backend;
}

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace rw
