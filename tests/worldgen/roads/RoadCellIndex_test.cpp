/*
 * Checks the cell index as a map from a signed x, z cell to a value: ten scattered cells are
 * stored and read back, one is overwritten, and after Clear the same index is filled again.
 */
#include "worldgen/roads/RoadCellIndex.h"

#include <gtest/gtest.h>

TEST(RoadCellIndex, KeepsValuesByCellOverTheWholeGridUntilCleared)
{
    RoadCellIndex index;
    struct Cell { int32_t x; int32_t z; };
    // Neighbours across page edges, both signs and the grid's corners.
    const Cell cells[] = {{0, 0}, {63, 0}, {64, 0}, {-1, 0}, {0, -1}, {-64, -65}, {32767, 32767}, {-32768, -32768},
                          {-32768, 32767}, {1000, -2000}};
    int32_t value = 0;
    for (const Cell& c : cells)
        index.Set(c.x, c.z, value++);
    value = 0;
    for (const Cell& c : cells) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        EXPECT_EQ(index.Find(c.x, c.z), value++);
    }
    // Neighbours of stored cells that were never set themselves still answer -1.
    EXPECT_EQ(index.Find(1, 0), -1);
    EXPECT_EQ(index.Find(-2, 0), -1);
    index.Set(64, 0, 77);
    EXPECT_EQ(index.Find(64, 0), 77);

    index.Clear();
    for (const Cell& c : cells)
        EXPECT_EQ(index.Find(c.x, c.z), -1);
    // A page handed out again starts empty.
    index.Set(5, 5, 1);
    EXPECT_EQ(index.Find(5, 5), 1);
    EXPECT_EQ(index.Find(0, 0), -1);
}
