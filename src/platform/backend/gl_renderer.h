#pragma once
// GlRenderer: draws the engine's render world and UI with OpenGL 3.3 core (shaders in the
// subset OpenGL ES 3.0 also takes). Needs a current context; knows nothing of windows.
//
// Per camera: sky, opaque meshes instanced by primitive, characters, round shadows, see-through
// meshes back to front, then sprites, particles and trails in one batch. The UI goes on top.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace rw {

class Engine;

struct RenderStats {
    int drawCalls = 0;       // of the last frame
    int instances = 0;       // meshes drawn (after culling)
    int characters = 0;
    float renderMs = 0;      // CPU time of the last Render call
    float fps = 0;           // as told by the window's frame pacing
    float frameMs = 0;
};

struct GlRendererConfig {
    std::string dataDir;     // sprites are looked for in dataDir/sprites
    std::string fontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string fontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    bool statsOverlay = false;  // fps, frame time and draw calls in the top-left corner
};

class GlRenderer {
public:
    explicit GlRenderer(GlRendererConfig config = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds shaders, meshes and atlases in the current context.
    bool Init(std::string* error);

    // Draws a frame into framebuffer `fbo` (0: the window) of `size` pixels.
    void Render(Engine& engine, glm::ivec2 size, unsigned fbo = 0);
    // Draws the current state at `size` (the screen size while drawing it) into a PNG file.
    bool SaveScreenshot(Engine& engine, const std::string& path, glm::ivec2 size, std::string* error = nullptr);

    const RenderStats& stats() const;
    void SetStatsOverlay(bool on);
    void SetFrameTiming(float fps, float frameMs);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rw
