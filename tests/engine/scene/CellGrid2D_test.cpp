/*
 * Inserts ids by rectangle into a small grid, then reads them back through rectangle queries and
 * by looking straight into cells. A query merges the cells it covers and gives ids in ascending
 * order without repeats. The cell checks pin down the storage behind that: four ids inline,
 * further ones in an overflow array.
 */
#include "engine/scene/CellGrid2D.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// 16 × 16 cells of 10 units from the origin, axes along x and z.
CellGrid2D MakeGrid()
{
    CellGrid2D grid;
    grid.Init(Vec2f(0.0f, 0.0f), 0.1f, 0.1f, Vec2f(1.0f, 0.0f), Vec2f(0.0f, 1.0f), 4, 15);
    return grid;
}

std::vector<uint16_t> Query(const CellGrid2D& grid, const Vec2f& a, const Vec2f& b, int32_t capacity = 64)
{
    std::vector<uint16_t> out(static_cast<size_t>(capacity));
    // QueryRect answers how many ids it wrote, so the buffer is made at full capacity first and
    // cut to that number afterwards.
    out.resize(static_cast<size_t>(grid.QueryRect(a, b, out.data(), capacity)));
    return out;
}

} // namespace

TEST(CellGrid, IdInTwoCellsIsReturnedOnce)
{
    CellGrid2D grid = MakeGrid();
    grid.InsertRect(7, Vec2f(5.0f, 5.0f), Vec2f(15.0f, 5.0f));
    grid.InsertRect(3, Vec2f(15.0f, 5.0f), Vec2f(15.0f, 5.0f));
    EXPECT_EQ(Query(grid, Vec2f(1.0f, 1.0f), Vec2f(19.0f, 9.0f)), (std::vector<uint16_t>{3, 7}));
    // Corners in reverse order cover the same cells.
    EXPECT_EQ(Query(grid, Vec2f(19.0f, 9.0f), Vec2f(1.0f, 1.0f)), (std::vector<uint16_t>{3, 7}));
    EXPECT_EQ(Query(grid, Vec2f(25.0f, 5.0f), Vec2f(35.0f, 5.0f)), std::vector<uint16_t>{});
    EXPECT_EQ(grid.largestId, 7);
}

TEST(CellGrid, FifthIdGoesToOverflowAndRemovalMovesTheLastIntoPlace)
{
    CellGrid2D grid = MakeGrid();
    const Vec2f p(5.0f, 5.0f);
    for (uint16_t id = 1; id <= 5; ++id)
        grid.InsertRect(id, p, p);
    CellGrid2D::Cell& cell = grid.CellAt(0, 0);
    EXPECT_EQ(cell.count, 5);
    EXPECT_EQ(cell.ids[3], 4);
    ASSERT_EQ(cell.overflow.GetCount(), 1u);
    EXPECT_EQ(cell.overflow[0], 5);

    // The last id, 5, fills the slot that 1 leaves, so the order inside a cell changes. The
    // overflow array gives up its memory once empty.
    grid.RemoveRect(1, p, p);
    EXPECT_EQ(cell.count, 4);
    EXPECT_EQ(cell.ids[0], 5);
    EXPECT_EQ(cell.overflow.GetCount(), 0u);
    EXPECT_EQ(cell.overflow.GetArray(), nullptr);
    EXPECT_EQ(Query(grid, p, p), (std::vector<uint16_t>{2, 3, 4, 5}));
}

TEST(CellGrid, RemovalTakesOutEveryOccurrence)
{
    CellGrid2D grid = MakeGrid();
    const Vec2f p(5.0f, 5.0f);
    // With 9 at both ends, removing the first one moves another 9 into its slot, so that slot has
    // to be checked again.
    for (uint16_t id : {9, 2, 9, 9, 4, 9})
        grid.InsertRect(id, p, p);
    grid.RemoveRect(9, p, p);
    EXPECT_EQ(grid.CellAt(0, 0).count, 2);
    EXPECT_EQ(Query(grid, p, p), (std::vector<uint16_t>{2, 4}));
}

TEST(CellGrid, QueryStopsCollectingAtCapacityAndCoordinatesWrap)
{
    CellGrid2D grid = MakeGrid();
    for (uint16_t id = 0; id < 6; ++id)
        grid.InsertRect(id, Vec2f(5.0f, 5.0f), Vec2f(5.0f, 5.0f));
    EXPECT_EQ(Query(grid, Vec2f(5.0f, 5.0f), Vec2f(5.0f, 5.0f), 3).size(), 3u);
    // 160 units on, the cells repeat; below the origin coordinates are floored.
    EXPECT_EQ(Query(grid, Vec2f(165.0f, 5.0f), Vec2f(165.0f, 5.0f)).size(), 6u);
    EXPECT_EQ(grid.CellU(Vec2f(-0.5f, 0.0f)), -1);
    // A rectangle wider than the grid visits each cell once.
    grid.InsertRect(40, Vec2f(0.0f, 0.0f), Vec2f(1000.0f, 0.0f));
    // 1000 units span 101 columns, which pass column 3 seven times when wrapped to 16, yet the id
    // is stored there once.
    EXPECT_EQ(grid.CellAt(3, 0).count, 1);
}
