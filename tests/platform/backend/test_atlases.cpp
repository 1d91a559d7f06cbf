// The font and sprite atlases on the CPU: no GL needed.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/font_atlas.h"
#include "platform/backend/sprite_atlas.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kRegular) || !std::filesystem::exists(kBold)) GTEST_SKIP() << "DejaVu fonts not installed";
        std::string error;
        ASSERT_TRUE(atlas.Build(kRegular, kBold, &error)) << error;
    }
    FontAtlas atlas;
};

TEST_F(FontAtlasTest, EveryGlyphIsPackedInsideTheAtlas) {
    for (bool bold : {false, true}) {
        const FontFace& face = atlas.face(bold);
        for (uint32_t cp : {uint32_t('A'), uint32_t('g'), uint32_t('0'), uint32_t('%'), 0xE9u, 0x2605u}) {
            const Glyph* g = face.Find(cp);
            ASSERT_NE(g, nullptr) << cp;
            EXPECT_GT(g->size.x, 0) << cp;
            EXPECT_GT(g->advance, 0) << cp;
        }
        // No two glyphs of a face overlap.
        std::vector<const Glyph*> all;
        for (auto& [cp, g] : face.glyphs) {
            if (g.size.x <= 0) continue;
            EXPECT_GE(std::min(g.uvMin.x, g.uvMax.x), 0.0f);
            EXPECT_LE(std::max(g.uvMin.y, g.uvMax.y), 1.0f);
            all.push_back(&g);
        }
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Glyph& a = *all[i];
                const Glyph& b = *all[j];
                const bool apart = a.uvMax.x <= b.uvMin.x || b.uvMax.x <= a.uvMin.x || a.uvMin.y <= b.uvMax.y || b.uvMin.y <= a.uvMax.y;
                ASSERT_TRUE(apart) << "glyphs overlap";
            }
        }
    }
    // An unknown character falls back to '?'.
    EXPECT_EQ(atlas.face(false).Find(0x4E00), atlas.face(false).Find('?'));
}

TEST_F(FontAtlasTest, LayoutWrapsAndAligns) {
    TextLayoutOptions o;
    o.fontSize = 48;
    o.boxSize = {400, 300};
    o.maxWidth = 400;
    auto extent = [](const std::vector<TextQuad>& q) {
        vec2 lo(1e9f), hi(-1e9f);
        for (auto& t : q) { lo = glm::min(lo, t.min); hi = glm::max(hi, t.max); }
        return std::make_pair(lo, hi);
    };
    // One short line, centred both ways.
    auto one = LayoutText(atlas, "25kg", o);
    ASSERT_EQ(one.size(), 4u);
    auto [lo, hi] = extent(one);
    EXPECT_NEAR((lo.x + hi.x) / 2, 200, 4);
    EXPECT_NEAR((lo.y + hi.y) / 2, 150, 12);
    // A long text breaks at spaces and stays inside the width.
    auto many = LayoutText(atlas, "watch a video to unlock this lovely outfit", o);
    auto [lo2, hi2] = extent(many);
    EXPECT_GE(lo2.x, -1);
    EXPECT_LE(hi2.x, 401);
    EXPECT_GT(hi2.y - lo2.y, 100);  // more than one line
    // Left and right alignment move the same line to the edges.
    o.hAlign = 0;
    EXPECT_NEAR(extent(LayoutText(atlas, "LEVEL 3", o)).first.x, 0, 6);
    o.hAlign = 2;
    EXPECT_NEAR(extent(LayoutText(atlas, "LEVEL 3", o)).second.x, 400, 6);
    // Bigger type, bigger glyphs.
    o.fontSize = 96;
    auto big = LayoutText(atlas, "A", o);
    o.fontSize = 48;
    auto small = LayoutText(atlas, "A", o);
    EXPECT_NEAR((big[0].max.y - big[0].min.y) / (small[0].max.y - small[0].min.y), 2.0f, 0.01f);
}

TEST(SpriteAtlasTest, NamesSplitIntoWords) {
    struct Case { const char* name; std::vector<std::string> words; };
    const Case cases[] = {
        {"btnNextLevel", {"btn", "next", "level"}},
        {"icon_lock_2", {"icon", "lock", "2"}},
        {"UIButtonShop", {"ui", "button", "shop"}},
        {"star", {"star"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SpriteWords(c.name), c.words) << c.name;
}

// Coverage (alpha > half) of a drawn sprite, as a fraction of its pixels.
float Coverage(const std::string& name, int* w = nullptr, vec4* border = nullptr) {
    int width = 0, height = 0;
    vec4 b;
    std::vector<uint8_t> px = DrawProceduralSprite(name, width, height, b);
    if (w) *w = width;
    if (border) *border = b;
    int n = 0;
    for (size_t i = 3; i < px.size(); i += 4) n += px[i] > 128;
    return static_cast<float>(n) / static_cast<float>(width * height);
}

TEST(SpriteAtlasTest, NamesPickShapes) {
    vec4 border;
    // Panels and buttons are sliced; icons are not.
    Coverage("popupPanel", nullptr, &border);
    EXPECT_GT(border.x, 0);
    Coverage("btnReplay", nullptr, &border);
    EXPECT_GT(border.x, 0);
    Coverage("btnNextLevel", nullptr, &border);  // a button, though "next" names an arrow
    EXPECT_GT(border.x, 0);
    Coverage("iconStar", nullptr, &border);
    EXPECT_EQ(border, vec4(0));
    Coverage("iconButtonClose", nullptr, &border);  // "icon" makes it the cross itself
    EXPECT_EQ(border, vec4(0));
    // A disc covers about pi/4 of its square, a star much less, a panel nearly all.
    EXPECT_NEAR(Coverage("circle"), 0.69f, 0.05f);
    EXPECT_LT(Coverage("star"), 0.45f);
    EXPECT_GT(Coverage("panel"), 0.78f);
    EXPECT_GT(Coverage("panel"), Coverage("circle"));
    EXPECT_NE(Coverage("lock"), Coverage("key"));
}

TEST(SpriteAtlasTest, PngOfTheSameNameReplacesTheDrawing) {
    test::TempDir dir("runway_sprites_test");
    std::vector<uint8_t> red(16 * 8 * 4);
    for (size_t i = 0; i < red.size(); i += 4) { red[i] = 255; red[i + 3] = 255; }
    ASSERT_TRUE(stbi_write_png((dir / "heart.png").string().c_str(), 16, 8, 4, red.data(), 16 * 4));

    SpriteAtlas atlas(dir.path().string());
    const SpriteInfo& file = atlas.Get("heart");
    EXPECT_TRUE(file.fromFile);
    EXPECT_EQ(file.pixelSize, vec2(16, 8));
    const SpriteInfo& drawn = atlas.Get("star");
    EXPECT_FALSE(drawn.fromFile);
    // The file's pixels are in the atlas where its coordinates say.
    const int x = static_cast<int>(file.uvMin.x * SpriteAtlas::kSize + 0.5f);
    const int y = static_cast<int>(file.uvMax.y * SpriteAtlas::kSize + 0.5f);
    const uint8_t* p = &atlas.pixels()[(static_cast<size_t>(y) * SpriteAtlas::kSize + x) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    // Names that try to leave the folder are drawn, not read.
    EXPECT_FALSE(atlas.Get("../heart").fromFile);
}

}  // namespace
}  // namespace rw
