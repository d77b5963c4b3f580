/*
 * Checks a horizontal grid that finds group numbers by box. A box is entered in the cells it
 * covers, and a query collects the groups from the cells under its own box. Coordinates wrap every
 * 1000 units, so a query can return groups that are far away, and its answers are candidates, not
 * proven overlaps.
 */
#include "engine/collision/GroupGrid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(GroupGrid, FindsAGroupOverItsBoxAndAgainAThousandUnitsAway)
{
    GroupGrid grid;
    grid.Insert(Vec3f(10.0f, 0.0f, 10.0f), Vec3f(20.0f, 0.0f, 20.0f), 7);
    int32_t out[GroupGrid::kMaxResults];
    ASSERT_EQ(grid.Query(Vec3f(15.0f, 0.0f, 15.0f), Vec3f(15.0f, 0.0f, 15.0f), out), 1);
    EXPECT_EQ(out[0], 7);
    // 1015 and -985 both wrap to 15, the cell queried above.
    EXPECT_EQ(grid.Query(Vec3f(1015.0f, 0.0f, -985.0f), Vec3f(1015.0f, 0.0f, -985.0f), out), 1) << "the grid repeats";
    EXPECT_EQ(grid.Query(Vec3f(200.0f, 0.0f, 200.0f), Vec3f(210.0f, 0.0f, 210.0f), out), 0);
    // Remove gets the same box and number as Insert, since the box leads to the cells that hold
    // the entry.
    grid.Remove(Vec3f(10.0f, 0.0f, 10.0f), Vec3f(20.0f, 0.0f, 20.0f), 7);
    EXPECT_EQ(grid.Query(Vec3f(15.0f, 0.0f, 15.0f), Vec3f(15.0f, 0.0f, 15.0f), out), 0);
}

TEST(GroupGrid, AQueryAnswersAtMostThirtyTwoGroups)
{
    GroupGrid grid;
    for (int32_t g = 0; g < 300; ++g)   // more than one growth of the entry store
        grid.Insert(Vec3f(0.0f, 0.0f, 0.0f), Vec3f(1.0f, 0.0f, 1.0f), g);
    int32_t out[GroupGrid::kMaxResults];
    // 300 groups share this cell, but the answer stops at the size of the output array; the rest
    // are dropped without a sign.
    EXPECT_EQ(grid.Query(Vec3f(0.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 0.0f), out), 32);
    grid.Clear();
    EXPECT_EQ(grid.Query(Vec3f(0.0f, 0.0f, 0.0f), Vec3f(0.0f, 0.0f, 0.0f), out), 0);
}

TEST(GroupGrid, ABoxWiderThanTheGridVisitsEachCellOnce)
{
    GroupGrid grid;
    // 10000 units is ten times round the grid. Without a limit on the cells visited, the group
    // would be entered in the same cell again and again.
    grid.Insert(Vec3f(-5000.0f, 0.0f, 0.0f), Vec3f(5000.0f, 0.0f, 0.0f), 3);
    int32_t out[GroupGrid::kMaxResults];
    EXPECT_EQ(grid.Query(Vec3f(500.0f, 0.0f, 0.0f), Vec3f(500.0f, 0.0f, 0.0f), out), 1);
}

} // namespace
