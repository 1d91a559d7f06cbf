/*
 * Turns a string and a style into RGBA bytes in stages, each working on the image the last one
 * made. The text is split into lines and centred, each letter is rendered as a distance field by
 * stb_truetype, and the fields are merged into one plane from which fill and outline are coloured.
 * That layer is turned about its centre, its alpha is shifted and blurred into a shadow, and the
 * two are composed. Colours stay premultiplied until the last loop, so sampling and layering need
 * no division. Size is checked twice, from a rough estimate and from the real layer, and either
 * check may start the whole drawing again with a smaller style.
 */
#include "platform/backend/text_picture.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backend/font_atlas.h"
#include "platform/engine/log.h"

namespace rw {
namespace {

// A float image, row 0 at the top.
struct Plane {
    int w = 0, h = 0;
    std::vector<float> v;
    Plane(int width, int height, float fill) : w(width), h(height), v(static_cast<size_t>(width) * height, fill) {}
    // No bounds check here or in the const overload: callers clip their coordinates first.
    float& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
    float at(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
};

// Premultiplied colour, row 0 at the top.
struct Layer {
    int w = 0, h = 0;
    std::vector<vec4> v;
    Layer(int width, int height) : w(width), h(height), v(static_cast<size_t>(width) * height, vec4(0)) {}
    vec4& at(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
    vec4 at(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
    // Bilinear, transparent outside.
    vec4 Sample(float x, float y) const {
        // Pixel centres lie at half coordinates, so x = 0.5 becomes 0 and returns pixel 0 unmixed.
        x -= 0.5f;
        y -= 0.5f;
        // floor rather than a plain cast, which rounds towards zero: -0.3 must give x0 = -1 and fx
        // = 0.7, not 0 and -0.3.
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        // Mixing with vec4(0) at the border is right only because the colour is premultiplied:
        // colour and alpha fade together.
        auto px = [&](int xi, int yi) { return xi < 0 || yi < 0 || xi >= w || yi >= h ? vec4(0) : at(xi, yi); };
        return glm::mix(glm::mix(px(x0, y0), px(x0 + 1, y0), fx), glm::mix(px(x0, y0 + 1), px(x0 + 1, y0 + 1), fx), fy);
    }
};

struct PlacedGlyph {
    // Allocated by stb_truetype; DrawLetters frees it after merging, and the pointer must not be
    // read after that.
    unsigned char* sdf = nullptr;
    int w = 0, h = 0, x = 0, y = 0;  // top-left in text space, y down
};

// Three box blurs approach a Gaussian of about this radius; each pass is linear in the size.
void Blur(Plane& p, int radius) {
    if (radius <= 0) return;
    std::vector<float> line;
    // The window holds 2 * radius + 1 samples, so radius 2 averages 5 of them.
    const float inv = 1.0f / static_cast<float>(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < p.h; ++y) {
            // The sums read this copy, because p is overwritten while the window still needs the
            // old values.
            line.assign(p.v.begin() + static_cast<long>(y) * p.w, p.v.begin() + static_cast<long>(y + 1) * p.w);
            float sum = 0;
            // The window for x = 0. Samples beyond the edge count as zero but the divisor stays
            // the same, so shapes fade out at the border.
            for (int i = -radius; i <= radius; ++i) sum += i >= 0 && i < p.w ? line[static_cast<size_t>(i)] : 0;
            for (int x = 0; x < p.w; ++x) {
                p.at(x, y) = sum * inv;
                // Slides the window one step. With radius 2 at x = 3 it covers 1..5; dropping 1
                // and adding 6 gives 2..6 for x = 4.
                const int out = x - radius, in = x + radius + 1;
                if (out >= 0) sum -= line[static_cast<size_t>(out)];
                if (in < p.w) sum += line[static_cast<size_t>(in)];
            }
        }
        // The same running sum down the columns; line has to be resized because it last held a
        // row.
        for (int x = 0; x < p.w; ++x) {
            line.resize(static_cast<size_t>(p.h));
            for (int y = 0; y < p.h; ++y) line[static_cast<size_t>(y)] = p.at(x, y);
            float sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += i >= 0 && i < p.h ? line[static_cast<size_t>(i)] : 0;
            for (int y = 0; y < p.h; ++y) {
                p.at(x, y) = sum * inv;
                const int out = y - radius, in = y + radius + 1;
                if (out >= 0) sum -= line[static_cast<size_t>(out)];
                if (in < p.h) sum += line[static_cast<size_t>(in)];
            }
        }
    }
}

TextPicture Empty() {
    TextPicture p;
    p.width = p.height = 1;
    p.rgba.assign(4, 0);
    return p;
}

// Scales the lengths together so the proportions hold; tilt, colours and gloss do not depend on
// the size and stay as they are.
TextStyle Scaled(TextStyle s, float f) {
    s.fontSize *= f;
    s.outlineWidth *= f;
    s.shadowOffset *= f;
    s.shadowBlur *= f;
    s.letterSpacing *= f;
    return s;
}

// The letters' text layer (premultiplied) and its size; empty when nothing has ink.
Layer DrawLetters(const FontFace& face, const std::vector<uint32_t>& cps, const TextStyle& style) {
    auto& info = *static_cast<stbtt_fontinfo*>(face.info);
    // The face's metrics are for kBasePixels; k brings them to the wanted size, and scale goes
    // from font units straight to pixels.
    const float k = style.fontSize / FontAtlas::kBasePixels;
    const float scale = face.scale * k;
    // The field must reach past the outline and its soft edge: an outline of 3.5 gives a pad of 6.
    const int pad = static_cast<int>(std::ceil(style.outlineWidth)) + 2;
    // Bytes fall by 128 over pad pixels, so the field reaches 0 just at its border. With pad 6
    // that is about 21.3 per pixel.
    const float distScale = 128.0f / static_cast<float>(pad);
    const float lineHeight = (face.ascent - face.descent + face.lineGap) * k;
    int capX0 = 0, capY0 = 0, capX1 = 0, capY1 = 0;
    stbtt_GetCodepointBox(&info, 'H', &capX0, &capY0, &capX1, &capY1);
    // Height of a capital H in pixels; at least 1 because the gradient divides by it.
    const float cap = std::max(1.0f, static_cast<float>(capY1) * scale);

    // Lines, centred on the widest.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : cps) {
        if (cp == '\n') lines.emplace_back();
        else lines.back().push_back(cp);
    }
    // The code point whose outline is drawn: '?' where the face has no such glyph.
    auto drawn = [&](uint32_t cp) { return face.glyphs.count(cp) ? cp : uint32_t('?'); };
    auto advance = [&](const std::vector<uint32_t>& line, size_t i) {
        const Glyph* g = face.Find(line[i]);
        float a = (g ? g->advance * k : 0) + style.letterSpacing;
        // Kerning belongs to a pair, so the last character of a line gets none; it is looked up
        // for the letters as drawn, after the '?' replacement.
        if (i + 1 < line.size()) a += face.Kerning(drawn(line[i]), drawn(line[i + 1])) * k;
        return a;
    };
    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) {
        float w = 0;
        for (size_t i = 0; i < line.size(); ++i) w += advance(line, i);
        // The spacing after the last letter is not visible and would push the line off centre.
        // Three letters with spacing 4 count 12, of which 8 remain.
        if (!line.empty()) w -= style.letterSpacing;
        widths.push_back(w);
        widest = std::max(widest, w);
    }

