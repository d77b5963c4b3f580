/*
 * Checks how gulch lines are traced down the terrain's base field and stored as roads. A trace
 * starts from one point in a descent list and adds lower points until it reaches its length or
 * finds no descent; the points after the first two then become the stored line. The generator does
 * this for a square of the world and returns how many lines it added. Slope, noise field and lakes
 * are set up per test, since each can prevent a line.
 */
#include "worldgen/terrain/GulchLines.h"

#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/SampleTerrainForRoad.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A world whose base field rises along x (about 0.46 per unit) and whose cell noise field lets
/// gulches start everywhere, with a road store and a builder bound to it.
class GulchLinesTest : public ::testing::Test {
protected:
    TerrainWorld world;
    std::unique_ptr<StockRoads> store = std::make_unique<StockRoads>();
    std::unique_ptr<StockLakes> lakes = std::make_unique<StockLakes>();
    // Declared last and so destroyed first, while the stores it was bound to still exist.
    std::unique_ptr<BuilderRoads> builder = std::make_unique<BuilderRoads>();

    void SetUp() override { builder->Bind(store.get(), nullptr); }

    void BindSlope() { world.BindImage(0, 64, 400.0f, [](int32_t x, int32_t) { return float(x) * 40.0f; }); }
    void BindNoiseField() { world.BindConstant(2, 1.0f); }
    FractalMachine& Base() { return world.Source().BaseField(); }
};

} // namespace

TEST_F(GulchLinesTest, TracesDownTheSlopeAndStoresAllButTheFirstTwoPoints)
{
    BindSlope();
    DescentList list;
    list.Start(Base(), 500.0f, 500.0f);
    TraceDownhill(list, *builder, Base());
    // The start and 100 steps. The flow checked below grows with the index i as the square root of
    // 1 + 10 * i.
    ASSERT_EQ(list.Count(), 101);
    EXPECT_FLOAT_EQ(list[0].flow, 1.0f);
    EXPECT_FLOAT_EQ(list[1].flow, std::sqrt(11.0f));
    EXPECT_FLOAT_EQ(list[2].flow, std::sqrt(21.0f));
    EXPECT_LT(list.Last().x, list[0].x - 2000.0f);
    EXPECT_LT(list.Last().height, list[0].height);

    std::vector<Vec2f> points;
    CollectGulchPoints(list, points);
    ASSERT_EQ(points.size(), 99u);
    EXPECT_EQ(points.front().x, list[2].x);
    // The collected points are two-dimensional, so their y holds the world's z.
    EXPECT_EQ(points.back().y, list.Last().z);
}

TEST_F(GulchLinesTest, StoresGulchLinesThatNearestRoadQueriesNeverReturn)
{
    BindSlope();
    BindNoiseField();
    EXPECT_EQ(GenerateDownhillLines(*builder, 0.0f, 0.0f, 1000.0f, 1000.0f, *world.context), 1);
    ASSERT_GE(store->GetNbItems(), 1);
    ASSERT_TRUE(store->BuildGrid(true));
    for (int32_t road = 0; road < store->GetNbItems(); ++road) {
        EXPECT_EQ(store->Road(road).Type(), kRoadTypeGulch);
        RoadPosition at;
        // Asked at the road's own first point with a reach of 50, so a normal road would be found;
        // -1 means that none was.
        EXPECT_EQ(store->FindNearestRoad(store->GetPoint(road, 0), at, 50.0f), -1.0f);
    }
}

TEST_F(GulchLinesTest, AddsNothingWhereNoLineCanStart)
{
    // No cell noise: the field is 0 there, below 0.15.
    BindSlope();
    EXPECT_EQ(GenerateDownhillLines(*builder, 0.0f, 0.0f, 1000.0f, 1000.0f, *world.context), 0);

    // The start under a lake (the highest sample of a square may lie a grid step outside it).
    BindNoiseField();
    DataLake& lake = lakes->Lake(lakes->AddLake());
    lake.SetUp(-20000.0f, -20000.0f, 20000.0f, 20000.0f, 1000.0f);
    lake.level = 1e6f;
    lake.FillAll();
    lakes->BuildGrid(true);
    // SetUp bound the builder without lakes, so it must be bound again before the lake can count.
    builder->Bind(store.get(), lakes.get());
    EXPECT_EQ(GenerateDownhillLines(*builder, 0.0f, 0.0f, 1000.0f, 1000.0f, *world.context), 0);
    EXPECT_EQ(store->GetNbItems(), 0);
}

TEST_F(GulchLinesTest, FlatGroundGivesALineOfOnePoint)
{
    world.BindConstant(0, 100.0f);
    BindNoiseField();
    DescentList list;
    list.Start(Base(), 500.0f, 500.0f);
    TraceDownhill(list, *builder, Base());
    EXPECT_EQ(list.Count(), 1);
    Vec2f direction;
    // The height goes between x and z in this call, and in the refining call of the next test too.
    EXPECT_FALSE(FindDescentDirection(Base(), 500.0f, 100.0f, 500.0f, direction));
    // A line of one point has nothing left once its first two points are dropped, so none is
    // added.
    EXPECT_EQ(GenerateDownhillLines(*builder, 0.0f, 0.0f, 1000.0f, 1000.0f, *world.context), 0);
}

TEST_F(GulchLinesTest, RefinesAStepToTheLowestNearbyPoint)
{
    BindSlope();
    const float h = Base().Evaluate(500.0f, 500.0f);
    const DescentRecord lower = RefineDescentPoint(Base(), 500.0f, h, 500.0f);
    // The search moves 10 units straight down the slope, which lowers the height by about 4.6.
    // That is why a starting height of h - 100 further down beats every nearby point.
    EXPECT_NEAR(lower.x, 490.0f, 1e-3f);
    EXPECT_NEAR(lower.z, 500.0f, 1e-3f);
    EXPECT_LT(lower.height, h);
    // Nothing lower than a height below the whole ring: the point stays with its height.
    const DescentRecord same = RefineDescentPoint(Base(), 500.0f, h - 100.0f, 500.0f);
    EXPECT_EQ(same.x, 500.0f);
    EXPECT_EQ(same.height, h - 100.0f);
}

TEST(SampleTerrainForRoad, TakesTheBaseFieldHeight)
{
    TerrainWorld world;
    world.BindBasePlane(0.5f, -0.25f);
    RoadSampleFunction sample = TerrainRoadSampler(world.Source().BaseField());
    RoadSample s;
    // A value the sampler has to overwrite: the weight must come back as 1.
    s.weight = 7.0f;
    sample(10.0f, 20.0f, s);
    EXPECT_EQ(s.x, 10.0f);
    EXPECT_EQ(s.z, 20.0f);
    EXPECT_NEAR(s.height, 0.5f * 10.0f - 0.25f * 20.0f, 1e-3f);
    EXPECT_EQ(s.weight, 1.0f);
}
