/*
 * Turns a sprite name into a picture inside one shared square sheet of RGBA pixels, and remembers
 * where it lies. Get checks its cache first, then tries a PNG file, then a registered text, and
 * last draws a shape chosen by the words of the name. Shapes are signed distance functions that
 * Rasterize samples once per pixel. Whatever the source, the pixels go through Allocate for a
 * place and Blit for the copy, which also queues the rectangle for TakeDirty. Room in the sheet is
 * not given back, so a text redraw tries to reuse its old place.
 */
#include "platform/backend/sprite_atlas.h"

#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>

#include "platform/backend/text_picture.h"
#include "platform/engine/log.h"
#include "platform/render/text_sprite.h"

namespace rw {
namespace {

constexpr float kPi = 3.14159265358979f;

// Signed distances in a unit square [-1, 1]^2 (negative inside).
float Circle(vec2 p, float r) { return glm::length(p) - r; }
// half is the full half-size with the rounding included: the corner centres are pulled in by
// radius and the result grown by it again. With half 0.9 and radius 0.62, the point (0.9, 0) gives
// q.x = 0.62 and a distance of 0, so the edge stays at 0.9.
float Box(vec2 p, vec2 half, float radius) {
    vec2 q = glm::abs(p) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// Distance to a line with round ends and half-thickness r. The two ends must differ, since the
// projection divides by their squared distance.
float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    // Clamping keeps the nearest point between the ends; without it the line would run on forever
    // in both directions.
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    // Distance to a triangle (exact outside, approximate sign inside).
    float d = std::min({Segment(p, a, b, 0), Segment(p, b, c, 0), Segment(p, c, a, 0)});
    // Cross product: its sign tells on which side of the edge from a to b the point lies.
    auto side = [](vec2 p, vec2 a, vec2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    float s1 = side(p, a, b), s2 = side(p, b, c), s3 = side(p, c, a);
    // Both sign patterns are accepted, so callers may list the corners clockwise or anticlockwise.
    bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    return inside ? -d : d;
}
// r is the radius of the tips, inner that of the notches between them.
float Star(vec2 p, float r, float inner) {
    // Five points, one up: the union of triangles fanned from the centre.
    float d = 1e9f;
    for (int i = 0; i < 5; ++i) {
        float a0 = kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
        // The notches lie 36 degrees to either side of the tip. For i = 0 the tip is at 90
        // degrees, straight up, with notches at 126 and 54; the next tip is at 162.
        float a1 = a0 + kPi / 5, am = a0 - kPi / 5;
        vec2 tip(r * std::cos(a0), r * std::sin(a0));
        vec2 v1(inner * std::cos(a1), inner * std::sin(a1)), v0(inner * std::cos(am), inner * std::sin(am));
        d = std::min({d, Triangle(p, vec2(0), v0, tip), Triangle(p, vec2(0), tip, v1)});
    }
    return d;
}
float Heart(vec2 p) {
    // Raising the sample point lowers the drawing: the bottom corner given as y = -0.8 lands at
    // -0.95 in the picture.
    p.y += 0.15f;
    float a = Circle(p - vec2(-0.36f, 0.22f), 0.4f);
    float b = Circle(p - vec2(0.36f, 0.22f), 0.4f);
    float c = Triangle(p, vec2(-0.72f, 0.08f), vec2(0.72f, 0.08f), vec2(0, -0.8f));
    return std::min({a, b, c});
}
// A point is inside the union when either distance is negative, hence the smaller one.
float Union(float a, float b) { return std::min(a, b); }
// Keeps the part of a that is outside b, so the order of the arguments matters.
float Cut(float a, float b) { return std::max(a, -b); }

using Shape = std::function<float(vec2)>;

// Compares whole words, so "start" does not match "star". The keys must be lower case because
// SpriteWords lowers its output.
bool Has(const std::vector<std::string>& words, std::initializer_list<const char*> keys) {
    for (const auto& w : words) {
        for (const char* k : keys) {
            if (w == k) return true;
        }
    }
    return false;
}

// Renders a distance function into w x h pixels, white with a soft top-to-bottom shade.
std::vector<uint8_t> Rasterize(int w, int h, const Shape& shape, float shade, float shadow) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    // Size of one pixel in shape units, used to make edges one pixel wide at whatever resolution.
    // A 128 pixel square gives 2 / 128 = 0.015625. Both sides must be above zero.
    const float pixel = 2.0f / static_cast<float>(std::min(w, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Unit coordinates with y up; non-square pictures stretch along their long side.
            vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1,
                   1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2);
            // Keeps shape units equal in both directions: at 128 x 64, x runs from -2 to 2 while y
            // stays within -1 to 1, so a circle remains round and one pixel is 2 / 64 both ways.
            if (w > h) p.x *= static_cast<float>(w) / static_cast<float>(h);
            if (h > w) p.y *= static_cast<float>(h) / static_cast<float>(w);
            float d = shape(p);
            // Coverage from distance: half a pixel inside gives 1, on the edge 0.5, half a pixel
            // outside 0. This smooths the outline without extra samples.
            float a = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
            // Brightness falls from 1 at the top to 1 - shade at the bottom, so a shade of 0.12
            // ends at 0.88.
            float v = 1.0f - shade * (0.5f - p.y * 0.5f);
            float sa = 0;
            if (shadow > 0) {
                // A soft shadow a little below, under the shape.
                float ds = shape(p + vec2(0, shadow));
                // The edge fades over ten pixels instead of one, and the shadow reaches at most 35
                // percent opacity.
                sa = std::clamp(0.5f - ds / (pixel * 10), 0.0f, 1.0f) * 0.35f;
            }
            // Puts the shape over its shadow. The colour is divided by the combined alpha because
            // the pixels hold plain, not premultiplied, colour; fully clear pixels skip the
            // division. Where only the full shadow shows, alpha is 0.35 and brightness 0.15,
            // stored as 89 and 38.
            float outA = a + sa * (1 - a);
            float outV = outA > 0 ? (v * a + 0.15f * sa * (1 - a)) / outA : 0;
            uint8_t* o = &px[(static_cast<size_t>(y) * w + x) * 4];
            o[0] = o[1] = o[2] = static_cast<uint8_t>(std::clamp(outV, 0.0f, 1.0f) * 255 + 0.5f);
            o[3] = static_cast<uint8_t>(outA * 255 + 0.5f);
        }
    }
    return px;
}

}  // namespace

