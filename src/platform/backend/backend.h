#pragma once
// What the app drives: a window with its renderer, or nothing at all (headless).
//
//   auto backend = rw::CreateSdlBackend(config, &error);   // or rw::CreateHeadlessBackend()
//   while (!backend->ShouldQuit()) {
//       backend->PumpEvents(engine);
//       engine.Step(backend->FrameDelta());
//       backend->Render(engine);
//       backend->Present(engine);        // swap, then wait for the target frame rate
//   }
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/backend/gl_renderer.h"
#include "platform/backend/window.h"

namespace rw {

class Engine;

struct BackendConfig {
    WindowConfig window;
    std::string dataDir;        // sprites from dataDir/sprites
    bool statsOverlay = false;  // --stats
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    virtual void PumpEvents(Engine& engine) = 0;
    // Real seconds since the previous call (the first call: one frame of the target rate).
    virtual float FrameDelta(Engine& engine) = 0;
    virtual void Render(Engine& engine) = 0;
    virtual void Present(Engine& engine) = 0;
    virtual bool ShouldQuit() const = 0;
    virtual void RequestQuit() = 0;
    // Draws the current state at `size` (zero: the window's size) into a PNG.
    virtual bool SaveScreenshot(Engine& engine, const std::string& path, glm::ivec2 size = {0, 0},
                                std::string* error = nullptr) = 0;
    virtual const RenderStats& stats() const = 0;
    virtual void SetStatsOverlay(bool on) = 0;
};

// Opens the window and its GL 3.3 context; nullptr with a message when that cannot be had.
std::unique_ptr<Backend> CreateSdlBackend(const BackendConfig& config, std::string* error);
// Draws nothing, waits for nothing; screenshots fail with a message.
std::unique_ptr<Backend> CreateHeadlessBackend();

}  // namespace rw
