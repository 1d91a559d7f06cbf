// The strict reader of authored JSON objects that the content loaders share.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/json_fields.h"

namespace rw {
namespace {

// The initial values double as the defaults: a field absent from the JSON must leave its member as
// set here.
struct Values {
    bool flag = false;
    int count = 5;
    uint32_t seed = 1;
    float size = 1;
    std::string sprite = "circle";
    vec3 direction{0, 1, 0};
    vec4 color{1, 1, 1, 1};
};

// Reads every field of Values from text; the message, or "" when it was accepted.
std::string ReadValues(const std::string& text, Values& v) {
    // Text passes two stages. Parsing can fail first and returns its own message; after that the
    // field reader checks types and ranges and puts "presets.pop" before the field names it
    // reports.
    std::string error;
    std::optional<Json> json = ParseJsonContent(text, "fx.json", 4096, error);
    if (!json) return error;
    JsonFields f(*json, "fx.json", "presets.pop");
    f.Read("flag", v.flag)
        .Read("count", v.count, 0, 100)
        .Read("seed", v.seed)
        .Read("size", v.size, 0, 10)
        .Read("sprite", v.sprite, 16)
        .Read("direction", v.direction, -1, 1)
        .ReadColor("color", v.color);
    // Comes after the last read, when the known names are complete. This is where a misspelt key
    // such as "colour" can be told from the fields that were asked for.
    f.Finish();
    return f.error();
}

TEST(JsonFields, MissingFieldsKeepTheirDefaultsAndGoodOnesAreRead) {
    Values v;
    ASSERT_EQ(ReadValues("{}", v), "");
    EXPECT_EQ(v.count, 5);
    EXPECT_EQ(v.sprite, "circle");
    // The seed is above 2147483647, the largest signed 32-bit value, so it survives only if read
    // as unsigned. In the colour, hex 80 is 128 and hex 40 is 64, each divided by 255.
    ASSERT_EQ(ReadValues(R"({"flag": true, "count": 7, "seed": 4000000000, "size": 2.5, "sprite": "star",
                            "direction": [0, 0, -1], "color": "#FF800040"})", v), "");
    EXPECT_TRUE(v.flag);
    EXPECT_EQ(v.count, 7);
    EXPECT_EQ(v.seed, 4000000000u);
    EXPECT_EQ(v.size, 2.5f);
    EXPECT_EQ(v.sprite, "star");
    EXPECT_EQ(v.direction, vec3(0, 0, -1));
    EXPECT_NEAR(v.color.r, 1, 1e-6f);
    EXPECT_NEAR(v.color.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(v.color.b, 0, 1e-6f);
    EXPECT_NEAR(v.color.a, 64 / 255.0f, 1e-6f);
}

// Six hex digits or three numbers leave alpha at 1; eight digits or four numbers set it. Hex
// letters are accepted in lower case here and in upper case in the test above.
TEST(JsonFields, ColoursAreHexOrArraysOfThreeOrFour) {
    struct Case { const char* json; vec4 expected; };
    const Case cases[] = {
        {R"("#000000")", {0, 0, 0, 1}},
        {R"("#ffffff80")", {1, 1, 1, 128 / 255.0f}},
        {R"([0.5, 0.25, 1])", {0.5f, 0.25f, 1, 1}},
        {R"([0, 0, 0, 0])", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Values v;
        ASSERT_EQ(ReadValues(std::string(R"({"color": )") + c.json + "}", v), "") << c.json;
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v.color[i], c.expected[i], 1e-6f) << c.json;
    }
}

TEST(JsonFields, AFaultNamesFileFieldAndExpectationAndTheFirstOneWins) {
    struct Case { const char* text; const char* message; };
    // A message here may be just a fragment, because the check below looks for it anywhere in the
    // result. With count and size both out of range, count is reported because it is read first.
    // The empty array is valid JSON, so it gets past the parser and is refused as a non-object;
    // the cut-off text fails in the parser and no field is read.
    const Case cases[] = {
        {R"({"flag": 1})", R"(fx.json: field "presets.pop.flag": expected true or false)"},
        {R"({"count": 101})", R"(fx.json: field "presets.pop.count": expected a whole number within 0..100)"},
        {R"({"count": 2.5})", R"(field "presets.pop.count": expected a whole number)"},
        {R"({"seed": -1})", R"(field "presets.pop.seed": expected a whole number within 0..4294967295)"},
        {R"({"size": "big"})", R"(field "presets.pop.size": expected a number within 0..10)"},
        {R"({"size": -0.1})", R"(field "presets.pop.size": expected a number within 0..10)"},
        {R"({"sprite": ""})", R"(field "presets.pop.sprite": expected a non-empty string of at most 16 bytes)"},
        {R"({"sprite": "a_name_far_too_long"})", R"(field "presets.pop.sprite": expected a non-empty string)"},
        {R"({"direction": [0, 1]})", R"(field "presets.pop.direction": expected an array of 3 numbers within -1..1)"},
        {R"({"direction": [0, 2, 0]})", R"(field "presets.pop.direction": expected an array of 3 numbers)"},
        {R"({"color": "#fff"})", R"(field "presets.pop.color": expected a colour)"},
        {R"({"color": "#gg0000"})", R"(field "presets.pop.color": expected a colour)"},
        {R"({"color": [1, 0, 0, 2]})", R"(field "presets.pop.color": expected a colour)"},
        {R"({"color": [1, 0]})", R"(field "presets.pop.color": expected a colour)"},
        {R"({"colour": "#ffffff"})", R"(field "presets.pop.colour": expected one of the known fields (color, count,)"},
        {R"({"count": -1, "size": -1})", R"(field "presets.pop.count")"},
        {R"([])", R"(fx.json: field "presets.pop": expected an object)"},
        {R"({"count": )", R"(fx.json: invalid JSON)"},
    };
    for (const Case& c : cases) {
        Values v;
        const std::string message = ReadValues(c.text, v);
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << "\n  gave: " << message;
    }
}

TEST(JsonFields, ANumberBeyondRangeIsRefusedNotThrown) {
    std::string error;
    std::optional<Json> json;
    // 1e999 is far beyond the largest double, about 1.8e308. The parser must turn that into an
    // empty result and a message, since callers of the loader expect no exception from bad
    // content.
    EXPECT_NO_THROW(json = ParseJsonContent(R"({"size": 1e999})", "fx.json", 4096, error));
    EXPECT_FALSE(json);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(error.rfind("fx.json: invalid JSON", 0), 0u) << error;
    EXPECT_NE(error.find("1e999"), std::string::npos) << error;
}

TEST(JsonFields, TextOverTheCapIsRefusedUnparsed) {
    std::string error;
    // The spaces are legal JSON whitespace, so the text would parse if the cap were not applied
    // first. 5000 spaces and two braces make the 5002 bytes in the message.
    EXPECT_FALSE(ParseJsonContent(std::string(5000, ' ') + "{}", "fx.json", 4096, error));
    EXPECT_EQ(error, "fx.json: expected at most 4096 bytes, got 5002");
}

}  // namespace
}  // namespace rw