// Splits at characters that are neither letters nor digits, between letters and digits, and where
// capitals start a new word. A run of capitals stays together except for its last one when a small
// letter follows: "UIButton" gives "ui" and "button".
std::vector<std::string> SpriteWords(const std::string& name) {
    std::vector<std::string> words;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) words.push_back(cur);
        cur.clear();
    };
    for (size_t i = 0; i < name.size(); ++i) {
        // The character functions need a non-negative value, and a plain char may be negative for
        // bytes above 127.
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) { flush(); continue; }
        bool upper = std::isupper(c);
        bool digit = std::isdigit(c);
        if (!cur.empty()) {
            unsigned char prev = static_cast<unsigned char>(cur.back());
            bool prevDigit = std::isdigit(prev);
            bool nextLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
            // The case of the previous letter is read from name, because cur already holds it
            // lowered.
            bool prevUpper = i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1]));
            if ((upper && (!prevUpper || nextLower)) || digit != prevDigit) flush();
        }
        cur.push_back(static_cast<char>(std::tolower(c)));
    }
    // The last word has no separator after it to end it.
    flush();
    return words;
}

// The first matching branch wins, so the order of the tests is part of the behaviour: "starGlow"
// is a soft disc because glow is tested before star. Short keys match as whole words too, so "x2"
// splits into "x" and "2" and becomes a cross. Adding a key to an early branch can change names
// now caught by a later one.
std::vector<uint8_t> DrawProceduralSprite(const std::string& name, int& w, int& h, vec4& border) {
    const std::vector<std::string> words = SpriteWords(name);
    w = h = 128;
    border = vec4(0);
    float shade = 0.12f, shadow = 0;
    Shape shape;
    auto is = [&](std::initializer_list<const char*> keys) { return Has(words, keys); };

    const bool icon = is({"icon", "ic", "ico"});
    if (!icon && is({"button", "btn"})) {
        w = h = 128;
        border = vec4(44);
        shadow = 0.08f;
        // The body sits slightly high to leave room for the shadow. Its bottom edge is at 0.04 -
        // 0.86 = -0.82, the shadow's at -0.90, and the shadow's fade ends near -0.98, just within
        // the picture.
        shape = [](vec2 p) { return Box(p - vec2(0, 0.04f), vec2(0.9f, 0.86f), 0.62f); };
    } else if (is({"bar", "fill", "progress", "slider", "line"})) {
        w = h = 64;
        // Two borders of 31 leave a middle of 2 pixels in 64. Get recognises this as a capsule, so
        // changing the size or the border here can turn that flag off.
        border = vec4(31);
        shape = [](vec2 p) { return Circle(p, 0.96f); };
        shade = 0.08f;
    } else if (is({"shadow", "glow", "blob", "soft"})) {
        w = h = 64;
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The 32 is half of the fixed size 64. The y axis is not flipped as in Rasterize,
                // since the disc looks the same both ways.
                vec2 p((x + 0.5f) / 32.0f - 1, (y + 0.5f) / 32.0f - 1);
                float a = std::clamp(1 - glm::length(p), 0.0f, 1.0f);
                uint8_t* o = &px[(static_cast<size_t>(y) * w + x) * 4];
                o[0] = o[1] = o[2] = 255;
                // Smoothstep curve: flat at the centre and at the rim, so the disc fades out with
                // no visible edge.
                o[3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255);
            }
        }
        return px;
    } else if (is({"glint", "twinkle"})) {
        // A four-pointed glint over a faint halo: the sparkle of glitter and stars.
        w = h = 64;
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float cover = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        // Takes 16 samples per pixel, since this outline is tested as inside or
                        // outside and gives no distance to smooth with.
                        vec2 q((x + (sx + 0.5f) / 4) / 32.0f - 1, (y + (sy + 0.5f) / 4) / 32.0f - 1);
                        vec2 a = glm::abs(q) / 0.97f;
                        // This curve bends inwards: along the axes it reaches 0.97, but on the
                        // diagonals x and y stop at about 0.24, which makes four thin points.
                        if (std::sqrt(a.x) + std::sqrt(a.y) < 1) cover += 1.0f / 16;
                    }
                }
                vec2 p((x + 0.5f) / 32.0f - 1, (y + 0.5f) / 32.0f - 1);
                float halo = std::clamp(1 - glm::length(p) / 0.62f, 0.0f, 1.0f);
                // The larger of the two is kept rather than their sum, so the halo does not push
                // the alpha above 1. It ends at radius 0.62 and peaks at 0.6.
                float a = std::max(cover, halo * std::sqrt(halo) * 0.6f);
                uint8_t* o = &px[(static_cast<size_t>(y) * w + x) * 4];
                o[0] = o[1] = o[2] = 255;
                o[3] = static_cast<uint8_t>(a * 255 + 0.5f);
            }
        }
        return px;
    } else if (is({"ring"})) {
        // The absolute value of a distance minus t is a band of width 2t along the outline; here
        // it covers radii 0.52 to 0.92. The shackles and the bag handle are made the same way.
        shape = [](vec2 p) { return std::abs(glm::length(p) - 0.72f) - 0.2f; };
    } else if (is({"unlock"})) {
        shape = [](vec2 p) {
            float body = Box(p - vec2(0, -0.3f), vec2(0.62f, 0.5f), 0.14f);
            // The first cut removes what lies below the top of the body at y = 0.2. The second
            // takes a slice from y = 0.2 to 0.3 out of the left leg only, as it ends at x = 0.4,
            // so the shackle hangs open.
            float shackle = Cut(Cut(std::abs(Circle(p - vec2(0.35f, 0.38f), 0.34f)) - 0.1f, Box(p - vec2(0, -0.3f), vec2(1, 0.5f), 0)),
                                Box(p - vec2(0.1f, 0.25f), vec2(0.3f, 0.05f), 0));
            return Union(body, shackle);
        };
    } else if (is({"lock", "locked"})) {
        shape = [](vec2 p) {
            float body = Box(p - vec2(0, -0.3f), vec2(0.62f, 0.5f), 0.14f);
            float shackle = Cut(std::abs(Circle(p - vec2(0, 0.3f), 0.38f)) - 0.11f, Box(p - vec2(0, -0.3f), vec2(1, 0.5f), 0));
            float hole = Circle(p - vec2(0, -0.28f), 0.11f);
            // The hole is cut after the union so that it goes through the finished body.
            return Cut(Union(body, shackle), hole);
        };
    } else if (is({"key", "keys"})) {
        shape = [](vec2 p) {
            float bow = Cut(Circle(p - vec2(-0.5f, 0), 0.38f), Circle(p - vec2(-0.5f, 0), 0.16f));
            float shaft = Box(p - vec2(0.25f, 0), vec2(0.55f, 0.1f), 0.05f);
            float t1 = Box(p - vec2(0.62f, -0.18f), vec2(0.08f, 0.14f), 0.02f);
            float t2 = Box(p - vec2(0.36f, -0.16f), vec2(0.07f, 0.11f), 0.02f);
            return std::min({bow, shaft, t1, t2});
        };
    } else if (is({"heart", "love", "like", "life"})) {
        shape = Heart;
    } else if (is({"star", "stars", "rank", "rate", "favorite"})) {
        if (is({"empty", "outline", "off"})) {
            // A star not chosen: only its rim.
            shape = [](vec2 p) {
                vec2 q = p - vec2(0, -0.05f);
                return Cut(Star(q, 0.95f, 0.42f), Star(q - vec2(0, 0.02f), 0.62f, 0.27f));
            };
        } else {
            shape = [](vec2 p) { return Star(p - vec2(0, -0.05f), 0.95f, 0.42f); };
        }
    } else if (is({"check", "tick", "ok", "done", "select", "selected", "yes"})) {
        shape = [](vec2 p) {
            return Union(Segment(p, vec2(-0.6f, 0.0f), vec2(-0.15f, -0.45f), 0.15f),
                         Segment(p, vec2(-0.15f, -0.45f), vec2(0.65f, 0.5f), 0.15f));
        };
    } else if (is({"close", "cross", "exit", "x", "cancel", "no"})) {
        shape = [](vec2 p) {
            return Union(Segment(p, vec2(-0.55f, -0.55f), vec2(0.55f, 0.55f), 0.15f),
                         Segment(p, vec2(-0.55f, 0.55f), vec2(0.55f, -0.55f), 0.15f));
        };
    } else if (is({"pause"})) {
        shape = [](vec2 p) {
            return Union(Box(p - vec2(-0.3f, 0), vec2(0.15f, 0.6f), 0.06f), Box(p - vec2(0.3f, 0), vec2(0.15f, 0.6f), 0.06f));
        };
    } else if (is({"play", "start", "go"})) {
        // Subtracting 0.06 grows the triangle by that much and rounds its corners.
        shape = [](vec2 p) { return Triangle(p, vec2(-0.45f, -0.65f), vec2(-0.45f, 0.65f), vec2(0.7f, 0)) - 0.06f; };
    } else if (is({"arrow", "next", "back", "left", "right", "up", "down", "prev", "previous", "return"})) {
        float angle = 0;  // pointing right
        if (is({"left", "back", "prev", "previous", "return"})) angle = kPi;
        if (is({"up"})) angle = kPi / 2;
        // The later tests override the earlier ones, so "backUp" points up.
        if (is({"down"})) angle = -kPi / 2;
        shape = [angle](vec2 p) {
            // Turning the sample point by -angle turns the drawing by +angle. For up, the point
            // (0, 0.75) becomes (0.75, 0), the tip of the arrow pointing right.
            float c = std::cos(-angle), s = std::sin(-angle);
            vec2 q(c * p.x - s * p.y, s * p.x + c * p.y);
            return Union(Box(q - vec2(-0.25f, 0), vec2(0.45f, 0.16f), 0.05f),
                         Triangle(q, vec2(0.05f, -0.6f), vec2(0.05f, 0.6f), vec2(0.75f, 0)));
        };
    } else if (is({"shop", "bag", "cart", "store"})) {
        shape = [](vec2 p) {
            float body = Box(p - vec2(0, -0.2f), vec2(0.62f, 0.55f), 0.12f);
            float handle = Cut(std::abs(Circle(p - vec2(0, 0.35f), 0.3f)) - 0.08f, Box(p - vec2(0, -0.2f), vec2(1, 0.55f), 0));
            return Union(body, handle);
        };
    } else if (is({"dress", "outfit", "gown", "skirt"})) {
        shape = [](vec2 p) {
            float bodice = Box(p - vec2(0, 0.3f), vec2(0.2f, 0.24f), 0.07f);
            float straps = Union(Segment(p, vec2(-0.14f, 0.5f), vec2(-0.2f, 0.84f), 0.045f),
                                 Segment(p, vec2(0.14f, 0.5f), vec2(0.2f, 0.84f), 0.045f));
            float skirt = Union(Triangle(p, vec2(-0.66f, -0.8f), vec2(0, 0.14f), vec2(0.66f, -0.8f)),
                                Box(p - vec2(0, -0.8f), vec2(0.66f, 0.1f), 0.09f));
            float waist = Box(p - vec2(0, 0.07f), vec2(0.25f, 0.06f), 0.04f);
            return std::min({bodice, straps, skirt, waist});
        };
    } else if (is({"gift", "reward", "cloth", "chest", "box", "present"})) {
        shape = [](vec2 p) {
            float box = Box(p - vec2(0, -0.25f), vec2(0.6f, 0.45f), 0.06f);
            float lid = Box(p - vec2(0, 0.28f), vec2(0.7f, 0.14f), 0.05f);
            float bows = Union(Circle(p - vec2(-0.22f, 0.58f), 0.17f), Circle(p - vec2(0.22f, 0.58f), 0.17f));
            // The picture has a single tint, so the ribbon is shown as clear gaps: an upright one
            // 0.14 wide and a level one 0.06 high.
            float gap = Union(Box(p - vec2(0, -0.1f), vec2(0.07f, 1), 0), Box(p - vec2(0, 0.12f), vec2(1, 0.03f), 0));
            return Cut(std::min({box, lid, bows}), gap);
        };
    } else if (is({"crown", "queen", "king"})) {
        shape = [](vec2 p) {
            float base = Box(p - vec2(0, -0.45f), vec2(0.7f, 0.15f), 0.04f);
            float body = std::min({Triangle(p, vec2(-0.7f, -0.35f), vec2(-0.7f, 0.5f), vec2(-0.1f, -0.35f)),
                                   Triangle(p, vec2(-0.35f, -0.35f), vec2(0, 0.6f), vec2(0.35f, -0.35f)),
                                   Triangle(p, vec2(0.1f, -0.35f), vec2(0.7f, 0.5f), vec2(0.7f, -0.35f))});
            float gems = std::min({Circle(p - vec2(-0.7f, 0.55f), 0.1f), Circle(p - vec2(0, 0.66f), 0.1f), Circle(p - vec2(0.7f, 0.55f), 0.1f)});
            return std::min({base, body, gems});
        };
    } else if (is({"lipstick", "beauty", "makeup"})) {
        shape = [](vec2 p) {
            float base = Box(p - vec2(0, -0.5f), vec2(0.3f, 0.35f), 0.06f);
            float tube = Box(p - vec2(0, 0.05f), vec2(0.22f, 0.25f), 0.03f);
            float tip = Triangle(p, vec2(-0.22f, 0.3f), vec2(0.22f, 0.3f), vec2(0.22f, 0.85f)) - 0.02f;
            return std::min({base, tube, tip});
        };
    } else if (is({"coin", "money", "gold", "cash"})) {
        // Cuts a thin clear ring from radius 0.56 to 0.68 as the rim of the coin.
        shape = [](vec2 p) { return Cut(Circle(p, 0.9f), std::abs(Circle(p, 0.62f)) - 0.06f); };
    } else if (is({"hand", "finger", "tap", "swipe", "touch", "pointer"})) {
        shape = [](vec2 p) {
            float palm = Box(p - vec2(0, -0.4f), vec2(0.42f, 0.38f), 0.2f);
            float finger = Segment(p, vec2(-0.1f, -0.1f), vec2(-0.1f, 0.75f), 0.15f);
            float thumb = Segment(p, vec2(-0.42f, -0.35f), vec2(-0.62f, 0.0f), 0.12f);
            return std::min({palm, finger, thumb});
        };
    } else if (is({"sound", "music", "note", "audio", "volume"})) {
        shape = [](vec2 p) {
            float head = Circle(p - vec2(-0.3f, -0.5f), 0.25f);
            float stem = Box(p - vec2(-0.08f, 0.1f), vec2(0.07f, 0.6f), 0);
            float flag = Segment(p, vec2(-0.05f, 0.65f), vec2(0.45f, 0.3f), 0.1f);
            return std::min({head, stem, flag});
        };
    } else if (is({"setting", "settings", "gear", "option", "options", "config"})) {
        shape = [](vec2 p) {
            float a = std::atan2(p.y, p.x);
            // The cosine of eight times the angle gives eight teeth. Multiplying by 3 and clamping
            // flattens the wave, so the radius rests at 0.84 on a tooth and 0.56 in a gap, with
            // short slopes between.
            float teeth = glm::length(p) - (0.7f + 0.14f * std::clamp(std::cos(a * 8) * 3, -1.0f, 1.0f));
            return Cut(teeth, Circle(p, 0.28f));
        };
    } else if (is({"ad", "ads", "video", "film", "watch"})) {
        shape = [](vec2 p) {
            float frame = Box(p, vec2(0.8f, 0.55f), 0.14f);
            float tri = Triangle(p, vec2(-0.2f, -0.28f), vec2(-0.2f, 0.28f), vec2(0.3f, 0));
            return Cut(frame, tri);
        };
    } else if (is({"circle", "dot", "round", "ball", "bubble", "disc", "point", "particle", "sparkle", "avatar"})) {
        shape = [](vec2 p) { return Circle(p, 0.94f); };
        shade = 0.06f;
    } else {
        w = h = 96;
        border = vec4(36);
        shade = 0.05f;
        shape = [](vec2 p) { return Box(p, vec2(0.96f), 0.72f); };
    }
    return Rasterize(w, h, shape, shade, shadow);
}

