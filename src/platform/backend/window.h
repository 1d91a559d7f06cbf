#pragma once
// The window-and-input backend: one small interface, so a browser build can add its own beside
// the SDL one. A window owns the GL context the renderer draws with.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace rw {

class Engine;

struct WindowConfig {
    std::string title = "Runway";
    int width = 540;          // portrait by default; the 1080 x 1920 canvas scales to it
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool hidden = false;      // no visible window (screenshots, tests)
    bool vsync = true;
    // Use SDL's offscreen video driver (Mesa, no display needed). Also chosen by itself when
    // there is no display and SDL_VIDEODRIVER is unset.
    bool offscreen = false;
};

class Window {
public:
    virtual ~Window() = default;
    virtual bool Open(const WindowConfig& config, std::string* error) = 0;
    // Hands pending events to the engine: pointer, keys and text to Input, the drawable size to
    // Screen, focus changes to Engine::SetApplicationFocus. F11 toggles full screen.
    virtual void PumpEvents(Engine& engine) = 0;
    virtual void Swap() = 0;
    virtual glm::ivec2 size() const = 0;  // drawable pixels
    virtual bool ShouldQuit() const = 0;
    virtual void RequestQuit() = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
};

std::unique_ptr<Window> CreateSdlWindow();

}  // namespace rw
