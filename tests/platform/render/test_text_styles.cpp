// Text styles as data, and the registry of sprites made from styled text.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/text_sprite.h"
#include "platform/render/text_style.h"
#include "support/log_capture.h"

namespace rw {
namespace {

// Covers the two registries behind styled text: TextStyles, which reads named styles from JSON,
// and TextSprites, which keeps a text and a style under a sprite name. Loading returns an empty
// string on success, and otherwise a message with the file, the dotted path of the field and what
// was expected. TextSprites also counts revisions, by which a change of text or style can be
// noticed without comparing them.
TEST(TextStylesTest, TheAuthoredStylesArePinkAndGoldForBeautyAndGreyGreenForUgly) {
    TextStyles styles;
    ASSERT_EQ(styles.LoadFile(std::string(RUNWAY_DATA_DIR) + "/text_styles.json"), "");
    const TextStyle* beauty = styles.Find("beauty");
    const TextStyle* ugly = styles.Find("ugly");
    ASSERT_NE(beauty, nullptr);
    ASSERT_NE(ugly, nullptr);
    EXPECT_GT(beauty->fillTop.g, beauty->fillTop.b + 0.3f) << "gold at the top";
    EXPECT_GT(beauty->fillBottom.r, 0.9f);
    EXPECT_GT(beauty->fillBottom.b, beauty->fillBottom.g) << "pink below";
    EXPECT_GT(ugly->fillBottom.g, ugly->fillBottom.r) << "green";
    // Pure green would give a difference of 1; staying below 0.5 keeps enough blue in it to look
    // grey.
    EXPECT_LT(ugly->fillBottom.g - ugly->fillBottom.b, 0.5f) << "a greyish green";
    for (const TextStyle* s : {beauty, ugly}) {
        EXPECT_GE(s->outlineWidth, 6) << "a thick outline reads on any background";
        EXPECT_GT(s->shadowColor.a, 0);
    }
}

TEST(TextStylesTest, OneFillColourIsSolidAndTwoMakeAGradient) {
    struct Case { const char* style; vec4 top, bottom; };
    const vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};
    // A single "fill" or a lone fillTop colours both ends. A lone fillBottom does not work the
    // other way round: the top keeps the default white, which makes a gradient.
    const Case cases[] = {
        {R"({"fill": "#ff0000"})", red, red},
        {R"({"fillTop": "#ff0000"})", red, red},
        {R"({"fillTop": "#ff0000", "fillBottom": "#0000ff"})", red, blue},
        {R"({"fillBottom": "#0000ff"})", white, blue},
        {R"({})", white, white},
    };
    for (const Case& c : cases) {
        TextStyles styles;
        // The case is only the style's own object, so it is wrapped here; for {} the whole text is
        // {"styles": {"s": {}}}.
        ASSERT_EQ(styles.LoadJson(std::string(R"({"styles": {"s": )") + c.style + "}}", "styles.json"), "") << c.style;
        EXPECT_EQ(styles.Find("s")->fillTop, c.top) << c.style;
        EXPECT_EQ(styles.Find("s")->fillBottom, c.bottom) << c.style;
    }
}

TEST(TextStylesTest, ReadsEveryFieldAndRefusesBadOnesWithFileFieldAndExpectation) {
    TextStyles styles;
    // The numbers in this text are all within the limits that the cases below step over.
    ASSERT_EQ(styles.LoadJson(R"({"styles": {"t": {"fontSize": 100, "bold": false, "outlineColor": [0, 0, 0, 0.5],
        "outlineWidth": 8, "shadowColor": "#00000040", "shadowOffset": [2, 5], "shadowBlur": 3, "tilt": -7,
        "letterSpacing": 4, "gloss": 0.5}}})", "styles.json"), "");
    const TextStyle& t = *styles.Find("t");
    EXPECT_EQ(t.fontSize, 100);
    EXPECT_FALSE(t.bold);
    // A colour may be an array, whose fourth number is the alpha.
    EXPECT_EQ(t.outlineColor, vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(t.outlineWidth, 8);
    EXPECT_EQ(t.shadowOffset, vec2(2, 5));
    EXPECT_EQ(t.shadowBlur, 3);
    EXPECT_EQ(t.tilt, -7);
    EXPECT_EQ(t.letterSpacing, 4);
    EXPECT_EQ(t.gloss, 0.5f);

    struct Case { const char* text; const char* message; };
    // Names are case-sensitive, so "fontsize" is unknown. Types are not converted either: true is
    // no number for gloss, and 1 is no boolean for bold. In the last case the style "good" is
    // valid but is still not kept, because a file loads as a whole or not at all.
    const Case cases[] = {
        {R"({"styles": {"s": {"fontsize": 40}}})", R"(styles.json: field "styles.s.fontsize": expected one of the known fields)"},
        {R"({"styles": {"s": {"fontSize": 4}}})", R"(field "styles.s.fontSize": expected a number within 8..400)"},
        {R"({"styles": {"s": {"outlineWidth": 60}}})", R"(field "styles.s.outlineWidth": expected a number within 0..48)"},
        {R"({"styles": {"s": {"tilt": 90}}})", R"(field "styles.s.tilt": expected a number within -45..45)"},
        {R"({"styles": {"s": {"shadowOffset": [0]}}})", R"(field "styles.s.shadowOffset": expected an array of 2 numbers)"},
        {R"({"styles": {"s": {"fill": "#fff", "fillTop": "#ffffff"}}})", R"(field "styles.s.fill": expected either fill or fillTop and fillBottom, not both)"},
        {R"({"styles": {"s": {"gloss": true}}})", R"(field "styles.s.gloss": expected a number within 0..1)"},
        {R"({"styles": {"s": 3}})", R"(field "styles.s": expected an object)"},
        {R"({"styles": []})", R"(field "styles": expected an object of style name -> style)"},
        {R"({"style": {}})", R"(field "style": expected one of the known fields (styles))"},
        {R"({"styles": {"good": {}, "bad": {"bold": 1}}})", R"(field "styles.bad.bold": expected true or false)"},
    };
    for (const Case& c : cases) {
        // Starting empty makes size() show exactly what the refused text added.
        TextStyles bad;
        const std::string message = bad.LoadJson(c.text, "styles.json");
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n  gave: " << message;
        EXPECT_EQ(bad.size(), 0u) << "a bad file adds nothing: " << c.text;
    }
    std::string many = R"({"styles": {)";
    // Running to kMaxStyles inclusive makes one style too many, s0 to s64, which is 65 against a
    // limit of 64. The comma goes before each entry but the first.
    for (int i = 0; i <= TextStyles::kMaxStyles; ++i) many += (i ? ", " : "") + std::string("\"s") + std::to_string(i) + "\": {}";
    EXPECT_NE(styles.LoadJson(many + "}}", "styles.json").find("expected at most 64 styles"), std::string::npos);
}

TEST(TextSpritesTest, ANameChangesRevisionOnlyWhenItsTextOrStyleDoes) {
    TextSprites sprites;
    TextStyle style;
    sprites.Set("title", "Pretty", style);
    const uint64_t first = sprites.Find("title")->revision;
    // The newest change sets both numbers, so the registry's revision equals that of the sprite
    // changed last.
    EXPECT_EQ(sprites.revision(), first);
    // An equal text and style must not count as a change, or whoever watches the revision would
    // redo its work for nothing.
    sprites.Set("title", "Pretty", style);
    EXPECT_EQ(sprites.Find("title")->revision, first) << "the same again is no change";
    style.tilt = 3;
    sprites.Set("title", "Pretty", style);
    EXPECT_GT(sprites.Find("title")->revision, first);
    const uint64_t second = sprites.revision();
    sprites.Set("title", "Gorgeous!", style);
    EXPECT_GT(sprites.revision(), second);
    sprites.Remove("title");
    EXPECT_EQ(sprites.Find("title"), nullptr);
    // Two changes have followed since second was read, the new text and the removal. Being above
    // second + 1 shows that removing counts too, although no sprite is left to carry the number.
    EXPECT_GT(sprites.revision(), second + 1);
}

TEST(TextSpritesTest, ALongTextIsCutWithoutSplittingACharacter) {
    TextSprites sprites;
    // One byte short of the limit, so the first two-byte character starts on the last byte
    // allowed. Cutting exactly at the limit would keep its lead byte alone, which is invalid
    // UTF-8, so the cut falls back to just the letters.
    std::string text(TextSprites::kMaxTextBytes - 1, 'a');
    text += "\xC3\xA9\xC3\xA9";  // two e-acutes across the limit
    sprites.Set("long", text, TextStyle{});
    EXPECT_EQ(sprites.Find("long")->text, std::string(TextSprites::kMaxTextBytes - 1, 'a'));
}

TEST(TextSpritesTest, AnUnknownStyleNameIsAnErrorAndSetsNothing) {
    TextSprites sprites;
    test::LogCapture log;
    // A string as the third argument is looked up as a style name. When that fails the result is
    // false and no sprite is made with a default style instead.
    EXPECT_FALSE(sprites.Set("title", "Oops!", "no-such-style"));
    EXPECT_EQ(sprites.Find("title"), nullptr);
    EXPECT_EQ(log.errors(), std::vector<std::string>{"no text style is named \"no-such-style\" (for the sprite \"title\")"});
}

}  // namespace
}  // namespace rw