SpriteAtlas::SpriteAtlas(std::string spritesDir) : dir_(std::move(spritesDir)) {
    pixels_.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
    // The plain white texel block behind untextured quads.
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    // Stored under the empty name before anything else, because Place and PlaceText hand out this
    // entry when the sheet is full. The pixels must be sized first, since Place writes into them.
    sprites_[""] = Place(white, 8, 8, vec4(0), false);
    SpriteInfo& s = sprites_[""];
    // Both corners collapse to the centre of the block, (5, 5) in pixels, so filtering at that
    // point reads white and not the clear pixels around it.
    vec2 c = (s.uvMin + s.uvMax) * 0.5f;
    s.uvMin = s.uvMax = c;
}

// Lists rectangles written by Blit, in order; the initial clear fill is not among them. A redrawn
// text can add two for the same place, and the later one holds the final pixels.
std::vector<SpriteAtlas::Dirty> SpriteAtlas::TakeDirty() {
    std::vector<Dirty> out;
    out.swap(dirty_);
    return out;
}

// Fills the sheet in rows from left to right; a row is as high as its tallest picture. Returns
// false when there is no room, though it may have moved to a new row by then, so a lower picture
// can still fit later.
bool SpriteAtlas::Allocate(int w, int h, int& x, int& y) {
    const int pad = 2;
    if (shelfX_ + w + pad > kSize) {
        shelfY_ += shelfH_ + pad;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h + pad > kSize || w + pad > kSize) return false;
    // The padding of 2 is split into one clear pixel on either side, which keeps filtered edges
    // from picking up a neighbour.
    x = shelfX_ + 1;
    y = shelfY_ + 1;
    shelfX_ += w + pad;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// Expects w * h * 4 tightly packed bytes and a rectangle that lies within the sheet, as Allocate
// gives it.
void SpriteAtlas::Blit(const std::vector<uint8_t>& rgba, int w, int h, int x, int y) {
    for (int row = 0; row < h; ++row) {
        std::copy_n(&rgba[static_cast<size_t>(row) * w * 4], static_cast<size_t>(w) * 4,
                    &pixels_[(static_cast<size_t>(y + row) * kSize + static_cast<size_t>(x)) * 4]);
    }
    dirty_.push_back({x, y, w, h});
}

SpriteInfo SpriteAtlas::Place(const std::vector<uint8_t>& rgba, int w, int h, vec4 border, bool fromFile) {
    int x = 0, y = 0;
    if (!Allocate(w, h, x, y)) {
        Log::Warning("sprite atlas is full");
        // A full sheet is not an error for the caller: the name is shown as plain white.
        return sprites_[""];
    }
    Blit(rgba, w, h, x, y);
    return Describe(x, y, w, h, border, fromFile);
}

// A 128 pixel picture at (11, 1) gets uvMin (11, 129) / 2048 and uvMax (139, 1) / 2048, so v is
// larger at uvMin than at uvMax.
SpriteInfo SpriteAtlas::Describe(int x, int y, int w, int h, vec4 border, bool fromFile) const {
    SpriteInfo info;
    // Texture row 0 is the top of the picture, so v grows downwards; uvMin is its bottom-left.
    info.uvMin = vec2(static_cast<float>(x) / kSize, static_cast<float>(y + h) / kSize);
    info.uvMax = vec2(static_cast<float>(x + w) / kSize, static_cast<float>(y) / kSize);
    info.pixelSize = vec2(static_cast<float>(w), static_cast<float>(h));
    info.border = border;
    info.fromFile = fromFile;
    return info;
}

bool SpriteAtlas::LoadFile(const std::string& name, SpriteInfo& out) {
    // Names with a slash or two dots in a row are not looked up as files and go on to be drawn.
    if (dir_.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
    const std::string path = dir_ + "/" + name + ".png";
    std::error_code ec;
    // With the error code the check does not throw; a failed lookup counts as no file.
    if (!std::filesystem::exists(path, ec)) return false;
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, so the size of the copy below is w * h * 4.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Warning("cannot read sprite " + path + ": " + stbi_failure_reason());
        return false;
    }
    if (w > 1024 || h > 1024) {
        Log::Warning("sprite " + path + " is larger than 1024 pixels; drawn instead");
        stbi_image_free(data);
        return false;
    }
    std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    out = Place(rgba, w, h, vec4(0), true);
    // Also true when the sheet was full: Get then keeps the white texel and does not draw a shape.
    return true;
}

// Needs a font; Get calls it only after checking that one is set.
SpriteInfo SpriteAtlas::PlaceText(const std::string& name, const TextSprite& text) {
    const TextPicture picture = DrawTextPicture(*font_, text.text, text.style);
    const int w = picture.width, h = picture.height;
    auto slot = texts_.find(name);
    if (slot != texts_.end() && w <= slot->second.w && h <= slot->second.h) {
        // Redrawn in its old room, cleared first so nothing of the old picture shows at the edges.
        std::vector<uint8_t> cleared(static_cast<size_t>(slot->second.w) * slot->second.h * 4, 0);
        Blit(cleared, slot->second.w, slot->second.h, slot->second.x, slot->second.y);
        Blit(picture.rgba, w, h, slot->second.x, slot->second.y);
        // The slot keeps its original size even when the new picture is smaller. A 200 pixel wide
        // room that now holds 120 can still take 180 later.
        slot->second.revision = text.revision;
        return Describe(slot->second.x, slot->second.y, w, h, vec4(0), false);
    }
    int x = 0, y = 0;
    if (!Allocate(w, h, x, y)) {
        Log::Warning("sprite atlas is full");
        // No slot is recorded here, so the revision still differs and the next change in the
        // registry lets the name try again.
        return sprites_[""];
    }
    Blit(picture.rgba, w, h, x, y);
    // When a text outgrew its old room, the slot now points to the new one and the old space stays
    // used.
    texts_[name] = TextSlot{text.revision, x, y, w, h};
    return Describe(x, y, w, h, vec4(0), false);
}

// Drops cached entries so that Get makes them again; nothing is drawn here. The new revision is
// stored so that later calls skip this work until the registry changes.
void SpriteAtlas::ForgetChangedTexts() {
    const TextSprites& registry = TextSprites::Shared();
    textRevision_ = registry.revision();
    // A name that lost its text is drawn as any other name from now on.
    for (auto& [name, slot] : texts_) {
        if (slot.revision != 0 && !registry.Find(name)) {
            sprites_.erase(name);
            // Zero marks a name without a text. The slot itself stays, so its room can be reused
            // if the name gets a text again.
            slot.revision = 0;
        }
    }
    // A new or changed text is drawn when next asked for, also for a name shown before it had one.
    registry.ForEach([this](const std::string& name, const TextSprite& text) {
        auto slot = texts_.find(name);
        if (slot == texts_.end() || slot->second.revision != text.revision) sprites_.erase(name);
    });
}

// The reference survives the adding of other names, as unordered_map keeps its elements in place,
// but a later call may erase the entry after a text change. Copy the value to keep it longer.
const SpriteInfo& SpriteAtlas::Get(const std::string& name) {
    if (textRevision_ != TextSprites::Shared().revision()) ForgetChangedTexts();
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    SpriteInfo info;
    if (!LoadFile(name, info)) {
        // A file wins over a text, and a text over a drawn shape.
        const TextSprite* text = font_ ? TextSprites::Shared().Find(name) : nullptr;
        if (text) return sprites_[name] = PlaceText(name, *text);
        int w = 0, h = 0;
        vec4 border;
        std::vector<uint8_t> px = DrawProceduralSprite(name, w, h, border);
        info = Place(px, w, h, border, false);
        // True when the borders leave at most 2 pixels of the width: 62 of 64 for a bar, but 88 of
        // 128 for a button.
        info.capsule = border.x * 2 >= static_cast<float>(w) - 2;
    }
    return sprites_[name] = info;
}

}  // namespace rw
