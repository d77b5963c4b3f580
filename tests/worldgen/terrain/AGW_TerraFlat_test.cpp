/*
 * Checks how flats pull terrain height towards their own, how they are found around a point, and
 * how they set a cell's ground values. The first two tests hand flats and a query record straight
 * to ApplyFlats, which changes the point's height in place and notes its work in the record. The
 * others use the form owned by a TerrainWorld's context, where a flat must be added by AddCopy, or
 * queued and taken by Prepare, before a lookup can find it. The queue is global, so the test that
 * uses it empties it first.
 */
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/AGW_TerraFlat.h"
#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GroundQuery.h"

#include <gtest/gtest.h>

namespace {

// A level flat of half-size 50 centred at the origin with target height y, falloff 10.
cA_FlatSurface LevelFlat(float y, float strength, uint8_t priority, float centreX = 0.0f)
{
    cA_FlatSurface flat;
    // The axis vectors carry 1 / half-size, so 0.02 stands for 50 units. With centreX 0 the edges
    // lie at x = -50 and x = 50.
    flat.SetShape({centreX, y, 0.0f}, {0.02f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.02f}, 10.0f);
    flat.strength = strength;
    flat.priority = priority;
    flat.detailNoise = 0;
    return flat;
}

// A query record whose terrain factor is already known (0: no margin).
GroundQuery FactorRecord(float factor)
{
    GroundQuery record;
    record.Store(record.terrainFactor, GroundQuery::kTerrainFactor, factor);
    return record;
}

float Apply(std::vector<cA_FlatSurface>& flats, float y, float& result)
{
    AGW_TerraFlat form;
    std::vector<cA_FlatSurface*> pointers;
    for (cA_FlatSurface& f : flats)
        pointers.push_back(&f);
    // 40 along x: the inside distance is exactly the falloff width 10.
    Vec3f p(40.0f, y, 0.0f);
    GroundQuery record = FactorRecord(0.0f);
    result = form.ApplyFlats(p, pointers.data(), static_cast<int32_t>(pointers.size()), record);
    return p.y;
}

} // namespace

