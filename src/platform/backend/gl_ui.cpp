/*
 * Collects the UI of one frame as a plain triangle list on the CPU and draws it in one go. Begin
 * empties the lists, AddGraphic and AddLabel turn graphics and text into quads, and Flush uploads
 * the vertices once and issues one draw call per run. Quad starts a new run when the raw texture
 * or the clip rectangle changes, reading the clip from clipped_ and clip_, which callers must set
 * first. Items are painted in the order they are added, so later ones cover earlier ones.
 */
#include "platform/backend/gl_ui.h"

#include <cmath>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/font_atlas.h"
#include "platform/backend/gl_shaders.h"
#include "platform/backend/gl_util.h"
#include "platform/backend/sprite_atlas.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace rw {

bool GlUi::Init(std::string* error) {
    program_ = gl::BuildProgram("ui", shaders::kUiVs, shaders::kUiFs, error);
    if (!program_) return false;
    // Texture units stay set in the program; only the screen size changes.
    glUseProgram(program_);
    // The units 0, 1 and 2 must match the glActiveTexture calls in Flush.
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glUniform1i(glGetUniformLocation(program_, "uFont"), 1);
    glUniform1i(glGetUniformLocation(program_, "uRaw"), 2);
    glUseProgram(0);
    screenUniform_ = glGetUniformLocation(program_, "uScreen");
    glGenVertexArrays(1, &mesh_.vao);
    glGenBuffers(1, &mesh_.vbo);
    glBindVertexArray(mesh_.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh_.vbo);
    // FloatAttribute reads the bound array buffer, so the vbo is bound first. The vertex array
    // records the layout, and Flush then needs to bind only the vao. Locations 0 to 5 must agree
    // with the vertex shader.
    auto attr = [](GLuint loc, int n, size_t offset) { gl::FloatAttribute(loc, n, sizeof(Vertex), offset); };
    attr(0, 2, offsetof(Vertex, pos));
    attr(1, 2, offsetof(Vertex, uv));
    attr(2, 4, offsetof(Vertex, color));
    attr(3, 2, offsetof(Vertex, local));
    attr(4, 4, offsetof(Vertex, fill));
    attr(5, 4, offsetof(Vertex, mode));
    glBindVertexArray(0);
    return true;
}

void GlUi::Destroy() {
    if (program_) glDeleteProgram(program_);
    mesh_.Destroy();
    program_ = 0;
}

void GlUi::Begin(glm::ivec2 screen) {
    // A window of zero size would put zeros in uScreen and the viewport, so both sides are at
    // least 1.
    screen_ = glm::max(screen, glm::ivec2(1));
    verts_.clear();
    runs_.clear();
}

