// The one JSON text parser: hostile input refused with a message, objects in order and found by key.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/json_text.h"
#include "support/hostile_json.h"

namespace rw {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(JsonText, RefusesHostileTextWithAMessageAndNeverThrows) {
    for (const auto& c : test::HostileJsonTexts("k", JsonLimits{}.maxBytes)) {
        // Well-formed JSON whose top level is no object is left to the readers above the parser,
        // such as JsonFields, to refuse.
        if (c.name == "not an object") continue;  // a fine value to the parser
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, &error));
        EXPECT_THAT(error, StartsWith("invalid JSON: "));
        EXPECT_THAT(error, HasSubstr(c.problem));
        EXPECT_FALSE(ParseJson(c.text));  // no error wanted: still no throw
    }
}

TEST(JsonText, MessagesSayWhere) {
    struct Case {
        std::string text;
        JsonLimits limits;
        std::string error;
    };
    // Positions count from 1. In the first text 1e999 follows two spaces on the second line, hence
    // column 3; in the second, the third bracket is the one that exceeds two levels. The
    // unfinished text is reported just past its last character, and "[1, 2, 3]" is nine bytes
    // against a limit of eight.
    const Case cases[] = {
        {"{\"a\":\n  1e999}", {}, "invalid JSON: number overflow parsing '1e999' at line 2, column 3"},
        {"[[[1]]]", {.maxDepth = 2}, "invalid JSON: nested deeper than 2 levels at line 1, column 3"},
        {"{\"a\":[\n1,", {}, "invalid JSON: parse error at line 2, column 3: syntax error while parsing value - "
                            "unexpected end of input; expected '[', '{', or a literal"},
        {"[1, 2, 3]", {.maxBytes = 8}, "invalid JSON: 9 bytes, more than the 8 allowed"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, &error, c.limits));
        EXPECT_EQ(error, c.error);
    }
}

TEST(JsonText, DepthCountsStructureNotBracketsInStrings) {
    JsonLimits limits;
    limits.maxDepth = 2;
    const auto json = ParseJson(R"({"a":["[[{", "\"{{", {"b":"]]}}"}]})", nullptr, limits);
    ASSERT_FALSE(json);  // three levels: the object, the array, the inner object
    // Two levels, with an escaped quote that must not end its string and an escaped backslash
    // whose following quote must. Misreading either would make the brackets in the string count as
    // structure or hide the real ones.
    const auto two = ParseJson(R"({"a":["[[{\"", "x\\"]})", nullptr, limits);
    ASSERT_TRUE(two);
    EXPECT_EQ((*two)["a"][0], "[[{\"");
    EXPECT_EQ((*two)["a"][1], "x\\");
}

TEST(JsonText, LargeObjectsKeepTheirOrderAndARepeatedMemberItsFirstPlaceAndLastValue) {
    std::string text = "{", expected = "{";
    for (int i = 0; i < 1000; ++i) {
        // Keys run downwards from k999 to k0 while values run upwards, so sorted output would
        // differ from insertion order. Key k500 is made at i = 499, which is why that place
        // expects "again".
        const std::string key = "\"k" + std::to_string(999 - i) + "\":";
        text += key + std::to_string(i) + ",";
        expected += key + (i == 0 ? "null" : i == 499 ? "\"again\"" : std::to_string(i)) + (i < 999 ? "," : "}");
    }
    // The loop leaves a trailing comma in text, so these two repeats complete the object. They
    // must change values without adding members: the size stays 1000.
    text += "\"k500\":\"again\",\"k999\":null}";
    const auto json = ParseJson(text);
    ASSERT_TRUE(json);
    ASSERT_EQ(json->size(), 1000u);
    EXPECT_EQ(json->begin().key(), "k999");
    EXPECT_TRUE((*json)["k999"].is_null());
    EXPECT_EQ((*json)["k500"], "again");
    EXPECT_EQ((*json)["k0"], 999);
    EXPECT_EQ(json->dump(), expected);

    // Small objects behave the same.
    const auto small = ParseJson(R"({"b":1,"a":2,"b":3})");
    ASSERT_TRUE(small);
    EXPECT_EQ(small->dump(), R"({"b":3,"a":2})");
}

TEST(JsonText, ValuesAtTheDepthLimitParse) {
    // Passing no limits uses the defaults: 64 nested arrays are accepted and one more pair of
    // brackets is refused.
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    const auto json = ParseJson(deepest);
    ASSERT_TRUE(json);
    EXPECT_EQ(json->dump(), deepest);
    EXPECT_FALSE(ParseJson("[" + deepest + "]"));
}

}  // namespace
}  // namespace rw