    std::vector<PlacedGlyph> glyphs;
    std::vector<float> baselines;
    // The bounds start inside out, so the first glyph sets all four.
    int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
    for (size_t li = 0; li < lines.size(); ++li) {
        const float baseline = static_cast<float>(li) * lineHeight + face.ascent * k;
        baselines.push_back(baseline);
        float pen = (widest - widths[li]) * 0.5f;
        for (size_t i = 0; i < lines[li].size(); ++i) {
            const uint32_t cp = drawn(lines[li][i]);
            PlacedGlyph g;
            int xoff = 0, yoff = 0;
            // Returns null for a glyph without an outline, such as a space; the pen still advances
            // below. The offsets lead from the pen position to the bitmap's top left, padding
            // included.
            g.sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), pad, 128, distScale, &g.w, &g.h, &xoff, &yoff);
            if (g.sdf) {
                // Only the placement is rounded. pen itself stays fractional, so rounding errors
                // do not add up along the line.
                g.x = static_cast<int>(std::lround(pen)) + xoff;
                g.y = static_cast<int>(std::lround(baseline)) + yoff;
                minX = std::min(minX, g.x);
                minY = std::min(minY, g.y);
                maxX = std::max(maxX, g.x + g.w);
                maxY = std::max(maxY, g.y + g.h);
                glyphs.push_back(g);
            }
            pen += advance(lines[li], i);
        }
    }
    // Text of spaces or newlines alone ends here; DrawTextPicture recognises the zero width.
    if (glyphs.empty()) return Layer(0, 0);

