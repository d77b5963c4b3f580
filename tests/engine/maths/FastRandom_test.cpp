/*
 * Compares a cheap float generator draw by draw with a reference written as plain arithmetic, then
 * checks the integer range and the free functions that use the shared instance.
 */
#include "engine/maths/FastRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

/// The cheap generator's step as arithmetic: the mantissa of a positive float as a fraction of 1.
float ReferenceStep(float& state, float seed)
{
    const float mixed = (state * 8.214545f + seed) * 1.4154547f;
    int exponent = 0;
    // frexp halves the mantissa range, so doubling and subtracting 1 maps it onto [0, 1). For
    // 8.64457 it returns 0.540286 with exponent 4, and 2 x 0.540286 - 1 = 0.08057.
    const float half = std::frexp(mixed, &exponent);   // in [0.5, 1)
    state = 2.0f * half - 1.0f;
    return state;
}

} // namespace

TEST(FastRandom, StartsFromSeedTwoAndStateOneHalf)
{
    FastRandom generator;
    float state = 0.5f;
    for (int i = 0; i < 10000; ++i) {
        const float expected = ReferenceStep(state, 2.0f);
        const float value = generator.Next();
        // The match must be exact, since each value is also the state for the next draw and a tiny
        // difference would grow. The assertion stops at the first draw that differs.
        ASSERT_EQ(value, expected) << "draw " << i;
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
    }
}

TEST(FastRandom, FirstValuesByHand)
{
    // (0.5 * 8.214545 + 2) * 1.4154547 = 8.64457 = 8 * 1.08057, so the first value is 0.08057.
    FastRandom generator;
    EXPECT_NEAR(generator.Next(), (0.5 * 8.214545 + 2.0) * 1.4154547 / 8.0 - 1.0, 1e-6);
}

TEST(FastRandom, RangeStaysWithinItsBounds)
{
    struct Case { int32_t low; int32_t high; };
    // Both bounds are inclusive: 100000 draws must reach 0 as well as 9, and 3..3 can only give 3.
    const Case cases[] = {{3, 3}, {0, 9}, {-5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        FastRandom generator;
        int32_t lowest = INT_MAX;
        int32_t highest = INT_MIN;
        for (int i = 0; i < 100000; ++i) {
            const int32_t value = generator.Range(c.low, c.high);
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        EXPECT_EQ(lowest, c.low);
        EXPECT_EQ(highest, c.high);
    }
}

TEST(FastRandom, FreeFunctionsDrawFromTheSharedGenerator)
{
    // The copy follows the shared generator only while both sides make the same calls in the same
    // order. The closing draw shows that the range functions left both in the same state.
    FastRandom copy = SharedFastRandom();
    EXPECT_EQ(FastRandomF(), copy.Next());
    EXPECT_EQ(FastRandomRange(-10, 10), copy.Range(-10, 10));
    EXPECT_EQ(FastRandomFloatRange(2.0f, 4.0f), copy.FloatRange(2.0f, 4.0f));
    EXPECT_EQ(FastRandomF(), copy.Next());
}