TEST(TerraFlat, ApplyingFlatsBlendsByWeightWithinAPriorityAndStacksPriorities)
{
    float result = 0.0f;
    std::vector<cA_FlatSurface> one{LevelFlat(0.0f, 0.6f, 128)};
    // Full weight times strength 0.6 takes 10 towards 0: 10 x 0.4 = 4. The result is still 1, so
    // it tells how far the flat covers the point, not how strongly it pulls.
    EXPECT_NEAR(Apply(one, 10.0f, result), 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(result, 1.0f);

    std::vector<cA_FlatSurface> group{LevelFlat(20.0f, 1.0f, 5, 0.001f), LevelFlat(0.0f, 1.0f, 5)};
    // Two full-weight flats of one priority average their heights, (20 + 0) / 2 = 10. The starting
    // height 3 drops out because both have strength 1.
    EXPECT_NEAR(Apply(group, 3.0f, result), 10.0f, 1e-3f);
    // A later, higher priority acts on that result, whatever the order given.
    std::vector<cA_FlatSurface> stacked{LevelFlat(100.0f, 0.5f, 9), LevelFlat(20.0f, 1.0f, 5, 0.001f),
                                        LevelFlat(0.0f, 1.0f, 5)};
    // Priority 5 gives 10 first, then priority 9 goes halfway to 100: 10 + 90 x 0.5 = 55. Taken in
    // the listed order, 3 would become 51.5 and then be overwritten with 10.
    EXPECT_NEAR(Apply(stacked, 3.0f, result), 55.0f, 1e-3f);

    std::vector<cA_FlatSurface> faint{LevelFlat(100.0f, 0.01f, 128)};
    // A plain blend at strength 0.01 would give 3.97; so weak a flat is left out and the height
    // stays 3.
    EXPECT_FLOAT_EQ(Apply(faint, 3.0f, result), 3.0f);
    std::vector<cA_FlatSurface> none;
    EXPECT_FLOAT_EQ(Apply(none, 3.0f, result), 3.0f);
    EXPECT_FLOAT_EQ(result, 0.0f);
}

TEST(TerraFlat, ApplyingMarksTheRecordAndHonoursTheTerrainMargin)
{
    AGW_TerraFlat form;
    cA_FlatSurface flat = LevelFlat(0.0f, 1.0f, 128);
    cA_FlatSurface* pointers[1] = {&flat};
    Vec3f p(48.0f, 7.0f, 0.0f);
    // Inside distance 2, margin 5 x 0.5: nothing moves.
    GroundQuery record = FactorRecord(0.5f);
    EXPECT_FLOAT_EQ(form.ApplyFlats(p, pointers, 1, record), 0.0f);
    EXPECT_FLOAT_EQ(p.y, 7.0f);
    EXPECT_EQ(record.memo & 0x20u, 0u);
    record = FactorRecord(0.0f);
    // Set to non-zero beforehand, so that the 0 checked below shows that the call cleared it.
    record.formMarks[0] = 1;
    EXPECT_FLOAT_EQ(form.ApplyFlats(p, pointers, 1, record), 1.0f);
    // Only 2 units inside a falloff of 10 the pull is partial, so just the direction of the move
    // is checked.
    EXPECT_LT(p.y, 7.0f);
    EXPECT_NE(record.memo & 0x20u, 0u);
    EXPECT_EQ(record.formMarks[0], 0);
}

TEST(TerraFlat, QueriesCacheUpToRadiusSixty)
{
    TerrainWorld world;
    AGW_TerraFlat& form = world.context->Flats();
    form.AddCopy(LevelFlat(0.0f, 1.0f, 128));
    EXPECT_EQ(form.BeginQuery({10.0f, 0.0f, 0.0f}, 60.0f), 1);
    EXPECT_NE(form.QueryRect().maxX, 0);
    cA_FlatSurface* found[AGW_TerraFlat::kMaxQueryIds];
    EXPECT_EQ(form.GatherAt({10.0f, 0.0f, 0.0f}, AGW_TerraFlat::FlatFilter::kBeforeRoads, found), 1);
    EXPECT_EQ(form.GatherAt({10.0f, 0.0f, 0.0f}, AGW_TerraFlat::FlatFilter::kAfterRoads, found), 0);
    // A radius above 60 gets no cache, and the call also drops the cache of the query before it,
    // so its flats cannot answer for the new one.
    EXPECT_EQ(form.BeginQuery({10.0f, 0.0f, 0.0f}, 60.5f), 0);
    EXPECT_EQ(form.QueryRect().maxX, 0);
    // Without the cache the point's cell bucket answers.
    EXPECT_EQ(form.GatherAt({10.0f, 0.0f, 0.0f}, AGW_TerraFlat::FlatFilter::kAny, found), 1);
    EXPECT_EQ(form.NearestFlatCentre({10.0f, 0.0f, 0.0f}), found[0]);
    EXPECT_EQ(form.NearestFlatCentre({300.0f, 0.0f, 0.0f}), nullptr);
}

TEST(TerraFlat, PrepareTakesTheWorldFlatsOnceAsPlacedFlats)
{
    TerrainWorld world;
    AGW_TerraFlat& form = world.context->Flats();
    WorldFlatList().clear();
    EXPECT_TRUE(form.Prepare());
    EXPECT_EQ(form.SurfaceCount(), 0u);
    AddPlacedFlat(LevelFlat(0.0f, 1.0f, 128));
    // The earlier call on an empty list must not stop this one from taking a flat queued since.
    EXPECT_TRUE(form.Prepare());
    EXPECT_EQ(form.SurfaceCount(), 1u);
    EXPECT_TRUE(WorldFlatList().empty());
    // The flat ends at x = 50, so 70 is 20 units outside it and within the 25 asked for.
    EXPECT_TRUE(form.HasPlacedFlatNear({70.0f, 0.0f, 0.0f}, 25.0f));
    EXPECT_FALSE(form.HasPlacedFlatNear({500.0f, 0.0f, 0.0f}, 25.0f));
}

TEST(TerraFlat, DecorCellsBlendTheGroundValuesOfTheFlatsTheyLieIn)
{
    TerrainWorld world;
    AGW_TerraFlat& form = world.context->Flats();
    cA_FlatSurface flat = LevelFlat(0.0f, 1.0f, 128);
    // Five different values, so that a swapped pair shows. groundD arrives as the grass add and
    // groundC as the dune add, hence 2 before 0.75 in the expected row.
    flat.groundA = 0.25f;
    flat.groundB = 0.5f;
    flat.groundC = 0.75f;
    flat.groundD = 2.0f;
    flat.groundE = 3.0f;
    form.AddCopy(flat);
    GenCell cell;
    cell.position = {0.0f, 0.0f, 0.0f, 1.0f};
    cell.memo = GenCell::kRoadNoise;
    form.BlendFlatGround(cell);
    EXPECT_FLOAT_EQ(cell.flatArea, 1.0f);
    // Dirt share, grass noise weight, grass add, dune add and roughness factor.
    const float got[5] = {cell.flatDirtShare, cell.flatGrassNoiseWeight, cell.flatGrassAdd, cell.flatDuneAdd,
                          cell.flatRoughnessFactor};
    const float expected[5] = {0.25f, 0.5f, 2.0f, 0.75f, 3.0f};
    for (int k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(got[k], expected[k]) << k;
    GenCell outside;
    outside.position = {400.0f, 0.0f, 0.0f, 1.0f};
    // A leftover value that a cell outside the flats must lose. Shares and additions go back to 0,
    // the roughness factor to 1.
    outside.flatDirtShare = 9.0f;
    form.BlendFlatGround(outside);
    EXPECT_FLOAT_EQ(outside.flatArea, 0.0f);
    EXPECT_FLOAT_EQ(outside.flatDirtShare, 0.0f);
    EXPECT_FLOAT_EQ(outside.flatRoughnessFactor, 1.0f);
    EXPECT_NE(form.NearestFlatInRect({30.0f, 0.0f, 30.0f}, {10.0f, 0.0f, 10.0f}), nullptr);
    EXPECT_EQ(form.NearestFlatInRect({930.0f, 0.0f, 930.0f}, {910.0f, 0.0f, 910.0f}), nullptr);
}
