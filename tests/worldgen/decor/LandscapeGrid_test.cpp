#include "worldgen/decor/LandscapeGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

TEST(LandscapeGrid, TheIteratorVisitsEveryPointOnceInTwoByTwoBlocksFromCornerA)
{
    CellGridIterator it(100.0f, -40.0f, 24.0f);
    std::set<int> seen;
    std::vector<std::pair<int, int>> order;
    do {
        EXPECT_TRUE(seen.insert(it.Index()).second) << it.Column() << " " << it.Row();
        order.emplace_back(it.Column(), it.Row());
    } while (it.Next());
    EXPECT_EQ(seen.size(), 625u);
    // A block's first row, then its second; the blocks along a row of blocks first.
    const std::vector<std::pair<int, int>> first = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {3, 0}};
    EXPECT_EQ(std::vector(order.begin(), order.begin() + 6), first);
    // The last block of a row holds the last column alone; the next row of blocks follows.
    const auto last = std::find(order.begin(), order.end(), std::pair{24, 0});
    ASSERT_NE(last, order.end());
    EXPECT_EQ(*(last + 1), (std::pair{24, 1}));
    EXPECT_EQ(*(last + 2), (std::pair{0, 2}));
    // Corner A is (112, -28), corner C (88, -52): one unit a step, the last point on C.
    EXPECT_EQ(it.PointX(0), 112.0f);
    EXPECT_EQ(it.PointZ(0), -28.0f);
    EXPECT_EQ(it.PointX(24), 88.0f);
    EXPECT_EQ(it.PointZ(24), -52.0f);
    EXPECT_EQ(it.Step(), -1.0f);
}

TEST(LandscapeGrid, PointsAreRoundedToWholeUnitsAndTheLastOneSitsOnCornerC)
{
    // A cell of 98 from 49.5: steps of -4.0833; point 1 at 45.42 rounds to 45.
    CellGridIterator it(0.5f, 0.5f, 98.0f);
    EXPECT_EQ(it.PointX(0), 50.0f);
    EXPECT_EQ(it.PointX(1), 45.0f);
    EXPECT_EQ(it.PointX(24), -48.0f);
    EXPECT_TRUE(it.OpensBlock());
}

TEST(LandscapeGrid, TheConvexityFactorIsOneOnAPlaneAboveOnACrestAndBelowInAHollow)
{
    struct Case {
        const char* what;
        float h, minusX, plusX, minusZ, plusZ;
        float low, high;
    };
    const Case cases[] = {
        {"flat", 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 1.0f, 1.0f},
        {"slope", 5.0f, 4.0f, 6.0f, 5.0f, 5.0f, 1.0f, 1.0f},
        {"crest", 5.5f, 5.0f, 5.0f, 5.0f, 5.0f, 1.5f, 3.0f},
        {"hollow", 4.5f, 5.0f, 5.0f, 5.0f, 5.0f, -1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float f = ConvexityFactor(c.h, c.minusX, c.plusX, c.minusZ, c.plusZ, 1.0f);
        EXPECT_GE(f, c.low - 1e-6f);
        EXPECT_LE(f, c.high + 1e-6f);
    }
    // F = 0.5 on level ground: 1 + 0.75 (4 - 3 + 0.25 x 3.5) = 2.40625.
    EXPECT_FLOAT_EQ(ConvexityFactor(5.5f, 5.0f, 5.0f, 5.0f, 5.0f, 1.0f), 2.40625f);
}
