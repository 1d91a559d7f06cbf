/*
 * Implements the Window interface on SDL with an OpenGL 3.3 core context. Once Open has succeeded,
 * PumpEvents turns SDL events into queued Input calls and focus changes on the Engine, and Swap
 * shows the finished back buffer. Pointer positions and sizes are both in drawable pixels, not
 * window units, so they agree on high-density screens. A quit event only raises the flag that
 * ShouldQuit reports; the destructor releases the SDL objects.
 */
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/backend/window.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input.h"

namespace rw {
namespace {

// Uses keycodes, so letters follow the keyboard layout and not the physical position. A key
// without a case gives Key::None, which PumpEvents drops.
Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_w: return Key::W;
        case SDLK_s: return Key::S;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_F1: return Key::F1;
        case SDLK_F11: return Key::F11;
        case SDLK_F12: return Key::F12;
        default: return Key::None;
    }
}

class SdlWindow final : public Window {
public:
    // The context goes before its window and the video subsystem last. Each is tested because Open
    // can fail halfway and leaves the cleanup to this destructor.
    ~SdlWindow() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open(const WindowConfig& config, std::string* error) override {
        // With neither display variable set, the offscreen driver is chosen unless SDL_VIDEODRIVER
        // names one. The hint has to be in place before SDL_InitSubSystem, which picks the driver.
        const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
        if (config.offscreen || (noDisplay && !std::getenv("SDL_VIDEODRIVER"))) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        } else {
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // a window after an offscreen one
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = std::string("SDL video: ") + SDL_GetError();
            return false;
        }
        initialised_ = true;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
        if (!window_) {
            if (error) *error = std::string("SDL window: ") + SDL_GetError();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            if (error) *error = std::string("OpenGL 3.3 context: ") + SDL_GetError();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        // epoxy reports the version as major * 10 + minor, so 33 is 3.3, and it needs the context
        // made current above.
        if (epoxy_gl_version() < 33) {
            if (error) *error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version());
            return false;
        }
        // If the driver refuses vsync, swaps run without waiting and Open still succeeds.
        if (config.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
        if (!config.vsync) SDL_GL_SetSwapInterval(0);
        fullscreen_ = config.fullscreen;
        Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", video driver " + SDL_GetCurrentVideoDriver());
        return true;
    }

    // Turns window units with y down into drawable pixels with y up. For an 800 x 600 window drawn
    // at 1600 x 1200 both scales are 2, so a click at (100, 50) becomes (200, 1200 - 100) = (200,
    // 1100).
    vec2 ToPixels(int x, int y) const {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const float sx = static_cast<float>(dw) / static_cast<float>(std::max(ww, 1));
        const float sy = static_cast<float>(dh) / static_cast<float>(std::max(wh, 1));
        // Bottom-left origin, y up.
        return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
    }

    void PumpEvents(Engine& engine) override {
        Input& input = engine.System<Input>();
        const glm::ivec2 s = size();
        // Compared at every pump as well as on the resize event, so Input has the right size
        // before the first event is handled.
        if (s.x != input.screenWidth() || s.y != input.screenHeight()) input.SetScreenSize(s.x, s.y);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.SetApplicationFocus(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // Held input is released before the engine hears of the lost focus, since
                        // a key let go in another window may send no event here.
                        input.QueueReleaseAll();
                        engine.SetApplicationFocus(false);
                    }
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        const glm::ivec2 ns = size();
                        input.SetScreenSize(ns.x, ns.y);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        vec2 p = ToPixels(e.button.x, e.button.y);
                        if (e.type == SDL_MOUSEBUTTONDOWN) input.QueuePointerDown(p.x, p.y);
                        else input.QueuePointerUp(p.x, p.y);
                    }
                    break;
                case SDL_MOUSEMOTION: {
                    vec2 p = ToPixels(e.motion.x, e.motion.y);
                    input.QueuePointerMove(p.x, p.y);
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    // Auto-repeat is dropped, so holding F11 toggles fullscreen once; that press
                    // still reaches Input as Key::F11 below.
                    if (e.key.repeat) break;
                    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) SetFullscreen(!fullscreen_);
                    Key k = KeyOf(e.key.keysym.sym);
                    if (k != Key::None) input.QueueKey(k, e.type == SDL_KEYDOWN);
                    break;
                }
                case SDL_TEXTINPUT: input.QueueText(e.text.text); break;
                default: break;
            }
        }
    }

    void Swap() override { SDL_GL_SwapWindow(window_); }

    glm::ivec2 size() const override {
        int w = 1, h = 1;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        // Kept at 1 or more, so a caller may divide by either side.
        return {std::max(w, 1), std::max(h, 1)};
    }

    bool ShouldQuit() const override { return quit_; }
    void RequestQuit() override { quit_ = true; }

    void SetFullscreen(bool on) override {
        // The flag changes only when the switch succeeded, so the next F11 toggles from the right
        // state.
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    }
    bool fullscreen() const override { return fullscreen_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool initialised_ = false;
    bool quit_ = false;
    bool fullscreen_ = false;
};

}  // namespace

// The window is returned unopened; Open must succeed before PumpEvents, size or Swap is used.
std::unique_ptr<Window> CreateSdlWindow() { return std::make_unique<SdlWindow>(); }

}  // namespace rw
