/*
 * Tests the cell grid that StockData builds over item boxes, using a small store that holds
 * nothing but boxes. BuildGrid takes the bounds from the boxes and lists in each cell the items
 * that cover it; GetCellItems then answers for one point, and BeginRect with NextRectCell walks
 * the cells of a rectangle. Items added later are found only after another build. The limits are
 * tested as well: no items, no build yet, and too many items in one cell.
 */
#include "worldgen/roads/StockData.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

/// A store of bare boxes (units of 2.0).
class BoxStock : public StockData {
public:
    // The number sets the grid's size as a power of two: 2 gives 4 by 4 cells and 3 gives 8 by 8.
    explicit BoxStock(uint32_t n) : StockData(n) {}
    std::vector<std::array<int16_t, 4>> boxes;
    int32_t GetNbItems() const override { return static_cast<int32_t>(boxes.size()); }
    const int16_t* GetItemBox(int32_t i) const override { return boxes[static_cast<size_t>(i)].data(); }
};

std::vector<int32_t> WalkRect(const StockData& stock, float x0, float z0, float x1, float z1)
{
    // Joins the lists of the cells in the order walked, so an item that covers several cells
    // appears once for each. NextRectCell ends the walk with null.
    std::vector<int32_t> met;
    StockRect rect;
    stock.BeginRect(rect, x0, z0, x1, z1);
    uint32_t count = 0;
    while (const int32_t* cell = stock.NextRectCell(rect, count))
        met.insert(met.end(), cell, cell + count);
    return met;
}

class TwoItemGrid : public testing::Test {
protected:
    BoxStock stock{2};
    void SetUp() override
    {
        stock.boxes = {{0, 0, 1, 1}, {-5, -5, 5, 5}};
        ASSERT_TRUE(stock.BuildGrid(true));
    }
};

} // namespace

TEST_F(TwoItemGrid, BoundsCellsAndListsFollowTheItemBoxes)
{
    // The larger box spans -10 to 10 in world units, and the bounds add 1 on each side. The 22
    // units are split into 4 cells of 5.5.
    EXPECT_FLOAT_EQ(stock.MinX(), -11.0f);
    EXPECT_FLOAT_EQ(stock.MinZ(), -11.0f);
    EXPECT_FLOAT_EQ(stock.MaxX(), 11.0f);
    EXPECT_FLOAT_EQ(stock.MaxZ(), 11.0f);
    EXPECT_FLOAT_EQ(stock.CellSizeX(), 5.5f);
    EXPECT_EQ(stock.ItemList().size(), 17u);
    for (uint32_t c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        // Item 0 spans 0 to 2, which is (0 + 11) / 5.5 = 2 to 2.36, so it lies in column 2 and row
        // 2 alone: cell 2 * 4 + 2 = 10. Item 1 covers all 16 cells, hence 17 entries in the list.
        EXPECT_EQ(stock.CellWord(c) >> StockData::kCountShift, c == 10 ? 2u : 1u);
    }
    uint32_t count = 0;
    const int32_t* items = stock.GetCellItems(1.0f, 1.0f, count);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 1);
}

