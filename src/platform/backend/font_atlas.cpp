/*
 * Bakes a regular and a bold face into one single-channel atlas of signed distances, and lays out
 * UTF-8 text as quads that point into it. Build loads both faces, renders each character, packs
 * the bitmaps and records texture coordinates and metrics in pixels at the base size. LayoutText
 * then decodes the text, breaks it into lines and places the glyphs, scaling those metrics to the
 * wanted font size. It relies on what Build stored, so Build has to succeed first. Text
 * coordinates have y pointing up, while atlas rows run down.
 */
#include "platform/backend/font_atlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/files.h"

namespace rw {
namespace {

// Latin-1 and a few signs the game's texts may use.
std::vector<uint32_t> Charset() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : {0x2019u, 0x2018u, 0x201Cu, 0x201Du, 0x2026u, 0x2022u, 0x20ACu, 0x2013u, 0x2014u,
                       0x2605u, 0x2665u, 0x2713u, 0x00D7u, 0xFFFDu}) {
        // The last sign, U+FFFD, is what DecodeUtf8 puts in place of malformed input.
        cps.push_back(c);
    }
    return cps;
}

stbtt_fontinfo& Info(const FontFace& f) { return *static_cast<stbtt_fontinfo*>(f.info); }

}  // namespace

// A character that was not baked is shown as '?'; the result is null only if that is missing too,
// so callers must check.
const Glyph* FontFace::Find(uint32_t cp) const {
    auto it = glyphs.find(cp);
    if (it != glyphs.end()) return &it->second;
    it = glyphs.find('?');
    return it == glyphs.end() ? nullptr : &it->second;
}

float FontFace::Kerning(uint32_t a, uint32_t b) const {
    if (!info) return 0;
    // The pair is packed into one key with the first character in the upper half, so "AV" and "VA"
    // have separate entries. This fills a cache from a const method, so one face must not be laid
    // out from two threads at once.
    auto [it, added] = kerning.try_emplace(uint64_t(a) << 32 | b, 0.0f);
    if (added) {
        // Pairs without kerning are stored as 0 as well, which spares the font lookup next time.
        it->second = static_cast<float>(stbtt_GetCodepointKernAdvance(&Info(*this), static_cast<int>(a), static_cast<int>(b))) * scale;
    }
    return it->second;
}

FontAtlas::~FontAtlas() {
    // The face holds its font info as an untyped pointer, so the cast is needed for a proper
    // delete. A face that was not loaded has null here, which delete accepts.
    delete static_cast<stbtt_fontinfo*>(regular_.info);
    delete static_cast<stbtt_fontinfo*>(bold_.info);
}

bool FontAtlas::LoadFace(const std::string& path, FontFace& face, std::string* error) {
    std::optional<std::string> file = ReadFile(path);
    if (!file) {
        if (error) *error = "cannot open font " + path;
        return false;
    }
    // stb_truetype keeps a pointer into these bytes instead of copying them, so the buffer must
    // stay unchanged for as long as info is used.
    face.ttf.assign(file->begin(), file->end());
    auto* info = new stbtt_fontinfo;
    if (!stbtt_InitFont(info, face.ttf.data(), stbtt_GetFontOffsetForIndex(face.ttf.data(), 0))) {
        delete info;
        if (error) *error = "not a TrueType font: " + path;
        return false;
    }
    // Set only once the font has been accepted, so a failure does not leave the face pointing at
    // deleted info.
    face.info = info;
    const float scale = stbtt_ScaleForPixelHeight(info, kBasePixels);
    face.scale = scale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * scale;
    // The descent is negative, as it lies below the baseline, which is why the full height is
    // ascent minus descent.
    face.descent = static_cast<float>(descent) * scale;
    face.lineGap = static_cast<float>(gap) * scale;
    return true;
}

