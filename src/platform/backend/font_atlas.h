#pragma once
// The UI font: DejaVu Sans regular and bold baked as signed distance fields into one
// 1024 x 1024 single-channel atlas, so text stays crisp at any size and outlines come free.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/math.h"

namespace rw {

struct Glyph {
    vec2 uvMin{0}, uvMax{0};   // in the atlas
    vec2 offset{0};            // of the bitmap's bottom-left from the pen, in base pixels (y up)
    vec2 size{0};              // bitmap size in base pixels
    float advance = 0;         // in base pixels
};

struct FontFace {
    std::unordered_map<uint32_t, Glyph> glyphs;
    float ascent = 0, descent = 0, lineGap = 0;  // base pixels
    std::vector<unsigned char> ttf;              // kept for kerning
    const Glyph* Find(uint32_t codepoint) const;
    // In base pixels. The font's tables are slow to search, so each pair is looked up once.
    float Kerning(uint32_t a, uint32_t b) const;
    void* info = nullptr;                        // stbtt_fontinfo
    float scale = 0;                             // font units to base pixels
    mutable std::unordered_map<uint64_t, float> kerning;
};

class FontAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr float kBasePixels = 48;  // glyphs are baked at this pixel height
    static constexpr int kPadding = 6;        // distance-field reach in pixels

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Bakes both faces; false with a message when a font is missing or the glyphs do not fit.
    bool Build(const std::string& regularPath, const std::string& boldPath, std::string* error);

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    const FontFace& face(bool bold) const { return bold ? bold_ : regular_; }
    size_t glyphCount() const { return regular_.glyphs.size() + bold_.glyphs.size(); }
    float sdfEdge() const { return 0.5f; }       // value of the glyph's outline in 0..1
    float sdfPixelRange() const { return static_cast<float>(kPadding); }

private:
    bool LoadFace(const std::string& path, FontFace& face, std::string* error);
    std::vector<uint8_t> pixels_;
    FontFace regular_, bold_;
};

// Decodes UTF-8; bad bytes read as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

// Lines of laid-out text: one quad per glyph in text space (origin top-left of the box, y down
// in lines, converted by the caller).
struct TextQuad {
    vec2 min, max;      // in layout pixels, y up, origin at the box's top-left
    vec2 uvMin, uvMax;
};

struct TextLayoutOptions {
    float fontSize = 48;
    bool bold = false;
    float maxWidth = 0;      // 0: no wrapping
    float lineSpacing = 1;
    int hAlign = 1;          // 0 left, 1 centre, 2 right
    int vAlign = 1;          // 0 top, 1 middle, 2 bottom
    vec2 boxSize{0, 0};
};

// Lays text out inside a box whose bottom-left is (0, 0); quads come out in box space.
std::vector<TextQuad> LayoutText(const FontAtlas& atlas, std::string_view text, const TextLayoutOptions& options);

}  // namespace rw
