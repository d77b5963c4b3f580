/*
 * Checks how lakes from a store become water surfaces and how depth queries find them, by
 * candidate list or by grid. Test lakes go into the store before the fixture's Prepare, which
 * builds the store's grid, hands the store to the form and lets the form make its surfaces. With
 * mirroring on, a second context receives copies once the queue is applied to it.
 */
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/roads/StockLakes.h"
#include "worldgen/terrain/AGW_TerraBigLake.h"

namespace {

// A square lake of the given half size and level, centred on (x, z).
void AddSquareLake(StockLakes& store, float x, float z, float halfSize, float level)
{
    DataLake& lake = store.Lake(store.AddLake());
    // The last argument is a sixteenth of the half size, 6.25 for a half size of 100, so it scales
    // with the lake.
    lake.SetUp(x - halfSize, z - halfSize, x + halfSize, z + halfSize, halfSize * 0.0625f);
    lake.level = level;
    lake.FillAll();
}

struct BigLakeWorld {
    TerrainWorld world;
    StockLakes store;
    AGW_TerraBigLake& Form() { return world.context->BigLake(); }
    void Prepare()
    {
        store.BuildGrid(true);
        Form().lakes = &store;
        // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on.
        ASSERT_TRUE(Form().Prepare());
    }
};

} // namespace

TEST(AGW_TerraBigLake, AnEmptyStoreGetsTheStandardLakesAndOneSurfaceEach)
{
    BigLakeWorld w;
    EXPECT_TRUE(w.Form().Prepare()) << "no lake store: nothing to wait for";
    EXPECT_EQ(w.Form().SurfaceCount(), 0u);
    w.Form().lakes = &w.store;
    ASSERT_TRUE(w.Form().Prepare());
    // The form's Prepare fills an empty store itself, so no lake is added here.
    EXPECT_EQ(w.store.GetNbItems(), 19);
    EXPECT_EQ(w.Form().SurfaceCount(), 19u);
    // A second full build keeps them; a reset makes them again.
    ASSERT_TRUE(w.Form().Prepare());
    EXPECT_EQ(w.Form().SurfaceCount(), 19u);
    w.Form().Reset();
    ASSERT_TRUE(w.Form().Prepare());
    EXPECT_EQ(w.Form().SurfaceCount(), 19u);
}

TEST(AGW_TerraBigLake, DepthIsMeasuredBelowTheWaterLevelInsideTheShape)
{
    BigLakeWorld w;
    AddSquareLake(w.store, 0.0f, 0.0f, 100.0f, 50.0f);
    w.Prepare();
    float depth = -1.0f;
    const cA_BigLake* lake = nullptr;
    EXPECT_EQ(w.Form().WaterDepthAt({10.0f, 50.0f, 10.0f}, &depth, &lake), 0) << "at the level: not under water";
    EXPECT_EQ(w.Form().WaterDepthAt({10.0f, 48.5f, 10.0f}, &depth, &lake), 1);
    EXPECT_FLOAT_EQ(depth, 1.5f);
    ASSERT_NE(lake, nullptr);
    EXPECT_FLOAT_EQ(lake->waterLevel, 50.0f);
    FormWater water;
    EXPECT_FLOAT_EQ(w.Form().WaterAt({10.0f, 48.5f, 10.0f}, water), 1.5f);
    EXPECT_FLOAT_EQ(water.waterValue, 2.0f);
    EXPECT_FLOAT_EQ(water.surfaceX, 10.0f);
    EXPECT_FALSE(water.running);
    EXPECT_TRUE(w.Form().IsUnderWater({-90.0f, 0.0f, 90.0f}));
    EXPECT_FALSE(w.Form().IsUnderWater({150.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(w.Form().WaterAt({150.0f, 0.0f, 0.0f}, water), 0.0f);
}

TEST(AGW_TerraBigLake, OverlappingLakesAnswerTheDeepestWater)
{
    BigLakeWorld w;
    AddSquareLake(w.store, 0.0f, 0.0f, 100.0f, 100.0f);
    AddSquareLake(w.store, 50.0f, 0.0f, 100.0f, 120.0f);
    w.Prepare();
    float depth = 0.0f;
    // x = 20 lies in both squares, where the water is 100 - 90 = 10 and 120 - 90 = 30 deep; the
    // larger depth is returned.
    EXPECT_EQ(w.Form().WaterDepthAt({20.0f, 90.0f, 0.0f}, &depth, nullptr), 1);
    EXPECT_FLOAT_EQ(depth, 30.0f);
}

TEST(AGW_TerraBigLake, QueriesUseTheCandidatesWithin240UnitsAndTheGridBeyond)
{
    BigLakeWorld w;
    AddSquareLake(w.store, 0.0f, 0.0f, 100.0f, 50.0f);
    w.Prepare();
    // Beyond the limit a 0 means that no candidates are kept and lookups go through the grid. At x
    // = 1000 below, a 0 means an empty list, which is itself the answer.
    EXPECT_EQ(w.Form().BeginQuery({0.0f, 0.0f, 0.0f}, 250.0f), 0);
    EXPECT_EQ(w.Form().QueryRect().maxX, 0);
    EXPECT_TRUE(w.Form().IsUnderWater({0.0f, 0.0f, 0.0f})) << "through the grid";
    EXPECT_EQ(w.Form().BeginQuery({0.0f, 0.0f, 0.0f}, 50.0f), 1);
    EXPECT_TRUE(w.Form().IsUnderWater({0.0f, 0.0f, 0.0f}));
    // A query over dry land answers from its empty candidate list.
    EXPECT_EQ(w.Form().BeginQuery({1000.0f, 0.0f, 1000.0f}, 50.0f), 0);
    EXPECT_FALSE(w.Form().IsUnderWater({1000.0f, 0.0f, 1000.0f}));
    w.Form().EndQuery();
}

TEST(AGW_TerraBigLake, TheMainContextTakesTheMirroredLakes)
{
    BigLakeWorld w;
    TerrainWorld main;
    AddSquareLake(w.store, 0.0f, 0.0f, 100.0f, 50.0f);
    // Has to precede Prepare, because creations are queued as the surfaces are made.
    w.world.context->SetMirrorRequests(true);
    w.Prepare();
    EXPECT_FALSE(main.context->BigLake().IsUnderWater({0.0f, 0.0f, 0.0f}));
    ApplyMirrorRequests(*main.context, w.world.context->MirrorQueue());
    EXPECT_TRUE(main.context->BigLake().IsUnderWater({0.0f, 0.0f, 0.0f}));
    // Id 1 is the single lake's surface. Its removal is queued as well and reaches the other
    // context only with the next apply.
    w.Form().ReleaseSurface(1);
    ApplyMirrorRequests(*main.context, w.world.context->MirrorQueue());
    EXPECT_FALSE(main.context->BigLake().IsUnderWater({0.0f, 0.0f, 0.0f}));
}
