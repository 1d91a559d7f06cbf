// The process-wide random generator: ranges, bounds and replay by seed.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/system/random.h"

namespace rw {
namespace {

// The number of distinct values seen must equal b - a: 10 for {0, 10}, 6 for {-3, 3}, and 1 for
// {7, 8}, which can only give 7. The fixed seed makes each run draw the same numbers.
TEST(RandomTest, WholeNumbersStayInHalfOpenRangeAndReachEveryValue) {
    Random::InitState(1);
    struct Case { int a, b; };
    for (Case c : {Case{0, 10}, Case{-3, 3}, Case{7, 8}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.b - c.a) << c.a << ".." << c.b;
    }
    // The width of this range is 2^32 - 1, more than an int holds. Only the upper bound needs a
    // check, since no int is below INT_MIN.
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, EmptyWholeRangeGivesItsStart) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, RealNumbersStayWithinBothBounds) {
    Random::InitState(2);
    float lo = 1, hi = 1;
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(1.0f, 2.0f);
        ASSERT_GE(v, 1.0f);
        ASSERT_LE(v, 2.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Reversed bounds still give a value between the two, unlike the whole-number overload,
        // which returns its first argument.
        float r = Random::Range(2.0f, -2.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 2.0f);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    // Staying in bounds is not enough: 5000 draws must also come within 0.05 of each end.
    EXPECT_LT(lo, 1.05f);
    EXPECT_GT(hi, 1.95f);
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
    // Mixing both overloads checks that one seed governs whole and real draws alike.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(0.0f, 1.0f));
        }
        return out;
    };
    Random::InitState(42);
    auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

}  // namespace
}  // namespace rw
