// Pictures made from styled text: what each part of a style does to the picture, the atlas that
// keeps them under their sprite names, and titles drawn end to end in the UI and in the world.
// Set RUNWAY_SHOTS_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/font_atlas.h"
#include "platform/backend/gl_test_util.h"
#include "platform/backend/sprite_atlas.h"
#include "platform/backend/text_picture.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_sprite.h"
#include "platform/render/text_style.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Rows are stored from the top, four bytes to a pixel: in a picture 10 wide, (2, 1) starts at byte
// (1 * 10 + 2) * 4 = 48. Nothing checks the range, so x and y must lie inside the picture.
glm::ivec4 Pixel(const TextPicture& p, int x, int y) {
    const uint8_t* o = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
    return {o[0], o[1], o[2], o[3]};
}

// Rows (top, bottom) and columns (left, right) that hold any pixel with alpha above `alpha`.
struct Extent { int top = -1, bottom = -1, left = -1, right = -1; };
// Rows are scanned downwards, so the first hit fixes the top and the latest one the bottom. All
// four stay -1 when no pixel passes. The ends are inclusive, so right - left is one less than the
// width; comparing two such differences cancels that out.
Extent Ink(const TextPicture& p, int alpha = 128) {
    Extent e;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (Pixel(p, x, y).a <= alpha) continue;
            if (e.top < 0) e.top = y;
            e.bottom = y;
            e.left = e.left < 0 ? x : std::min(e.left, x);
            e.right = std::max(e.right, x);
        }
    }
    return e;
}