    // Signed distance to the nearest letter, in pixels, positive outside.
    Plane distance(maxX - minX, maxY - minY, static_cast<float>(pad));
    for (const PlacedGlyph& g : glyphs) {
        for (int y = 0; y < g.h; ++y) {
            for (int x = 0; x < g.w; ++x) {
                // 128 is the letter's edge and larger bytes lie inside. With pad 6 a byte of 64 is
                // 3 pixels outside.
                const float d = (128.0f - static_cast<float>(g.sdf[y * g.w + x])) / distScale;
                float& slot = distance.at(g.x - minX + x, g.y - minY + y);
                // Padded boxes of neighbouring letters overlap. Keeping the smaller distance joins
                // their outlines instead of letting one box overwrite the next letter.
                slot = std::min(slot, d);
            }
        }
        stbtt_FreeSDF(g.sdf, nullptr);
    }

    Layer layer(distance.w, distance.h);
    const vec4 outline = style.outlineColor;
    for (int y = 0; y < layer.h; ++y) {
        // The fill runs from the top of the capitals to the baseline of the pixel's line.
        const float ty = static_cast<float>(y + minY) + 0.5f;
        const size_t li = std::min(lines.size() - 1, static_cast<size_t>(std::max(0.0f, ty / lineHeight)));
        // With the baseline at 30 and capitals 20 high, ty = 20 gives t = 0.5; accents above and
        // descenders below take the end colours.
        const float t = std::clamp((ty - (baselines[li] - cap)) / cap, 0.0f, 1.0f);
        vec4 fill = glm::mix(style.fillTop, style.fillBottom, t);
        if (style.gloss > 0) {
            // A light band over the upper part of the letters, with a soft lower edge.
            const float band = std::clamp((0.5f - t) / 0.06f, 0.0f, 1.0f);
            // The band is full up to t = 0.44 and gone at 0.5. Within it the light weakens from
            // the whole gloss at the top to 0.78 of it at 0.44.
            fill = vec4(glm::mix(vec3(fill), vec3(1), style.gloss * band * (1 - 0.5f * t)), fill.a);
        }
        for (int x = 0; x < layer.w; ++x) {
            const float d = distance.at(x, y);
            // Coverage ramps over one pixel centred on the edge: 1 at d = -0.5, half at 0, none at
            // 0.5.
            const float fillA = std::clamp(0.5f - d, 0.0f, 1.0f) * fill.a;
            // The same ramp moved out by the outline's width. It is also solid beneath the letter,
            // so no gap shows between fill and outline.
            const float lineA = style.outlineWidth > 0 ? std::clamp(0.5f - (d - style.outlineWidth), 0.0f, 1.0f) * outline.a : 0;
            // Fill over outline, premultiplied: the outline shows only through what the fill
            // leaves uncovered.
            const vec3 rgb = vec3(fill) * fillA + vec3(outline) * lineA * (1 - fillA);
            layer.at(x, y) = vec4(rgb, fillA + lineA * (1 - fillA));
        }
    }
    return layer;
}

// The picture's size from the layout alone, before any letter is drawn: widest line and line
// count, padded, turned, with the shadow's room.
vec2 EstimateSize(const FontFace& face, const std::vector<uint32_t>& cps, const TextStyle& style) {
    const float k = style.fontSize / FontAtlas::kBasePixels;
    float widest = 0, width = 0;
    int lines = 1;
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            ++lines;
            width = 0;
            continue;
        }
        const Glyph* g = face.Find(cp);
        // Rougher than DrawLetters: no kerning, and the spacing after the last letter is counted.
        // The check on the real size in DrawTextPicture catches what this misses.
        width += (g ? g->advance * k : 0) + style.letterSpacing;
        widest = std::max(widest, width);
    }
    const float pad = 2 * (style.outlineWidth + 2);
    const float w = widest + pad, h = static_cast<float>(lines) * (face.ascent - face.descent + face.lineGap) * k + pad;
    // A turned rectangle's bounding box: 100 x 20 at 90 degrees becomes 20 x 100.
    const float a = glm::radians(style.tilt), c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
    const float margin = 2 * (style.shadowBlur * 1.5f + std::max(std::abs(style.shadowOffset.x), std::abs(style.shadowOffset.y)) + 2);
    return {w * c + h * s + margin, w * s + h * c + margin};
}

}  // namespace

