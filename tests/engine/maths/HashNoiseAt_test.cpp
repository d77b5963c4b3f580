#include "engine/maths/HashNoiseAt.h"

#include <gtest/gtest.h>

TEST(HashNoiseAt, ReadsTheTableAtTheFlooredWeightedSum)
{
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i);
    // floor(12.317513) + floor(11.713577 x 2) + floor(10.193578 x -1) = 12 + 23 - 11 = 24.
    EXPECT_FLOAT_EQ(HashNoiseAt({1.0f, 2.0f, -1.0f}, table), 24.0f / 255.0f);
    // A negative sum wraps through AND 255: floor(-12.317513 x 0.1) = -2 -> 254.
    EXPECT_FLOAT_EQ(HashNoiseAt({-0.1f, 0.0f, 0.0f}, table), 254.0f / 255.0f);
    table[0] = 255;
    EXPECT_FLOAT_EQ(HashNoiseAt({0.0f, 0.0f, 0.0f}, table), 1.0f);
}
