/*
 * Runs a table of floats through the conversion to a grid index, which rounds towards minus
 * infinity, caps both ends at the limit and turns NaN into 0.
 */
#include "worldgen/terrain/GridIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(GridIndex, FloorsEveryValueAndHoldsTheFarOnesAtTheLimit)
{
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int32_t index;
    };
    // Truncation would turn -0.5 and -1e-30 into 0, while flooring gives -1. Whole negatives such
    // as -1.0 must stay put, yet the next float below it already gives -2.
    const Case cases[] = {
        {2.5f, 2},
        {3.0f, 3},
        {-0.5f, -1},
        {-1.0f, -1},
        {-1.0000001f, -2},
        {0.0f, 0},
        {-0.0f, 0},
        {1e-30f, 0},
        {-1e-30f, -1},
        {8388607.5f, 8388607},
        {-8388607.5f, -8388608},
        {1073741760.0f, 1073741760},     // the largest float below the limit
        {-1073741760.0f, -1073741760},
        {1073741824.0f, kGridIndexLimit},
        {-1073741824.0f, -kGridIndexLimit},
        {3e9f, kGridIndexLimit},
        {-3e9f, -kGridIndexLimit},
        {infinity, kGridIndexLimit},
        {-infinity, -kGridIndexLimit},
        {std::nanf(""), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloorToGridIndex(c.value), c.index) << c.value;
}