TextPicture DrawTextPicture(const FontAtlas& font, std::string_view text, const TextStyle& style) {
    const FontFace& face = font.face(style.bold);
    // Must come first, as DrawLetters dereferences face.info.
    if (!face.info || text.empty()) return Empty();
    const std::vector<uint32_t> cps = DecodeUtf8(text);
    const vec2 estimate = EstimateSize(face, cps, style);
    if (estimate.x > kMaxPictureSize || estimate.y > kMaxPictureSize) {
        // Drawn at the size that fits, rather than drawn large and thrown away.
        Log::Warning("the text picture \"" + std::string(text.substr(0, 40)) + "\" is larger than " +
                     std::to_string(kMaxPictureSize) + " pixels; drawn smaller");
        // The fixed paddings do not shrink with the style, so 0.97 leaves room for them. An
        // estimate of 2048 gives a factor of 0.485.
        return DrawTextPicture(font, text, Scaled(style, 0.97f * kMaxPictureSize / std::max(estimate.x, estimate.y)));
    }
    const Layer letters = DrawLetters(face, cps, style);
    if (letters.w == 0) return Empty();

    // The turned letters with room for the shadow all round.
    const float angle = glm::radians(style.tilt);
    const float c = std::cos(angle), s = std::sin(angle);
    const float turnedW = std::abs(static_cast<float>(letters.w) * c) + std::abs(static_cast<float>(letters.h) * s);
    const float turnedH = std::abs(static_cast<float>(letters.w) * s) + std::abs(static_cast<float>(letters.h) * c);
    // Three box passes of radius shadowBlur / 2 spread 1.5 times shadowBlur: a blur of 8 has
    // radius 4 and reaches 12 pixels. The extra 2 takes up the rounding of radius and offset.
    const int margin = static_cast<int>(std::ceil(style.shadowBlur * 1.5f + std::max(std::abs(style.shadowOffset.x),
                                                                                    std::abs(style.shadowOffset.y)))) + 2;
    const int width = static_cast<int>(std::ceil(turnedW)) + 2 * margin;
    const int height = static_cast<int>(std::ceil(turnedH)) + 2 * margin;
    if (width > kMaxPictureSize || height > kMaxPictureSize) {
        // A width of 1100 gives a factor of about 0.91.
        const float f = 0.98f * static_cast<float>(kMaxPictureSize) / static_cast<float>(std::max(width, height));
        Log::Warning("the text picture \"" + std::string(text.substr(0, 40)) + "\" is larger than " +
                     std::to_string(kMaxPictureSize) + " pixels; drawn smaller");
        return DrawTextPicture(font, text, Scaled(style, f));
    }

    Layer turned(width, height);
    // The centre of the letters lands on the centre of the picture, which keeps the margin equal
    // on opposite sides.
    const vec2 from(static_cast<float>(letters.w) * 0.5f, static_cast<float>(letters.h) * 0.5f);
    const vec2 to(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Anticlockwise on screen, with y down: the inverse turn finds the source pixel.
            const vec2 p = vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - to;
            // At a tilt of 90 degrees the pixel 10 above the centre, p = (0, -10), reads q = (10,
            // 0), the right part of the letters, so the text runs upwards.
            const vec2 q(p.x * c - p.y * s, p.x * s + p.y * c);
            turned.at(x, y) = letters.Sample(from.x + q.x, from.y + q.y);
        }
    }

    // The shadow: the letters' shape moved and softened, under them.
    Plane shadow(width, height, 0);
    const int dx = static_cast<int>(std::lround(style.shadowOffset.x)), dy = static_cast<int>(std::lround(style.shadowOffset.y));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With an offset of (3, 5), pixel (10, 10) takes the alpha of (7, 5). The source is
            // already turned, so the shadow's direction does not follow the tilt.
            const int sx = x - dx, sy = y - dy;
            if (sx >= 0 && sy >= 0 && sx < width && sy < height) shadow.at(x, y) = turned.at(sx, sy).a;
        }
    }
    // The margin above is worked out from this half; change the two together.
    Blur(shadow, static_cast<int>(std::lround(style.shadowBlur * 0.5f)));

    TextPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(static_cast<size_t>(width) * height * 4);
    const vec4 sc = style.shadowColor;
    // Fully clear pixels keep the colour of the outermost layer, so filtering never darkens edges.
    const vec3 clear = sc.a > 0 ? vec3(sc) : style.outlineWidth > 0 ? vec3(style.outlineColor) : vec3(style.fillBottom);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const vec4 top = turned.at(x, y);
            const float sa = sc.a * shadow.at(x, y);
            // Letters over shadow: the shadow counts only where the letters let it through.
            const vec3 rgb = vec3(top) + vec3(sc) * sa * (1 - top.a);
            const float a = top.a + sa * (1 - top.a);
            // Back to straight alpha. Near zero the division would magnify rounding errors or be 0
            // / 0.
            const vec3 straight = a > 1e-4f ? rgb / a : clear;
            uint8_t* o = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Clamped before the cast, since the division can land slightly above 1; adding 0.5
            // rounds to the nearest byte.
            for (int i = 0; i < 3; ++i) o[i] = static_cast<uint8_t>(std::clamp(straight[i], 0.0f, 1.0f) * 255 + 0.5f);
            o[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255 + 0.5f);
        }
    }
    return picture;
}

}  // namespace rw
