/*
 * Checks the text helpers on literal input: the number parsers give a value only if the whole text
 * is a number, while Trim and Lower return changed text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/engine/text.h"

namespace rw {

TEST(Text, WholeNumbersMustFillTheText) {
    struct Case { const char* text; std::optional<int> expected; };
    const Case cases[] = {
        {"42", 42}, {"-7", -7}, {"0", 0},
        {"", std::nullopt}, {"4x", std::nullopt}, {" 4", std::nullopt}, {"3.0", std::nullopt},
        {"2147483648", std::nullopt},  // one past the largest int
    };
    for (const Case& c : cases) EXPECT_EQ(ParseWhole<int>(c.text), c.expected) << '"' << c.text << '"';
    // Too large for 32 bits, so the range follows the requested type.
    EXPECT_EQ(ParseWhole<int64_t>("9000000000"), 9000000000LL);
}

TEST(Text, RealNumbersMustFillTheText) {
    EXPECT_EQ(ParseReal("2.5"), 2.5);
    EXPECT_EQ(ParseReal("-1e3"), -1000.0);
    EXPECT_FALSE(ParseReal(""));
    EXPECT_FALSE(ParseReal("2.5s"));
    // A view into a longer text reads only its own characters.
    const std::string_view part = std::string_view("12345").substr(0, 2);
    // Reading past the view would give 12345.
    EXPECT_EQ(ParseReal(part), 12.0);
    // Infinity parses as a number; callers that need a finite value must check.
    EXPECT_TRUE(std::isinf(ParseReal("inf").value()));
}

TEST(Text, TrimAndLower) {
    EXPECT_EQ(Trim(" \t yes \n"), "yes");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Lower("TrUe"), "true");
}

}  // namespace rw
