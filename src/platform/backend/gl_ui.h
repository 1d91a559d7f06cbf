#pragma once
// Draws the UI: images (sprite, colour, fill, 9-slicing), text (distance-field glyphs with an
// optional outline) and raw images, batched into as few draw calls as textures allow.
#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/backend/gl_util.h"
#include "platform/engine/math.h"

namespace rw {

class FontAtlas;
class SpriteAtlas;
struct UIDrawItem;

class GlUi {
public:
    bool Init(std::string* error);
    void Destroy();

    void Begin(glm::ivec2 screen);
    void AddGraphic(const UIDrawItem& item, SpriteAtlas& atlas, const FontAtlas& font,
                    const std::function<GLuint(int)>& rawTexture);
    // A line of text at a screen position (bottom-left of its line), for overlays.
    void AddLabel(const std::string& text, vec2 at, float pixels, vec4 color, vec4 outline, const FontAtlas& font,
                  SpriteAtlas& atlas);
    // Draws what was added; returns the number of draw calls.
    int Flush(GLuint atlasTexture, GLuint fontTexture);

private:
    struct Vertex {
        vec2 pos, uv;
        vec4 color;
        vec2 local;
        vec4 fill, mode;
    };
    struct Run {
        size_t first, count;
        GLuint raw;
        bool clipped;
        vec4 clip;  // x, y, width, height in screen pixels
    };
    void Quad(const mat4& m, vec2 p0, vec2 p1, vec2 uv0, vec2 uv1, vec4 color, vec2 l0, vec2 l1, vec4 fill, vec4 mode, GLuint raw);
    void AddText(const mat4& m, const std::string& text, vec2 boxMin, vec2 boxSize, float fontSize, bool bold, bool wrap,
                 float lineSpacing, int hAlign, int vAlign, vec4 color, vec4 outline, float outlineWidth, const FontAtlas& font);

    GLuint program_ = 0;
    GLint screenUniform_ = -1;
    gl::DynamicMesh mesh_;
    glm::ivec2 screen_{1, 1};
    std::vector<Vertex> verts_;
    std::vector<Run> runs_;
    bool clipped_ = false;  // of the graphic being added
    vec4 clip_{0};
};

}  // namespace rw