class TextPictureTest : public ::testing::Test {
protected:
    // The atlas is built once for a whole suite. When a font is missing or the build fails, font_
    // stays null and SetUp skips the tests instead of failing them.
    static void SetUpTestSuite() {
        if (!std::filesystem::exists(kRegular) || !std::filesystem::exists(kBold)) return;
        font_ = new FontAtlas;
        std::string error;
        if (!font_->Build(kRegular, kBold, &error)) {
            delete font_;
            font_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete font_;
        // Back to null so that a later suite sharing this static, such as the derived fixture's,
        // does not see a deleted atlas.
        font_ = nullptr;
    }
    void SetUp() override {
        if (!font_) GTEST_SKIP() << "DejaVu fonts not installed";
    }
    // A baseline without any shadow, so a test can turn on one effect and put the whole difference
    // in the picture down to it. Fields not set here keep the defaults of TextStyle.
    static TextStyle Plain() {
        TextStyle s;
        s.fontSize = 80;
        s.shadowColor = vec4(0);
        s.shadowBlur = 0;
        s.shadowOffset = vec2(0);
        return s;
    }
    static FontAtlas* font_;
};
FontAtlas* TextPictureTest::font_ = nullptr;

TEST_F(TextPictureTest, TheFillRunsFromTopColourToBottomColour) {
    TextStyle s = Plain();
    s.fillTop = {1, 0, 0, 1};
    s.fillBottom = {0, 0, 1, 1};
    const TextPicture p = DrawTextPicture(*font_, "I", s);
    // The high threshold leaves out half-covered edge pixels, whose colours would blur the
    // comparison.
    const Extent ink = Ink(p, 250);
    // The probes below sit 2 rows inside each end. Over at least 41 rows that is under 5% of the
    // run, so red is still about 242 at the top, clear of the 220 asked for.
    ASSERT_GT(ink.bottom - ink.top, 40);
    const int x = (ink.left + ink.right) / 2;
    const glm::ivec4 top = Pixel(p, x, ink.top + 2), bottom = Pixel(p, x, ink.bottom - 2);
    EXPECT_GT(top.r, 220);
    EXPECT_LT(top.b, 35);
    EXPECT_GT(bottom.b, 220);
    EXPECT_LT(bottom.r, 35);
    const glm::ivec4 middle = Pixel(p, x, (ink.top + ink.bottom) / 2);
    EXPECT_NEAR(middle.r, 128, 30) << "halfway down, halfway between";
}

TEST_F(TextPictureTest, TheOutlineRingsTheLettersAtItsWidth) {
    TextStyle s = Plain();
    s.fillTop = s.fillBottom = {1, 1, 1, 1};
    s.outlineColor = {0, 0.5f, 0, 1};
    const TextPicture bare = DrawTextPicture(*font_, "I", s);
    s.outlineWidth = 10;
    const TextPicture ringed = DrawTextPicture(*font_, "I", s);
    const Extent a = Ink(bare), b = Ink(ringed);
    EXPECT_NEAR((b.right - b.left) - (a.right - a.left), 20, 2) << "10 pixels on each side";
    EXPECT_NEAR((b.bottom - b.top) - (a.bottom - a.top), 20, 2);
    const int mid = (b.top + b.bottom) / 2;
    // Four columns in is near the middle of a 10-pixel ring, and the centre column is well inside
    // the stroke. Both miss the blended edges, which is why exact colours can be compared; 0.5
    // green rounds to 128.
    const glm::ivec4 edge = Pixel(ringed, b.left + 4, mid), inside = Pixel(ringed, (b.left + b.right) / 2, mid);
    EXPECT_EQ(edge, glm::ivec4(0, 128, 0, 255)) << "the outline colour round the letter";
    EXPECT_EQ(inside, glm::ivec4(255, 255, 255, 255)) << "the fill within";
}

TEST_F(TextPictureTest, TheShadowFallsBelowAndSoftens) {
    TextStyle s = Plain();
    s.shadowColor = {0, 0, 0, 1};
    s.shadowOffset = {0, 12};
    s.shadowBlur = 0;
    const TextPicture hard = DrawTextPicture(*font_, "I", s);
    // The same letter without a shadow gives the size that the shadow's growth is measured
    // against.
    const Extent letters = Ink(DrawTextPicture(*font_, "I", Plain()));
    const Extent all = Ink(hard);
    EXPECT_NEAR((all.bottom - all.top) - (letters.bottom - letters.top), 12, 2) << "the shadow shows below only";
    EXPECT_EQ(all.right - all.left, letters.right - letters.left) << "and not beside";
    // The last 12 rows hold shadow alone, so 3 rows up from the bottom is past the letter and
    // still clear of the shadow's own edge.
    const glm::ivec4 under = Pixel(hard, (all.left + all.right) / 2, all.bottom - 3);
    EXPECT_EQ(under, glm::ivec4(0, 0, 0, 255));

    s.shadowBlur = 16;
    const TextPicture soft = DrawTextPicture(*font_, "I", s);
    // A threshold of 8 catches the thin outer haze of the blur, which the default of 128 would
    // miss.
    const Extent faint = Ink(soft, 8);
    EXPECT_GT(faint.right - faint.left, letters.right - letters.left + 8) << "a blurred shadow spreads";
    // Above 250 keeps the solid rows only; the probe then looks 10 rows below the last of them,
    // where the blurred shadow has to be partly clear.
    const Extent softInk = Ink(soft, 250);
    EXPECT_LT(Pixel(soft, (softInk.left + softInk.right) / 2, softInk.bottom + 10).a, 250) << "and is not solid";
}

TEST_F(TextPictureTest, ATiltTurnsTheTextAnticlockwise) {
    TextStyle s = Plain();
    const TextPicture flat = DrawTextPicture(*font_, "HHHHHH", s);
    s.tilt = 10;
    const TextPicture tilted = DrawTextPicture(*font_, "HHHHHH", s);
    EXPECT_GT(tilted.height, flat.height + 40);
    // Anticlockwise: the right end stands higher than the left.
    auto topOfColumn = [&](int x) {
        // Gives the first inked row of a column, or the full height for an empty one, which then
        // counts as lowest.
        for (int y = 0; y < tilted.height; ++y) {
            if (Pixel(tilted, x, y).a > 128) return y;
        }
        return tilted.height;
    };
    const Extent ink = Ink(tilted);
    // Smaller rows are higher. Going 12 columns in from each end avoids the slanted corners of the
    // outer letters.
    EXPECT_LT(topOfColumn(ink.right - 12), topOfColumn(ink.left + 12) - 40);
}

TEST_F(TextPictureTest, SizeLettersAndLinesGrowThePicture) {
    const TextStyle s = Plain();
    const TextPicture one = DrawTextPicture(*font_, "Oops!", s);
    TextStyle big = s;
    big.fontSize = 160;
    const TextPicture twice = DrawTextPicture(*font_, "Oops!", big);
    // Twice the font size should give about twice the width; the tolerance leaves room for
    // rounding to whole pixels.
    EXPECT_NEAR(static_cast<float>(twice.width) / static_cast<float>(one.width), 2, 0.15f);
    EXPECT_GT(DrawTextPicture(*font_, "Oops! Oops!", s).width, one.width * 2 - 10);
    EXPECT_GT(DrawTextPicture(*font_, "Oops!\nOops!", s).height, one.height * 2 - 30);
    TextStyle spaced = s;
    spaced.letterSpacing = 10;
    // Spacing goes between letters and not after the last: five letters have four gaps, 4 * 10 =
    // 40, where a trailing gap would make it 50.
    EXPECT_NEAR(DrawTextPicture(*font_, "Oops!", spaced).width - one.width, 40, 2) << "four gaps";
}

TEST_F(TextPictureTest, NothingToDrawGivesOneClearPixelAndTooLargeIsDrawnSmaller) {
    // Text without ink still gives a valid picture, one transparent pixel of four zero bytes, so
    // no caller has to handle a picture of size zero.
    for (const char* text : {"", " ", "\n"}) {
        const TextPicture p = DrawTextPicture(*font_, text, Plain());
        EXPECT_EQ(p.width, 1) << '"' << text << '"';
        EXPECT_EQ(p.height, 1);
        EXPECT_EQ(p.rgba, std::vector<uint8_t>(4, 0));
    }
    TextStyle huge = Plain();
    huge.fontSize = 400;
    huge.outlineWidth = 20;
    // The capture has to be in place before the drawing call, or the warning would go by unseen.
    test::LogCapture log;
    const TextPicture p = DrawTextPicture(*font_, "Stunning! Stunning!", huge);
    EXPECT_LE(p.width, kMaxPictureSize);
    EXPECT_LE(p.height, kMaxPictureSize);
    // Guards against shrinking too far: with the 1024 of the message, the width must stay above
    // 921. Only the width is held to this because the line is much wider than it is tall.
    EXPECT_GT(p.width, kMaxPictureSize * 9 / 10);
    EXPECT_TRUE(log.Has("is larger than 1024 pixels; drawn smaller"));
}

// The atlas keeps text sprites under their names and draws them again when they change.
class TextAtlasTest : public TextPictureTest {
protected:
    void SetUp() override {
        // A skip inside the base SetUp returns from that function alone, so the Clear below still
        // runs; it does not use the font.
        TextPictureTest::SetUp();
        // The table of text sprites is shared by the whole process, so it is emptied before and
        // after each test to keep names from leaking between them.
        TextSprites::Shared().Clear();
    }
    void TearDown() override { TextSprites::Shared().Clear(); }
};

TEST_F(TextAtlasTest, ANameGivenATextIsItsPictureUntilItChanges) {
    SpriteAtlas atlas("");
    atlas.SetFont(font_);
    const TextStyle s = Plain();
    // The size drawn from the name alone is kept to recognise that picture again after the text is
    // removed.
    const vec2 drawnPanel = atlas.Get("titleTest").pixelSize;  // shown before it had a text
    SpriteFromText("titleTest", "Gorgeous", s);
    const SpriteInfo first = atlas.Get("titleTest");
    const TextPicture gorgeous = DrawTextPicture(*font_, "Gorgeous", s);
    EXPECT_NE(first.pixelSize, drawnPanel);
    EXPECT_EQ(first.pixelSize, vec2(gorgeous.width, gorgeous.height));
    // Empties the list of changes made so far, so the next check sees only what the repeated call
    // adds.
    atlas.TakeDirty();

    SpriteFromText("titleTest", "Gorgeous", s);
    EXPECT_TRUE(atlas.TakeDirty().empty()) << "the same text and style again draws nothing";
    EXPECT_EQ(atlas.Get("titleTest").uvMin, first.uvMin);

    SpriteFromText("titleTest", "Oops!", s);  // smaller: redrawn in the same room
    // Get comes before TakeDirty here, so a redraw made on lookup is counted as well.
    const SpriteInfo second = atlas.Get("titleTest");
    const TextPicture oops = DrawTextPicture(*font_, "Oops!", s);
    EXPECT_EQ(second.pixelSize, vec2(oops.width, oops.height));
    EXPECT_EQ(second.uvMin.x, first.uvMin.x) << "reuses its room";
    EXPECT_FALSE(atlas.TakeDirty().empty());

    // Only the size is checked this time, since a picture that outgrows its room may land
    // elsewhere in the atlas.
    SpriteFromText("titleTest", "Gorgeous! Gorgeous!", s);  // larger: new room
    const TextPicture longer = DrawTextPicture(*font_, "Gorgeous! Gorgeous!", s);
    EXPECT_EQ(atlas.Get("titleTest").pixelSize, vec2(longer.width, longer.height));

    TextSprites::Shared().Remove("titleTest");
    EXPECT_EQ(atlas.Get("titleTest").pixelSize, drawnPanel) << "drawn from its name again";
}

TEST_F(TextAtlasTest, AStyleIsNamedFromTheAuthoredFile) {
    ASSERT_EQ(TextStyles::Shared().LoadFile(std::string(RUNWAY_DATA_DIR) + "/text_styles.json"), "");
    EXPECT_TRUE(SpriteFromText("titleOops", "Oops!", "ugly"));
    ASSERT_NE(TextSprites::Shared().Find("titleOops"), nullptr);
    // Compared by value with the loaded style, so a sprite that fell back to default settings
    // would fail.
    EXPECT_EQ(TextSprites::Shared().Find("titleOops")->style, *TextStyles::Shared().Find("ugly"));
    test::LogCapture log;
    // A misspelt style is refused as a whole: false is returned, one error names both style and
    // sprite, and the earlier text stays.
    EXPECT_FALSE(SpriteFromText("titleOops", "Oops!", "ugyl"));
    EXPECT_EQ(log.errors(), std::vector<std::string>{"no text style is named \"ugyl\" (for the sprite \"titleOops\")"});
    EXPECT_EQ(TextSprites::Shared().Find("titleOops")->text, "Oops!") << "kept as it was";
}

// Where pictures go: RUNWAY_SHOTS_DIR when set (to look at them), else a folder that is removed.
std::string ShotPath(const test::TempDir& temp, const std::string& name) {
    const char* dir = std::getenv("RUNWAY_SHOTS_DIR");
    // The null test has to come before the dereference; a variable that is set but empty counts as
    // not set.
    return dir && *dir ? std::string(dir) + "/" + name : (temp / name).string();
}

TEST(TextTitlesPictureTest, TitlesShowInTheUiAndInTheWorld) {
    std::string why;
    // Null means no OpenGL context could be made, with the reason left in why.
    auto backend = testing::MakeOffscreenBackend(why);
    if (!backend) RW_SKIP_UNLESS_CI("no OpenGL 3.3 context here: " << why);
    // The styles are shared by the process and another test here loads the same file, so this one
    // starts from an empty table.
    TextStyles::Shared().Clear();
    ASSERT_EQ(TextStyles::Shared().LoadFile(std::string(RUNWAY_DATA_DIR) + "/text_styles.json"), "");
    const struct { const char* name; const char* text; const char* style; } titles[] = {
        {"titleGorgeous", "Gorgeous!", "beauty"}, {"titlePretty", "Pretty", "beauty"},
        {"titleStunning", "Stunning!", "beauty"}, {"titleUgly", "Ugly!", "ugly"}, {"titleOops", "Oops!", "ugly"},
    };
    for (const auto& t : titles) ASSERT_TRUE(SpriteFromText(t.name, t.text, t.style));

    Engine engine;
    // Fog would tint the title and the road, and the colour counts below rely on their own
    // colours.
    engine.System<RenderWorld>().settings().fog = false;
    SceneObject& camObj = engine.CreateObject("camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<Camera>().fieldOfView = 40;
    // The title is 6.2 ahead and 0.2 below the camera, which looks 14 degrees down, so it appears
    // about 12 degrees above the centre. With a 40 degree vertical view that is near row 196 of
    // 960, inside the band from 80 to 300 counted below.
    camObj.transform().SetPosition({0, 2.2f, -4.2f});
    camObj.transform().SetEulerAngles({14, 0, 0});
    SceneObject& road = engine.CreateObject("road");
    // Lilac that neither colour test takes before lighting: green is about 173, over the 150
    // allowed for pink, and it is the lowest channel, so it cannot pass as green.
    road.AddComponent<MeshRenderer>().material.color = {0.80f, 0.68f, 0.92f, 1};
    road.transform().SetPosition({0, -0.05f, 20});
    road.transform().SetLocalScale({4.4f, 0.1f, 60});
    // One title over the runway, as above the runner's head.
    SceneObject& worldTitle = engine.CreateObject("worldTitle");
    auto& sprite = worldTitle.AddComponent<SpriteRenderer>();
    sprite.sprite = "titleGorgeous";
    sprite.size = {2.4f, 2.4f};
    sprite.preserveAspect = true;
    worldTitle.transform().SetPosition({0, 2.0f, 2});

    // The others down the screen in the UI.
    SceneObject& canvasObj = engine.CreateObject("canvas");
    canvasObj.AddComponent<Canvas>();
    // Four titles at -100, -330, -560 and -790, each 220 high with a gap of 10. At half a pixel
    // per unit they centre on rows 530, 645, 760 and 875, which fits the bands counted below.
    float y = -100;
    // Starts at 1 because the first title is the one in the world.
    for (size_t i = 1; i < std::size(titles); ++i) {
        SceneObject& o = engine.CreateObject(titles[i].name, &canvasObj.transform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = {900, 220};
        rect.SetAnchoredPosition({0, y});
        y -= 230;
        auto& image = o.AddComponent<Image>();
        image.sprite = titles[i].name;
        image.preserveAspect = true;
        image.raycastTarget = false;
    }
    engine.RunFrames(2);
    test::TempDir temp("runway-shots");
    const testing::Picture pic = testing::Shoot(*backend, engine, {540, 960}, ShotPath(temp, "titles.png"));
    ASSERT_EQ(pic.width, 540);
    // The picture is already taken, so the shared table can be emptied before any check that might
    // end the test.
    TextSprites::Shared().Clear();

    // Pink-and-gold beauty letters and grey-green ugly ones where they were put.
    auto count = [&](int y0, int y1, auto like) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < pic.width; ++x) n += like(pic.at(x, y)) ? 1 : 0;
        }
        return n;
    };
    auto pink = [](glm::ivec4 c) { return c.r > 200 && c.g < 150 && c.b > 110; };
    // Relative to the other channels, so light and dark greens both pass: (120, 150, 100) does,
    // while white and grey do not.
    auto green = [](glm::ivec4 c) { return c.g > c.r + 15 && c.g > c.b + 30; };
    EXPECT_GT(count(80, 300, pink), 1500) << "the world title";
    // Kept in its own shape inside the square size it was given, not stretched to fill it.
    int left = pic.width, right = 0, top = pic.height, bottom = 0;
    // Stops at row 400, above the first UI title, so only the world title is measured. The bounds
    // start inside out so that the first pink pixel sets all four.
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < pic.width; ++x) {
            if (!pink(pic.at(x, y))) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // Stretched over its square size the title would be about as tall as it is wide; its own shape
    // is more than three times wider.
    EXPECT_GT(right - left, 3 * (bottom - top)) << "a wide title";
    EXPECT_GT(count(470, 700, pink), 1500) << "the beauty titles in the UI";
    EXPECT_GT(count(705, 935, green), 1500) << "the ugly titles in the UI";
    // Shows that the styles were not mixed up, with some room for stray pixels.
    EXPECT_LT(count(705, 935, pink), 100);
}

}  // namespace
}  // namespace rw
