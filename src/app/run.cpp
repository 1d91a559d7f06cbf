/*
 * Drives the engine frame by frame in one of three ways. In each, the beforeFrame hook runs ahead
 * of Step, so the bot's input is in place when the game advances. Headless and screenshot runs
 * step by the engine's fixed headless frame time, while a window run takes its step from the
 * backend. A backend that cannot be created, or a picture that cannot be saved, gives status 1; a
 * failed level only ends the run with 0, and main turns it into an error.
 */
#include "app/run.h"

#include <cstdio>

#include "platform/audio/audio_system.h"
#include "platform/backend/backend.h"
#include "platform/backend/sdl_audio.h"
#include "platform/engine/engine.h"
#include "platform/system/paths.h"

namespace app {
namespace {

constexpr float kDefaultHeadlessSeconds = 1.0f;

rw::BackendConfig MakeBackendConfig(const Options& options) {
    rw::BackendConfig config;
    config.dataDir = rw::Paths::ContentDir().string();
    config.statsOverlay = options.stats;
    return config;
}

// The game time the run lasts: --seconds, or until the result with a limit.
float RunLength(const Options& options) {
    if (options.untilResult) return options.seconds.value_or(kUntilResultLimit);
    return options.seconds.value_or(kDefaultHeadlessSeconds);
}

// A failure ends the run with or without --until-result, while a known result ends it only with
// that switch. Hooks may be unset, and calling an empty std::function throws, hence the tests.
bool Finished(const RunHooks& hooks, const Options& options) {
    if (hooks.failed && hooks.failed()) return true;
    return options.untilResult && hooks.finished && hooks.finished();
}

}  // namespace

int RunHeadless(rw::Engine& engine, const Options& options, const RunHooks& hooks) {
    const float dt = engine.headlessFrameTime();
    // Adding a half rounds to the nearest frame: 1 second at a step of 0.02 gives 50 even if the
    // division lands just below. Counting frames rather than game time also ends the run when the
    // game is paused.
    const int frames = static_cast<int>(RunLength(options) / dt + 0.5f);
    for (int frame = 0; frame < frames && !Finished(hooks, options); ++frame) {
        FrameTimer timer;
        if (hooks.beforeFrame) hooks.beforeFrame(engine);
        engine.Step(dt);
        if (hooks.stats) hooks.stats->AddFrame(timer.Seconds(), 0);
    }
    return 0;
}

int RunScreenshot(rw::Engine& engine, const Options& options, const RunHooks& hooks) {
    rw::BackendConfig config = MakeBackendConfig(options);
    config.window.hidden = true;
    config.window.vsync = false;
    std::string error;
    auto backend = rw::CreateSdlBackend(config, &error);
    if (!backend) {
        std::fprintf(stderr, "runway: no renderer for the screenshot: %s\n", error.c_str());
        return 1;
    }
    // Simulated frames, as headless, so the picture at a game time is the same on every machine.
    // The frame cap keeps a paused game (time scale 0) from running forever.
    const int maxFrames = static_cast<int>((options.screenshotAt + 60) / engine.headlessFrameTime());
    // The small margin absorbs rounding in the summed clock: at 4.99995 with --at 5 the loop stops
    // instead of stepping a frame too far. With --at 0 no frame is stepped.
    for (int frame = 0; engine.time().time + 1e-4f < options.screenshotAt && frame < maxFrames; ++frame) {
        if (hooks.failed && hooks.failed()) return 0;
        backend->PumpEvents(engine);
        if (hooks.beforeFrame) hooks.beforeFrame(engine);
        engine.Step(engine.headlessFrameTime());
    }
    // A 1080 x 1920 picture: the canvas's own resolution.
    if (!backend->SaveScreenshot(engine, options.screenshot, {1080, 1920}, &error)) {
        std::fprintf(stderr, "runway: screenshot failed: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int RunWindow(rw::Engine& engine, const Options& options, const RunHooks& hooks) {
    std::string error;
    auto backend = rw::CreateSdlBackend(MakeBackendConfig(options), &error);
    if (!backend) {
        std::fprintf(stderr, "runway: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    rw::StartSdlAudio(engine.System<rw::AudioSystem>());  // silent, and fine, without a device
    // A negative limit means the window stays open until it is closed or the run finishes.
    const float limit = options.seconds.value_or(options.untilResult ? kUntilResultLimit : -1.0f);
    while (!backend->ShouldQuit()) {
        backend->PumpEvents(engine);
        const float delta = backend->FrameDelta(engine);
        // Started after the events and the frame delta and read before Present, so the wait for
        // the display stays out of the work time.
        FrameTimer timer;
        if (hooks.beforeFrame) hooks.beforeFrame(engine);
        engine.Step(delta);
        backend->Render(engine);
        if (hooks.stats) hooks.stats->AddFrame(timer.Seconds(), backend->stats().drawCalls);
        backend->Present(engine);
        // Unscaled time is used so that a game paused by its time scale still reaches the limit.
        if (limit >= 0 && engine.time().unscaledTime >= limit) backend->RequestQuit();
        if (Finished(hooks, options)) backend->RequestQuit();
    }
    rw::StopSdlAudio();
    return 0;
}

}  // namespace app
