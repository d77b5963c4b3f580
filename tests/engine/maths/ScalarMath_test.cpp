/*
 * Pins the scalar helpers to exact results at their edges: bounds, curve ends, negative halves and
 * steps too small to matter.
 */
#include "engine/maths/ScalarMath.h"

#include <gtest/gtest.h>

TEST(ScalarMath, ClampReturnsBoundsAtAndBeyondThem)
{
    EXPECT_EQ(ClampF(-1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(ClampF(0.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(ClampF(1.5f, 0.0f, 2.0f), 1.5f);
    EXPECT_EQ(ClampF(3.0f, 0.0f, 2.0f), 2.0f);
    EXPECT_EQ(SaturateF(1.25f), 1.0f);
}

TEST(ScalarMath, EaseCurvesMeetTheirEnds)
{
    struct Case { float x, easeOut, easeInOut; };
    // At 0.25 the values follow x(2 - x) = 0.4375 for easing out and 2x² = 0.125 for easing in and
    // out.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.25f, 0.4375f, 0.125f}, {0.5f, 0.75f, 0.5f}, {1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(EaseOutF(c.x), c.easeOut);
        EXPECT_FLOAT_EQ(EaseInOutF(c.x), c.easeInOut);
    }
    EXPECT_NEAR(DegToRad(180.0f), 3.14159265f, 1e-6f);
}

TEST(ScalarMath, ConversionsFloorTruncateAndRound)
{
    struct Case { float x; int32_t floor, trunc, round; };
    // Halves round upwards, not away from zero: 2.5 gives 3 but -2.5 gives -2. A tiny negative
    // number still floors to -1.
    const Case cases[] = {
        {2.7f, 2, 2, 3}, {-2.7f, -3, -2, -3}, {-2.5f, -3, -2, -2}, {2.5f, 2, 2, 3},
        {-0.25f, -1, 0, 0}, {-1e-8f, -1, 0, 0}, {-3.0f, -3, -3, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(FloorToInt(c.x), c.floor);
        EXPECT_EQ(TruncToInt(c.x), c.trunc);
        EXPECT_EQ(RoundToInt(c.x), c.round);
    }
}

TEST(ScalarMath, DampFloatMovesHalfwayWithFactorTwoOverOneFrame)
{
    EXPECT_NEAR(DampFloatTowards(0.0f, 10.0f, 2.0f, 0.033f), 5.0f, 1e-4f);
    // Two half frames make one full frame.
    EXPECT_NEAR(DampFloatTowards(DampFloatTowards(0.0f, 10.0f, 2.0f, 0.0165f), 10.0f, 2.0f, 0.0165f), 5.0f, 1e-4f);
    // Factor 1 leaves the whole distance in place, so the value does not move.
    EXPECT_EQ(DampFloatTowards(3.0f, 8.0f, 1.0f, 0.033f), 3.0f);
    // A gap of about 5e-7 is closed at once; the damping alone would cover only part of it.
    EXPECT_EQ(DampFloatTowards(1.0f, 1.0000005f, 1.1f, 0.033f), 1.0000005f);
}
