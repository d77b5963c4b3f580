/*
 * Builds lakes over artificial ground and counts the cells that end up set, so the flood fill can
 * be checked without real terrain. The height passed in decides the spread: ground far above the
 * water leaves the seed cell alone, ground far below lets the fill take the whole grid. One test
 * sets up a single lake by hand, and the last two query a built store by point and after clearing.
 */
#include "worldgen/roads/StockLakes.h"

#include "worldgen/roads/LakeHeightSampler.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>

namespace {

/// A flat terrain at one height.
class FlatLakeGround : public LakeHeightSampler {
public:
    explicit FlatLakeGround(float height) : height(height) {}
    float SampleBaseHeight(float, float) const override { return height; }

private:
    float height;
};

/// Ground at -1e9 inside a disc and +1e9 outside it.
class BasinLakeGround : public LakeHeightSampler {
public:
    BasinLakeGround(float x, float z, float radius) : x(x), z(z), radius(radius) {}
    float SampleBaseHeight(float px, float pz) const override
    {
        const float dx = px - x;
        const float dz = pz - z;
        // The comparison is strict, so ground exactly on the rim counts as dry.
        return dx * dx + dz * dz < radius * radius ? -1e9f : 1e9f;
    }

private:
    float x, z, radius;
};

int64_t SetCells(const DataLake& lake)
{
    int64_t n = 0;
    for (int32_t cz = 0; cz < lake.CellsZ(); ++cz)
        for (int32_t cx = 0; cx < lake.CellsX(); ++cx)
            n += lake.TestCell(cx, cz) ? 1 : 0;
    return n;
}

} // namespace

TEST(StockLakes, StandardLakesHaveTheirCellsAndWords)
{
    auto store = std::make_unique<StockLakes>();
    store->BuildStandardLakes(FlatLakeGround(1e9f));
    ASSERT_EQ(store->GetNbItems(), 19);
    const DataLake& flood = store->Lake(0);
    EXPECT_EQ(flood.CellsX(), 140);
    EXPECT_EQ(flood.CellsZ(), 140);
    // One bit per cell in 32-bit words, rounded up: 140 * 140 = 19600 bits need 612.5 words, so
    // 613.
    EXPECT_EQ(flood.Bits().size(), 613u);
    const DataLake& square = store->Lake(8);
    EXPECT_EQ(square.CellsX(), 32);
    EXPECT_EQ(square.CellsZ(), 32);
    EXPECT_FLOAT_EQ(square.CellSize(), 6.25f);
    ASSERT_EQ(square.Bits().size(), 32u);
    // This lake is full although the ground is far above the water, so its cells do not depend on
    // the terrain.
    EXPECT_EQ(SetCells(square), 32 * 32);
    // 102400 cells / 32 bits = 3200 words.
    EXPECT_EQ(store->Lake(3).Bits().size(), 3200u);
}

TEST(StockLakes, ADrySeedCellSetsOnlyItsOwnBit)
{
    auto store = std::make_unique<StockLakes>();
    store->BuildStandardLakes(FlatLakeGround(1e9f));
    const DataLake& lake = store->Lake(0);
    EXPECT_EQ(SetCells(lake), 1);
    EXPECT_TRUE(lake.ContainsPoint(410.0f, 1683.0f));
    EXPECT_FALSE(lake.ContainsPoint(410.0f + 100.0f, 1683.0f));
}

TEST(StockLakes, FloodFillOverGroundBelowTheLevelFillsTheLargestLakeWhole)
{
    auto store = std::make_unique<StockLakes>();
    store->BuildStandardLakes(FlatLakeGround(-1e9f));
    EXPECT_EQ(store->Lake(3).CellsX() * store->Lake(3).CellsZ(), 102400);
    EXPECT_EQ(SetCells(store->Lake(3)), 102400);
    EXPECT_EQ(SetCells(store->Lake(4)), 280 * 280);
}

TEST(StockLakes, FloodFillKeepsTheWetRegionAndTheDryRingAroundIt)
{
    DataLake lake;
    lake.SetUp(0.0f, 0.0f, 1000.0f, 1000.0f, 100.0f);
    lake.level = 0.0f;
    // Cell (5, 5) spans 500..600; a disc of radius 30 around its centre wets it alone.
    const BasinLakeGround basin(550.0f, 550.0f, 30.0f);
    // The lake keeps a plain pointer, so the sampler has to outlive the fill.
    lake.sampler = &basin;
    lake.FloodFill(550.0f, 550.0f);
    // The wet seed passes the fill to its four side neighbours. They are dry, so they are set but
    // pass nothing on, and the diagonal cells stay clear: 1 + 4 = 5.
    EXPECT_EQ(SetCells(lake), 5);
    for (auto [cx, cz] : {std::pair{5, 5}, {4, 5}, {6, 5}, {5, 4}, {5, 6}})
        EXPECT_TRUE(lake.TestCell(cx, cz)) << cx << " " << cz;
}

TEST(StockLakes, PointsAtTheWaterLevelAreInTheLakeAndAboveItOnlyInTheShape)
{
    auto store = std::make_unique<StockLakes>();
    store->BuildStandardLakes(FlatLakeGround(1e9f));
    const float x = -27039.0f;
    const float z = -28552.0f;
    EXPECT_TRUE(store->IsPointInLake(x, 787.0f, z));
    EXPECT_FALSE(store->IsPointInLake(x, 787.01f, z));
    EXPECT_TRUE(store->IsPointInLakeShape(x, z));
    EXPECT_FALSE(store->IsPointInLakeShape(x + 150.0f, z + 150.0f));
    // Depth alone is not enough: a point far below any water level still has to lie within a
    // lake's shape.
    EXPECT_FALSE(store->IsPointInLake(0.0f, -1e6f, 70000.0f));
}

TEST(StockLakes, ClearEmptiesTheStoreAndItsGrid)
{
    auto store = std::make_unique<StockLakes>();
    store->BuildStandardLakes(FlatLakeGround(1e9f));
    store->Clear();
    EXPECT_EQ(store->GetNbItems(), 0);
    EXPECT_EQ(store->GetItemBox(0), nullptr);
    // The same point is inside a lake shape before clearing, so a grid entry left behind would
    // show up here.
    EXPECT_FALSE(store->IsPointInLakeShape(-27039.0f, -28552.0f));
}
