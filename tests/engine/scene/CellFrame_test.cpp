/*
 * Checks that world points become cell columns and rows by flooring their distance from the
 * frame's origin, and that input no cell index can hold has a fixed result.
 */
#include "engine/scene/CellFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(CellFrame, WorldRectToCellsRoundsDownFromTheOrigin)
{
    CellFrame frame;
    SetCellFrame(frame, 100.0f, 200.0f, 10.0f, 10.0f);
    EXPECT_FLOAT_EQ(frame.negatedOrigin[0], -100.0f);
    EXPECT_FLOAT_EQ(frame.inverseCellSize[2], 0.1f);
    struct Case {
        float x;
        float z;
        int32_t column;
        int32_t row;
    };
    // With origin 100 and cells of 10, x = -5 lies 10.5 cells below the origin: flooring gives
    // -11, where truncating would give -10.
    const Case cases[] = {{100.0f, 200.0f, 0, 0}, {109.9f, 209.9f, 0, 0}, {99.9f, 199.9f, -1, -1},
                          {110.0f, 235.0f, 1, 3}, {-5.0f, 200.0f, -11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const float point[4] = {c.x, 0.0f, c.z, 1.0f};
        int32_t out[4];
        WorldRectToCells(frame, out, point);
        EXPECT_EQ(out[0], c.column);
        EXPECT_EQ(out[2], c.row);
    }
    // Too large a value and a NaN both end as the smallest int32_t.
    const float far[4] = {1e30f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f};
    int32_t out[4];
    WorldRectToCells(frame, out, far);
    EXPECT_EQ(out[0], std::numeric_limits<int32_t>::min());
    EXPECT_EQ(out[2], std::numeric_limits<int32_t>::min());
}
