/*
 * Tests the grid that finds surfaces by position. A surface gets one node in each cell it covers,
 * cells a whole grid width apart share a bucket, and lookups still compare the surface's own
 * rectangle. Queries therefore give exact matches, but may repeat an id once per cell. The grid
 * takes only ids and needs an owning form to find the rectangles behind them.
 */
#include "tests/support/TestTerraForm.h"

#include "worldgen/terrain/SortUnique.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The bump form's grid: 64 x 64 cells of 62.5 units over -2000 to 2000.
class CellGridTest : public ::testing::Test {
protected:
    std::unique_ptr<GenWorldContext> context = std::make_unique<GenWorldContext>();
    TestTerraForm form;
    // Refers into form, so it has to be declared after it.
    TerraCellGrid& grid = form.CellGrid();
    uint16_t ids[64] = {};

    void SetUp() override { form.Init(*context); }

    uint16_t AddSegment(Vec3f start, Vec3f end, float halfWidth)
    {
        const uint16_t id = form.NewSurface();
        form.Surface(id).Set(start, end, halfWidth);
        // Insertion gets only the id, so the segment's extent must be set first for the right
        // cells to be chosen.
        grid.Insert(id);
        return id;
    }
};

} // namespace

TEST_F(CellGridTest, ASurfaceOverSeveralCellsIsFoundOncePerCell)
{
    EXPECT_EQ(grid.Side(), 64);
    EXPECT_FLOAT_EQ(grid.CellSizeX(), 62.5f);
    const uint16_t id = AddSegment({10.0f, 0.0f, 10.0f}, {200.0f, 0.0f, 10.0f}, 2.0f);
    // With the half width, x runs from 8 to 202: (8 + 2000) / 62.5 floors to 32 and (202 + 2000) /
    // 62.5 to 35.
    EXPECT_EQ(grid.NodesInUse(), 4u);      // cells 32 to 35 along x, one along z
    const int32_t count = grid.Query({300.0f, 0.0f, 100.0f}, {-100.0f, 0.0f, -100.0f}, ids, 64);
    ASSERT_EQ(count, 4);
    uint32_t unique[4] = {ids[0], ids[1], ids[2], ids[3]};
    ASSERT_EQ(SortUnique(count, unique), 1);
    EXPECT_EQ(unique[0], id);
    // The corners may come in either order; a query stops at the caller's capacity.
    EXPECT_EQ(grid.Query({-100.0f, 0.0f, 100.0f}, {300.0f, 0.0f, -100.0f}, ids, 64), 4);
    EXPECT_EQ(grid.Query({300.0f, 0.0f, 100.0f}, {-100.0f, 0.0f, -100.0f}, ids, 3), 3);
    // A point lookup touches one bucket.
    EXPECT_EQ(grid.QueryPoint({100.0f, 0.0f, 10.0f}, ids, 64), 1);
    // z = 40 lies in cell 32 as the segment does, but outside its strip from 8 to 12, so sharing a
    // bucket is not enough for a match.
    EXPECT_EQ(grid.QueryPoint({100.0f, 0.0f, 40.0f}, ids, 64), 0);
    // A rectangle beside the surface's in the same cells finds nothing.
    EXPECT_EQ(grid.Query({150.0f, 0.0f, 50.0f}, {100.0f, 0.0f, 30.0f}, ids, 64), 0);
}

TEST_F(CellGridTest, PlacesAGridBoxApartShareBucketsButLookupsStayExact)
{
    // 4010 falls in cell 96, and 96 modulo 64 is 32, the cell of 10. Below the grid, -3990 falls
    // in cell -32 and -7990 in cell -96, which also wrap to 32.
    EXPECT_EQ(grid.BucketOf(grid.CellX(10.0f), grid.CellZ(10.0f)), grid.BucketOf(grid.CellX(4010.0f), grid.CellZ(10.0f)));
    EXPECT_EQ(grid.BucketOf(grid.CellX(10.0f), grid.CellZ(10.0f)),
              grid.BucketOf(grid.CellX(-3990.0f), grid.CellZ(-7990.0f)));
    const uint16_t near = AddSegment({0.0f, 0.0f, 10.0f}, {20.0f, 0.0f, 10.0f}, 5.0f);
    const uint16_t far = AddSegment({4000.0f, 0.0f, 10.0f}, {4020.0f, 0.0f, 10.0f}, 5.0f);
    ASSERT_EQ(grid.QueryPoint({10.0f, 0.0f, 10.0f}, ids, 64), 1);
    EXPECT_EQ(ids[0], near);
    ASSERT_EQ(grid.QueryPoint({4010.0f, 0.0f, 10.0f}, ids, 64), 1);
    EXPECT_EQ(ids[0], far);
    ASSERT_EQ(grid.Query({4015.0f, 0.0f, 12.0f}, {4005.0f, 0.0f, 8.0f}, ids, 64), 1);
    EXPECT_EQ(ids[0], far);
}

TEST_F(CellGridTest, RemovedSurfacesLeaveTheirBucketsAndNodesAreReused)
{
    const uint16_t first = AddSegment({10.0f, 0.0f, 10.0f}, {200.0f, 0.0f, 10.0f}, 2.0f);
    const uint16_t second = AddSegment({20.0f, 0.0f, 10.0f}, {30.0f, 0.0f, 10.0f}, 2.0f);
    grid.Remove(first);
    // The first segment held four nodes and the second one, in a cell they shared; only the
    // second's node may remain.
    EXPECT_EQ(grid.NodesInUse(), 1u);
    EXPECT_FALSE(grid.IsEmpty());
    EXPECT_EQ(grid.QueryPoint({25.0f, 0.0f, 10.0f}, ids, 64), 1);
    grid.Remove(second);
    EXPECT_TRUE(grid.IsEmpty());
    EXPECT_EQ(grid.QueryPoint({25.0f, 0.0f, 10.0f}, ids, 64), 0);
    grid.Insert(second);
    ASSERT_EQ(grid.Query({300.0f, 0.0f, 100.0f}, {-100.0f, 0.0f, -100.0f}, ids, 64), 1);
    EXPECT_EQ(ids[0], second);
    AddSegment({10.0f, 0.0f, 10.0f}, {200.0f, 0.0f, 10.0f}, 2.0f);
    // Four nodes for the new segment join the one of the segment inserted again.
    EXPECT_EQ(grid.NodesInUse(), 5u);
    // Empties the grid alone: no surface is removed from the form first.
    grid.Empty();
    EXPECT_EQ(grid.NodesInUse(), 0u);
    EXPECT_EQ(grid.Query({300.0f, 0.0f, 100.0f}, {-100.0f, 0.0f, -100.0f}, ids, 64), 0);
}

TEST(TerraCellGrid, AGridWithoutOwnerAnswersNothing)
{
    TerraCellGrid grid;
    uint16_t ids[4] = {};
    EXPECT_EQ(grid.Query({10.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, -10.0f}, ids, 4), 0);
    EXPECT_EQ(grid.QueryPoint({0.0f, 0.0f, 0.0f}, ids, 4), 0);
    // The owner is null here, so the grid has dimensions but no way to look up the surface behind
    // an id; the insertion must add no node.
    grid.SetUp(3, -100.0f, -100.0f, nullptr, 100.0f, 100.0f);
    grid.Insert(1);
    EXPECT_EQ(grid.NodesInUse(), 0u);
    EXPECT_EQ(grid.Query({10.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, -10.0f}, ids, 4), 0);
}
