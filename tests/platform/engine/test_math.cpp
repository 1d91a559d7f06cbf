/*
 * Checks MoveTowards and Slerp on vectors, mostly through tables of named cases whose results are
 * compared by Near within a small distance. The tables concentrate on inputs where a direction
 * cannot be computed or is ambiguous: equal points, zero vectors and opposite vectors. Two further
 * tests step through a whole movement, one to show exact arrival and the other an even turning
 * speed.
 */
#include <gtest/gtest.h>

#include <cmath>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/string_cast.hpp>

#include "platform/engine/math.h"

namespace rw {
namespace {

::testing::AssertionResult Near(vec3 got, vec3 want, float tolerance = 1e-4f) {
    // A NaN distance makes this comparison false, so a NaN result counts as a failure.
    if (glm::length(got - want) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << glm::to_string(got) << ", want " << glm::to_string(want);
}

TEST(VectorMath, MoveTowardsStepsAtMostTheDeltaAndNeverOvershoots) {
    struct Case { const char* what; vec3 current, target; float delta; vec3 expected; };
    // In the diagonal case the offset is (3, 4, 0), length 5, so a step of 2.5 covers half of it
    // and gives (2.5, 3, 1). The distance 1e-20 squares to 1e-40, below the normal range of a
    // float, which is why it gets its own case.
    const Case cases[] = {
        {"a partial step along the line", {0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {"a diagonal step keeps its length", {1, 1, 1}, {4, 5, 1}, 2.5f, {2.5f, 3, 1}},
        {"a step longer than the way lands on the target", {0, 0, 0}, {0, 2, 0}, 5, {0, 2, 0}},
        {"exactly the distance lands on the target", {0, 0, 0}, {0, 0, -4}, 4, {0, 0, -4}},
        {"already there", {2, 3, 4}, {2, 3, 4}, 1, {2, 3, 4}},
        {"already there with no delta", {2, 3, 4}, {2, 3, 4}, 0, {2, 3, 4}},
        {"no delta stays", {0, 0, 0}, {1, 0, 0}, 0, {0, 0, 0}},
        {"a negative delta backs away", {1, 0, 0}, {3, 0, 0}, -1, {0, 0, 0}},
        {"a tiny distance is reached, not divided by", {0, 0, 0}, {1e-20f, 0, 0}, 1, {1e-20f, 0, 0}},
    };
    for (const Case& c : cases) {
        const vec3 got = MoveTowards(c.current, c.target, c.delta);
        EXPECT_TRUE(Near(got, c.expected)) << c.what;
        // Normalising a zero offset would divide 0 by 0 and yield NaN, which the already-there
        // cases would expose.
        EXPECT_FALSE(std::isnan(got.x) || std::isnan(got.y) || std::isnan(got.z)) << c.what;
    }
}

TEST(VectorMath, MoveTowardsArrivesExactlyAfterEnoughSteps) {
    vec3 p{0, 0, 0};
    const vec3 target{1, 2, 2};  // 3 away
    // Three steps cover the distance of 3, but rounding may leave a tiny rest. The fourth absorbs
    // it, so the check below can ask for exact equality.
    for (int i = 0; i < 4; ++i) p = MoveTowards(p, target, 1);
    EXPECT_EQ(p, target);
}

TEST(VectorMath, SlerpTurnsTheDirectionAndBlendsTheLength) {
    // Both the sine and the cosine of 45 degrees, the components of a unit vector halfway round a
    // right angle.
    const float s = std::sqrt(0.5f);
    struct Case { const char* what; vec3 a, b; float t; vec3 expected; };
    // A third of 90 degrees is 30, or 0.5235988 radians. Lengths 2 and 4 blend to 3 at the middle,
    // hence 3 * s for each component. Opposite vectors define no plane of their own, so the cases
    // fix one: through up, or through right when the vectors are vertical.
    const Case cases[] = {
        {"the start", {1, 0, 0}, {0, 0, 1}, 0, {1, 0, 0}},
        {"the end", {1, 0, 0}, {0, 0, 1}, 1, {0, 0, 1}},
        {"halfway round a right angle", {1, 0, 0}, {0, 0, 1}, 0.5f, {s, 0, s}},
        {"a third of the way", {1, 0, 0}, {0, 1, 0}, 1.0f / 3, {std::cos(0.5235988f), std::sin(0.5235988f), 0}},
        {"lengths blend linearly", {2, 0, 0}, {0, 4, 0}, 0.5f, {3 * s, 3 * s, 0}},
        {"t below 0 clamps", {1, 0, 0}, {0, 1, 0}, -1, {1, 0, 0}},
        {"t above 1 clamps", {1, 0, 0}, {0, 1, 0}, 2, {0, 1, 0}},
        {"parallel: only the length changes", {0, 0, 1}, {0, 0, 3}, 0.5f, {0, 0, 2}},
        {"equal vectors", {1, 2, 3}, {1, 2, 3}, 0.7f, {1, 2, 3}},
        {"opposite horizontal vectors turn through up", {1, 0, 0}, {-1, 0, 0}, 0.5f, {0, 1, 0}},
        {"opposite forward vectors turn through up", {0, 0, -2}, {0, 0, 2}, 0.5f, {0, 2, 0}},
        {"opposite vertical vectors turn through right", {0, 1, 0}, {0, -1, 0}, 0.5f, {1, 0, 0}},
        {"opposite, a quarter of the way", {1, 0, 0}, {-1, 0, 0}, 0.25f, {s, s, 0}},
        {"from zero: a linear blend", {0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}},
        {"to zero: a linear blend", {4, 0, 0}, {0, 0, 0}, 0.5f, {2, 0, 0}},
        {"both zero", {0, 0, 0}, {0, 0, 0}, 0.5f, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Slerp(c.a, c.b, c.t), c.expected)) << c.what;
}

TEST(VectorMath, SlerpKeepsAnEvenPaceAndStaysOnTheArc) {
    // Equal steps of t sweep equal angles, and every point keeps the blended length.
    const vec3 a{3, 0, 0}, b{-1.5f, 0, 2.598076f};  // 120 degrees apart, lengths 3 and 3
    // Starts at 0 because the angles are measured from a, which is where t = 0 lies.
    float previous = 0;
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8;
        const vec3 p = Slerp(a, b, t);
        EXPECT_NEAR(glm::length(p), 3, 1e-4f) << t;
        EXPECT_NEAR(p.y, 0, 1e-5f) << "stays in the plane of a and b";
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN; the clamp prevents that.
        const float angle = std::acos(glm::clamp(glm::dot(glm::normalize(p), glm::normalize(a)), -1.0f, 1.0f));
        // Each eighth must sweep 15 degrees. A straight-line blend scaled back to length 3 would
        // stay on the arc too, but its first step would cover only about 7.6 degrees.
        EXPECT_NEAR(angle - previous, glm::radians(120.0f) / 8, 1e-3f) << t;
        previous = angle;
    }
}

}  // namespace
}  // namespace rw