bool FontAtlas::Build(const std::string& regularPath, const std::string& boldPath, std::string* error) {
    if (!LoadFace(regularPath, regular_, error) || !LoadFace(boldPath, bold_, error)) return false;
    // One byte per texel; zero reads as far outside a glyph, so the gaps between glyphs draw
    // nothing.
    pixels_.assign(static_cast<size_t>(kSize) * kSize, 0);

    struct Baked {
        FontFace* face;
        uint32_t cp;
        unsigned char* sdf;
        int w, h, xoff, yoff;
    };
    std::vector<Baked> baked;
    const std::vector<uint32_t> cps = Charset();
    const unsigned char onEdge = 128;
    // The edge is stored as 128 and the value reaches 0 at kPadding pixels outside it; halfway out
    // it is 64.
    const float distScale = 128.0f / static_cast<float>(kPadding);
    for (FontFace* face : {&regular_, &bold_}) {
        stbtt_fontinfo& info = Info(*face);
        const float scale = stbtt_ScaleForPixelHeight(&info, kBasePixels);
        for (uint32_t cp : cps) {
            // Index 0 means the font lacks the character. Skipping it lets Find fall back to '?'
            // instead of baking the font's empty box. The space is kept regardless, since its
            // advance is needed.
            if (cp != ' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &lsb);
            Baked b{face, cp, nullptr, 0, 0, 0, 0};
            // Characters without an outline, such as the space, give a null bitmap. They stay in
            // the list and keep their advance, but take no room in the atlas.
            b.sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), kPadding, onEdge, distScale,
                                          &b.w, &b.h, &b.xoff, &b.yoff);
            face->glyphs[cp].advance = static_cast<float>(advance) * scale;
            baked.push_back(b);
        }
    }

    std::vector<stbrp_rect> rects(baked.size());
    for (size_t i = 0; i < baked.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = baked[i].sdf ? baked[i].w + 1 : 0;  // one texel apart, so filtering never bleeds
        rects[i].h = baked[i].sdf ? baked[i].h + 1 : 0;
    }
    // With as many nodes as the atlas is wide, the packer can place rectangles at exact widths
    // without rounding them up.
    std::vector<stbrp_node> nodes(kSize);
    stbrp_context ctx;
    stbrp_init_target(&ctx, kSize, kSize, nodes.data(), static_cast<int>(nodes.size()));
    // The packer puts the rectangles back in their original order, so rects[i] still belongs to
    // baked[i] below.
    const bool allPacked = stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;

    int missing = 0;
    for (size_t i = 0; i < baked.size(); ++i) {
        Baked& b = baked[i];
        Glyph& g = b.face->glyphs[b.cp];
        if (b.sdf && rects[i].was_packed) {
            for (int y = 0; y < b.h; ++y) {
                std::copy_n(b.sdf + y * b.w, b.w, pixels_.begin() + (static_cast<ptrdiff_t>(rects[i].y + y) * kSize + rects[i].x));
            }
            // Atlas rows run top to bottom; the glyph's top row is at rect.y.
            g.uvMin = vec2(static_cast<float>(rects[i].x) / kSize, static_cast<float>(rects[i].y + b.h) / kSize);
            // uvMin belongs to the quad's lower left corner, so its v is the larger one: a glyph
            // 40 rows high at row 100 has 140 / kSize there and 100 / kSize here.
            g.uvMax = vec2(static_cast<float>(rects[i].x + b.w) / kSize, static_cast<float>(rects[i].y) / kSize);
            g.size = vec2(static_cast<float>(b.w), static_cast<float>(b.h));
            // stb measures yoff downwards from the baseline to the bitmap's top. With yoff -30 and
            // height 40 the bottom is 10 below the baseline, stored as -10 with y up.
            g.offset = vec2(static_cast<float>(b.xoff), -static_cast<float>(b.yoff + b.h));
        } else if (b.sdf) {
            // Counting on instead of stopping lets the message say how many glyphs were left out,
            // and still frees each bitmap.
            ++missing;
        }
        if (b.sdf) stbtt_FreeSDF(b.sdf, nullptr);
    }
    if (!allPacked || missing > 0) {
        if (error) *error = "font atlas: " + std::to_string(missing) + " glyphs did not fit in " +
                            std::to_string(kSize) + "x" + std::to_string(kSize);
        return false;
    }
    return true;
}

// Bad input does not stop the decoding: a broken sequence gives one U+FFFD and moves on by a
// single byte, so the next valid character is found again.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xE2 starts three bytes. A continuation
        // byte in this place matches none of the patterns and gets 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) { out.push_back(0xFFFD); ++i; continue; }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            // Each further byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(len) : 1;
    }
    return out;
}