TEST_F(TwoItemGrid, PointsAtTheEdgesFindTheirCells)
{
    // The lower side is judged after truncation: -17 is 6 below the minimum, or -1.09 cells, and
    // becomes cell -1, outside the grid.
    struct Case { float x, z; bool found; };
    const Case cases[] = {
        {11.0f, 0.0f, false},      // max x is one past the last cell
        {0.0f, 11.0f, false},
        {50.0f, 0.0f, false},
        {-11.5f, 0.0f, true},      // less than a cell below min x truncates to cell 0
        {-17.0f, 0.0f, false},
        {10.99f, -10.99f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        // Starts at a value other than 0, so a miss must set the count and cannot just leave it
        // alone.
        uint32_t count = 7;
        const int32_t* items = stock.GetCellItems(c.x, c.z, count);
        EXPECT_EQ(items != nullptr, c.found);
        EXPECT_EQ(count != 0, c.found);
    }
}

TEST_F(TwoItemGrid, RectangleWalksMeetEachCellOnceRowByRow)
{
    EXPECT_EQ(WalkRect(stock, -11.0f, -11.0f, 10.0f, 10.0f).size(), 17u);
    EXPECT_EQ(WalkRect(stock, 0.5f, 0.5f, 1.5f, 1.5f), (std::vector<int32_t>{0, 1}));
    // Wholly left of the grid: the last cell is negative and becomes the last column, the first
    // is raised to 0, so whole rows are walked and the answer stays right.
    const std::vector<int32_t> left = WalkRect(stock, -100.0f, 0.5f, -50.0f, 1.5f);
    // Row 2 is cells 8 to 11: item 1 in each, with item 0 before it in cell 10.
    EXPECT_EQ(left, (std::vector<int32_t>{1, 1, 0, 1, 1}));
    // Wholly right of the grid: nothing.
    EXPECT_TRUE(WalkRect(stock, 50.0f, 0.0f, 60.0f, 1.0f).empty());
}

TEST(StockDataGrid, AnEmptyStoreFindsNothing)
{
    BoxStock stock(3);
    ASSERT_TRUE(stock.BuildGrid(true));
    // With no boxes the bounds are the margin of 1 around the origin, so the grid still has a size
    // to divide by.
    EXPECT_FLOAT_EQ(stock.MinX(), -1.0f);
    EXPECT_FLOAT_EQ(stock.MaxZ(), 1.0f);
    EXPECT_TRUE(stock.ItemList().empty());
    uint32_t count = 0;
    EXPECT_EQ(stock.GetCellItems(0.0f, 0.0f, count), nullptr);
    EXPECT_TRUE(WalkRect(stock, -1.0f, -1.0f, 1.0f, 1.0f).empty());
}

TEST(StockDataGrid, BeforeItsFirstBuildAStoreListsNothingAndAClearKeepsItSo)
{
    BoxStock stock(2);
    stock.boxes = {{0, 0, 1, 1}};
    // Bounds alone do not make a grid: the point and rectangle below lie inside them and still
    // find nothing.
    stock.SetBounds(-11.0f, -11.0f, 11.0f, 11.0f);
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared);
        if (cleared)
            stock.Clear();
        uint32_t count = 7;
        EXPECT_EQ(stock.GetCellItems(0.0f, 0.0f, count), nullptr);
        EXPECT_EQ(count, 0u);
        EXPECT_TRUE(WalkRect(stock, -11.0f, -11.0f, 10.0f, 10.0f).empty());
        EXPECT_EQ(stock.CellWord(0), 0u);
    }
    ASSERT_TRUE(stock.BuildGrid(true));
    uint32_t count = 0;
    EXPECT_NE(stock.GetCellItems(1.0f, 1.0f, count), nullptr);
    EXPECT_EQ(count, 1u);
}

TEST(StockDataGrid, AnItemIsListedOncePerCoveredCell)
{
    BoxStock stock(3);
    stock.boxes = {{-8, -8, 8, 8}, {0, 0, 2, 0}};
    ASSERT_TRUE(stock.BuildGrid(true));
    size_t ones = 0;
    for (int32_t item : stock.ItemList())
        ones += item == 1;
    // Item 0 covers all 64 cells. Item 1 has a box of no depth, yet must be listed at least once.
    EXPECT_EQ(stock.ItemList().size(), 64u + ones);
    EXPECT_GE(ones, 1u);
}

TEST(StockDataGrid, ACellOfMoreThan255ItemsRefusesTheBuild)
{
    BoxStock stock(2);
    // Identical boxes share the same cells, so 256 of them go one past the largest count a cell
    // can have.
    stock.boxes.assign(256, {0, 0, 1, 1});
    EXPECT_FALSE(stock.BuildGrid(true));
    uint32_t count = 0;
    EXPECT_EQ(stock.GetCellItems(1.0f, 1.0f, count), nullptr);
    // A refused build leaves no partial lists, and the same store can be built again once an item
    // is gone.
    EXPECT_TRUE(stock.ItemList().empty());
    stock.boxes.pop_back();
    ASSERT_TRUE(stock.BuildGrid(true));
    ASSERT_NE(stock.GetCellItems(1.0f, 1.0f, count), nullptr);
    EXPECT_EQ(count, 255u);
}
