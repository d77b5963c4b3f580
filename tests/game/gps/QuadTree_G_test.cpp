/*
 * Checks a quadtree kept in flat node numbers: how revealing circles and inserting full cells
 * split it, how four alike children act on their parent, and how nodes are numbered. The fixture
 * gives each MapQuadTree test a new tree over a square 140000 wide, and results are mostly read
 * back through Count.
 */
#include "game/gps/QuadTree_G.h"

#include <gtest/gtest.h>

namespace {

class MapQuadTree : public ::testing::Test {
protected:
    void SetUp() override { tree.Create(-70000.0f, -70000.0f, 70000.0f, 70000.0f, 820.3125f); }
    QuadTree_G tree;
};

} // namespace

TEST_F(MapQuadTree, OnePointSplitsNineLevelsDownToOneVisitedCell)
{
    EXPECT_EQ(tree.Count().leaves, 1);
    EXPECT_FLOAT_EQ(tree.CellWidth(), 273.4375f);
    tree.RevealCircle(100.0f, 100.0f, 0.0f);
    // Splitting swaps one leaf for four, a gain of three, so nine splits make 1 + 9 * 3 = 28
    // leaves.
    const QuadTree_G::Counts counts = tree.Count();
    EXPECT_EQ(counts.split, 9);
    EXPECT_EQ(counts.leaves, 28);
    EXPECT_EQ(counts.visited, 1);
}

TEST_F(MapQuadTree, FourVisitedChildrenMarkTheirParentAndAncestors)
{
    // The deepest cells' corner points: the 2 x 2 block of cells at the square's low corner.
    const float c = tree.CellWidth();
    for (float z : {-70000.0f, -70000.0f + c})
        for (float x : {-70000.0f, -70000.0f + c})
            tree.RevealCircle(x, z, 0.0f);
    // Four cells and their parent make 5; the parent's siblings are unvisited, so the marking
    // stops there.
    EXPECT_EQ(tree.Count().visited, 5);
    // A radius covering the whole square visits the root itself.
    tree.RevealCircle(0.0f, 0.0f, 200000.0f);
    EXPECT_TRUE(tree.IsVisited(0));
}

TEST_F(MapQuadTree, ARadiusBelowHalfACellRevealsNothingAndOutsideCentresAreClamped)
{
    // Half a cell is 136.71875, so 100 reveals nothing, although a radius of 0 marks the cell
    // under the point.
    tree.RevealCircle(100.0f, 100.0f, 100.0f);
    EXPECT_EQ(tree.Count().visited, 0);
    tree.RevealCircle(80000.0f, 0.0f, 10500.0f);
    EXPECT_GT(tree.Count().visited, 0);
}

TEST_F(MapQuadTree, FullCellsCollapseIntoTheirParent)
{
    const QuadTree_G::Rect square = tree.Square();
    const float c = tree.CellWidth();
    for (float z : {-70000.0f, -70000.0f + c})
        for (float x : {-70000.0f, -70000.0f + c})
            tree.InsertFull(x, z, 0, square, 0);
    EXPECT_EQ(tree.FullCount(), 4);
    // The four deepest cells became one full node one level up.
    const QuadTree_G::Counts counts = tree.Count();
    EXPECT_EQ(counts.split, 8);
    EXPECT_EQ(counts.leaves, 8 * 3 + 1);
}

TEST(QuadTreeNodes, LevelsAndQuadrantsFollowTheFlatLayout)
{
    QuadTree_G tree;
    tree.Create(0.0f, 0.0f, 512.0f, 512.0f, 1.0f);
    // Levels 0 to 9 together hold (4^10 - 1) / 3 nodes.
    EXPECT_EQ(QuadTree_G::NodeCount(9), 349525);
    EXPECT_EQ(tree.LevelOf(0), 0);
    EXPECT_EQ(tree.LevelOf(4), 1);
    EXPECT_EQ(tree.LevelOf(5), 2);
    EXPECT_EQ(tree.QuadrantIndex(7), 2);
    EXPECT_EQ(QuadTree_G::Quadrant(300.0f, 10.0f, tree.Square()), 1);
    // A point on both midlines belongs to the high quadrant.
    EXPECT_EQ(QuadTree_G::Quadrant(256.0f, 256.0f, tree.Square()), 3);
}