std::vector<TextQuad> LayoutText(const FontAtlas& atlas, std::string_view text, const TextLayoutOptions& o) {
    const FontFace& face = atlas.face(o.bold);
    const float k = o.fontSize / FontAtlas::kBasePixels;
    const float lineHeight = (face.ascent - face.descent + face.lineGap) * k * o.lineSpacing;
    const std::vector<uint32_t> cps = DecodeUtf8(text);

    // Break into lines: at newlines, and at spaces when a word would pass maxWidth.
    struct Line { size_t begin, end; float width; };
    std::vector<Line> lines;
    // Both the measuring and the placing use this, so a line's width agrees with where its glyphs
    // end up. Kerning with the next character is part of the advance.
    auto advanceOf = [&](size_t i) {
        const Glyph* g = face.Find(cps[i]);
        float a = g ? g->advance * k : 0;
        if (i + 1 < cps.size()) a += face.Kerning(cps[i], cps[i + 1]) * k;
        return a;
    };
    size_t start = 0;
    // The end position itself is allowed, so empty text gives one empty line and "a\n" gives two
    // lines.
    while (start <= cps.size()) {
        float width = 0;
        size_t i = start, lastSpace = std::string::npos;
        float widthAtSpace = 0;
        bool broke = false;
        for (; i < cps.size(); ++i) {
            if (cps[i] == '\n') break;
            float a = advanceOf(i);
            // Requiring i > start puts at least one character on each line; without it a box
            // narrower than a glyph would loop forever.
            if (o.maxWidth > 0 && width + a > o.maxWidth && i > start) {
                if (lastSpace != std::string::npos) {
                    // With 10-wide characters and a limit of 55, "aaa bbb" overflows at the second
                    // b. The line ends at the space with width 30 and the next starts at the first
                    // b, so the space is on neither.
                    lines.push_back({start, lastSpace, widthAtSpace});
                    start = lastSpace + 1;
                } else {
                    lines.push_back({start, i, width});
                    start = i;
                }
                broke = true;
                break;
            }
            // The width is saved before the space is added, so a space at a break does not shift
            // right-aligned or centred lines.
            if (cps[i] == ' ') { lastSpace = i; widthAtSpace = width; }
            width += a;
        }
        if (broke) continue;
        lines.push_back({start, i, width});
        if (i >= cps.size()) break;
        start = i + 1;
    }

    const float total = lineHeight * static_cast<float>(lines.size());
    // This is the y of the block's upper edge: for a box 100 high and text 40 high, 100 at the
    // top, 40 at the bottom and 70 when centred. Text taller than the box sticks out and is not
    // cut.
    float top = o.vAlign == 0 ? o.boxSize.y : o.vAlign == 2 ? total : (o.boxSize.y + total) * 0.5f;
    std::vector<TextQuad> quads;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& L = lines[li];
        float x = o.hAlign == 0 ? 0 : o.hAlign == 2 ? o.boxSize.x - L.width : (o.boxSize.x - L.width) * 0.5f;
        // Baseline: the ascent below the line's top, the spare height of the line split evenly.
        const float extent = (face.ascent - face.descent) * k;
        // With ascent 24, descent -8 and line height 40 at scale 1, the spare height is 8, so the
        // first baseline lies 4 + 24 = 28 below the top.
        const float baseline = top - static_cast<float>(li) * lineHeight - (lineHeight - extent) * 0.5f - face.ascent * k;
        for (size_t i = L.begin; i < L.end; ++i) {
            const Glyph* g = face.Find(cps[i]);
            if (!g) continue;
            // A space has no size and makes no quad but still moves x, so quads do not match
            // characters one to one.
            if (g->size.x > 0) {
                TextQuad q;
                q.min = vec2(x, baseline) + g->offset * k;
                // The size includes the distance margin around the glyph, so each quad reaches
                // past the visible shape and neighbours may overlap.
                q.max = q.min + g->size * k;
                q.uvMin = g->uvMin;
                q.uvMax = g->uvMax;
                quads.push_back(q);
            }
            x += advanceOf(i);
        }
    }
    return quads;
}

}  // namespace rw