// Corners are transformed here rather than in the shader, so graphics with different matrices can
// share a run. l0 and l1 place the quad within its whole graphic, 0..1 on each axis; mode.x is 0
// for sprites, 1 for glyphs and 2 for raw textures.
void GlUi::Quad(const mat4& m, vec2 p0, vec2 p1, vec2 uv0, vec2 uv1, vec4 color, vec2 l0, vec2 l1, vec4 fill, vec4 mode, GLuint raw) {
    auto at = [&](vec2 p) { return vec2(m * vec4(p, 0, 1)); };
    Vertex v[4] = {
        {at({p0.x, p0.y}), {uv0.x, uv0.y}, color, {l0.x, l0.y}, fill, mode},
        {at({p1.x, p0.y}), {uv1.x, uv0.y}, color, {l1.x, l0.y}, fill, mode},
        {at({p1.x, p1.y}), {uv1.x, uv1.y}, color, {l1.x, l1.y}, fill, mode},
        {at({p0.x, p1.y}), {uv0.x, uv1.y}, color, {l0.x, l1.y}, fill, mode},
    };
    // Only the last run is a candidate, because joining an older one would change the paint order.
    // Sprite, raw image, sprite therefore makes three runs. The clip rectangle is compared only
    // while clipping is on, since clip_ is stale otherwise.
    if (runs_.empty() || runs_.back().raw != raw || runs_.back().clipped != clipped_ ||
        (clipped_ && runs_.back().clip != clip_)) {
        runs_.push_back({verts_.size(), 0, raw, clipped_, clip_});
    }
    verts_.insert(verts_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
    runs_.back().count += 6;
}

void GlUi::AddText(const mat4& m, const std::string& text, vec2 boxMin, vec2 boxSize, float fontSize, bool bold, bool wrap,
                   float lineSpacing, int hAlign, int vAlign, vec4 color, vec4 outline, float outlineWidth, const FontAtlas& font) {
    if (text.empty() || font.glyphCount() == 0) return;
    TextLayoutOptions o;
    o.fontSize = fontSize;
    o.bold = bold;
    o.maxWidth = wrap ? boxSize.x : 0;
    o.lineSpacing = lineSpacing;
    o.hAlign = hAlign;
    o.vAlign = vAlign;
    o.boxSize = boxSize;
    std::vector<TextQuad> quads = LayoutText(font, text, o);
    // Distance-field values: 0.5 on the outline, 128/255 per kPadding pixels at the base size.
    const float perBasePixel = 0.5f / static_cast<float>(FontAtlas::kPadding);
    const float basePerUnit = FontAtlas::kBasePixels / std::max(fontSize, 1.0f);
    const float edge = 128.0f / 255.0f;
    if (outline.a > 0 && outlineWidth > 0) {
        // The threshold moves outwards from the glyph's edge. At font size 24 an outline of 1 is 2
        // base pixels, so t = 0.502 - 2 * 0.083 = 0.335. The floor of 0.06 keeps t above the
        // field's zero background, which limits how wide an outline can get.
        const float t = std::max(0.06f, edge - outlineWidth * basePerUnit * perBasePixel);
        // All outlines go in before the first letter's face, otherwise a glyph's outline would
        // cover its left neighbour.
        for (const TextQuad& q : quads) {
            Quad(m, boxMin + q.min, boxMin + q.max, q.uvMin, q.uvMax, outline, vec2(0), vec2(1), vec4(0), vec4(1, t, 1, 0), 0);
        }
    }
    for (const TextQuad& q : quads) {
        Quad(m, boxMin + q.min, boxMin + q.max, q.uvMin, q.uvMax, color, vec2(0), vec2(1), vec4(0), vec4(1, edge, 1, 0), 0);
    }
}

void GlUi::AddLabel(const std::string& text, vec2 at, float pixels, vec4 color, vec4 outline, const FontAtlas& font, SpriteAtlas&) {
    clipped_ = false;  // overlays are drawn over everything
    // The identity matrix makes the position plain screen pixels. With pixels = 20 the line box is
    // 24 high, the text is centred in it vertically and the outline is 2.4 wide.
    AddText(mat4(1), text, at, vec2(static_cast<float>(screen_.x), pixels * 1.2f), pixels, true, false, 1, 0, 1, color, outline,
            pixels * 0.12f, font);
}

void GlUi::AddGraphic(const UIDrawItem& item, SpriteAtlas& atlas, const FontAtlas& font, const std::function<GLuint(int)>& rawTexture) {
    Graphic* g = item.graphic;
    RectTransform* rt = g->rectTransform();
    if (!rt) return;
    clipped_ = item.clipped;
    clip_ = {item.clip.x, item.clip.y, item.clip.width, item.clip.height};
    // An empty clip rectangle hides the whole graphic, so no run is made for it.
    if (clipped_ && (clip_.z <= 0 || clip_.w <= 0)) return;
    vec4 color = g->drawColor();
    color.a *= item.alpha;
    if (color.a <= 0.001f) return;
    const mat4& m = rt->transform().localToWorld();
    const Rect r = rt->rect();
    // Later steps divide by the width and height, so empty rectangles must stop here.
    if (r.width <= 0 || r.height <= 0) return;

    if (auto* text = dynamic_cast<Text*>(g)) {
        const int a = static_cast<int>(text->alignment);
        // Alignment counts row by row from the top left: 5 gives hAlign 2 (right) and vAlign 1
        // (middle).
        const int hAlign = a % 3, vAlign = a / 3;
        vec4 outline = text->outlineColor;
        // The outline fades along with the text: outline alpha 0.8 on text at 0.5 becomes 0.4.
        outline.a *= color.a;
        AddText(m, text->text, r.min(), r.size(), text->fontSize, text->bold, text->wrap, text->lineSpacing, hAlign, vAlign, color,
                outline, text->outlineWidth, font);
        return;
    }
    if (auto* raw = dynamic_cast<RawImage*>(g)) {
        GLuint tex = raw->texture ? rawTexture(raw->texture) : 0;
        // Without a texture the quad uses the atlas and raw 0, so it can join the run of
        // neighbouring sprites.
        if (!tex) {
            const SpriteInfo& white = atlas.Get("");
            Quad(m, r.min(), r.max(), white.uvMin, white.uvMax, color, vec2(0), vec2(1), vec4(0), vec4(0), 0);
            return;
        }
        // uvRect holds a corner and a size: (0.25, 0, 0.5, 1) spans u from 0.25 to 0.75.
        vec2 uv0(raw->uvRect.x, raw->uvRect.y), uv1(raw->uvRect.x + raw->uvRect.z, raw->uvRect.y + raw->uvRect.w);
        Quad(m, r.min(), r.max(), uv0, uv1, color, vec2(0), vec2(1), vec4(0), vec4(2, 0, 0, 0), tex);
        return;
    }
    auto* image = dynamic_cast<Image*>(g);
    if (!image) return;
    const SpriteInfo& s = atlas.Get(image->sprite);
    vec2 p0 = r.min(), p1 = r.max();
    if (image->preserveAspect && s.pixelSize.x > 0 && s.pixelSize.y > 0) {
        const float aspect = s.pixelSize.x / s.pixelSize.y;
        vec2 size = r.size();
        // Only the side that is too long shrinks. A square sprite in a 200 x 100 rectangle becomes
        // 100 x 100, centred.
        if (size.x / size.y > aspect) size.x = size.y * aspect; else size.y = size.x / aspect;
        vec2 c = r.center();
        p0 = c - size * 0.5f;
        p1 = c + size * 0.5f;
    }
    vec4 fill(0);
    if (image->type == ImageType::Filled) {
        if (image->fillAmount() <= 0) return;
        // The method is shifted by one so that fill.x = 0 can mean no fill at all.
        fill = vec4(static_cast<float>(image->fillMethod) + 1, image->fillAmount(), static_cast<float>(image->fillOrigin),
                    image->fillClockwise ? 1.0f : 0.0f);
    }
    const vec4 mode(0);
    // A sprite with a border that is not from a file is sliced even for Simple images; one from a
    // file is stretched whole only when the type is Simple.
    if (s.border == vec4(0) || (image->type == ImageType::Simple && s.fromFile)) {
        Quad(m, p0, p1, s.uvMin, s.uvMax, color, vec2(0), vec2(1), fill, mode, 0);
        return;
    }
    // Nine slices: corners keep their size (shrunk evenly when the rectangle is too small).
    vec2 size = p1 - p0;
    vec4 b = s.border;  // left, bottom, right, top in pixels = canvas units
    // Borders of 20 + 20 in a width of 30 give kx = 0.75. The smaller factor serves both axes so
    // corners keep their proportions, and 1e-3 avoids dividing by zero when an axis has no border.
    float kx = std::min(1.0f, size.x / std::max(b.x + b.z, 1e-3f));
    float ky = std::min(1.0f, size.y / std::max(b.y + b.w, 1e-3f));
    float k = std::min(kx, ky);
    // Here k may also exceed 1. Borders of 32 + 32 in a 200 x 40 rectangle give 40 / 64 = 0.625,
    // so each end is 20 wide, half the height.
    if (s.capsule) k = std::min(size.x, size.y) / std::max(b.x + b.z, 1e-3f);
    const float xs[4] = {p0.x, p0.x + b.x * k, p1.x - b.z * k, p1.x};
    const float ys[4] = {p0.y, p0.y + b.y * k, p1.y - b.w * k, p1.y};
    const vec2 uvSize = s.uvMax - s.uvMin;
    // Texture cuts ignore k: a 16 pixel border of a 64 pixel sprite covers a quarter of its uv
    // span however small the corner is drawn.
    const float us[4] = {s.uvMin.x, s.uvMin.x + uvSize.x * b.x / s.pixelSize.x, s.uvMax.x - uvSize.x * b.z / s.pixelSize.x, s.uvMax.x};
    const float vs[4] = {s.uvMin.y, s.uvMin.y + uvSize.y * b.y / s.pixelSize.y, s.uvMax.y - uvSize.y * b.w / s.pixelSize.y, s.uvMax.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Slices vanish where a border is zero or the two borders meet.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            // Measured against the whole rectangle, so a fill runs on across all nine quads.
            vec2 l0((xs[i] - p0.x) / size.x, (ys[j] - p0.y) / size.y);
            vec2 l1((xs[i + 1] - p0.x) / size.x, (ys[j + 1] - p0.y) / size.y);
            Quad(m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color, l0, l1, fill, mode, 0);
        }
    }
}

int GlUi::Flush(GLuint atlasTexture, GLuint fontTexture) {
    if (verts_.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE as its source factor so an opaque target stays opaque: 0.5 over 1 gives
    // 0.5 + 0.5 = 1, not 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, screen_.x, screen_.y);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(screen_.x), static_cast<float>(screen_.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glBindVertexArray(mesh_.vao);
    mesh_.Upload(verts_.data(), static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)));
    int calls = 0;
    for (const Run& run : runs_) {
        if (run.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(run.clip.x)), static_cast<GLint>(std::floor(run.clip.y)),
                      static_cast<GLsizei>(std::ceil(run.clip.z)), static_cast<GLsizei>(std::ceil(run.clip.w)));
        } else {
            // Scissoring is global state, so a clipped run before this one would still cut it.
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE2);
        // Unit 2 gets the atlas when there is no raw texture, so uRaw has a texture bound in each
        // draw.
        glBindTexture(GL_TEXTURE_2D, run.raw ? run.raw : atlasTexture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++calls;
    }
    // A scissor left on would also restrict later glClear calls.
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Emptying the lists means a second Flush draws nothing until more is added.
    verts_.clear();
    runs_.clear();
    return calls;
}

}  // namespace rw
