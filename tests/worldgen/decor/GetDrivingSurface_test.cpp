/*
 * Checks how a ground cell becomes a set of driving-surface shares and how queries at a point read
 * them back. One test fills records straight from hand-made cells, another plants finished records
 * in the cell cache of a world's parameter block and queries points against them, and the last
 * lets queries evaluate the ground and watches the evaluation counter. Cache and counter live in
 * the same block, so the counts depend on the order of plants and queries within one world.
 */
#include "worldgen/decor/GetDrivingSurface.h"

#include "tests/worldgen/decor/DecorFixture.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/TerrainShaping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace {

// An evaluated dry record with nothing on it but what a case sets.
GenCell DryCell() { return GenCell{}; }

float ShareSum(const float* shares) { return std::accumulate(shares, shares + kDrivingSurfaceCount, 0.0f); }

// The first word of a record tells whether its slot is taken, so the scan steps a whole record at
// a time and compares that word with the empty key.
int CountRecords(DecorObjectParameters& block)
{
    int count = 0;
    for (int r = 0; r < DecorObjectParameters::kCellRecords; ++r)
        if (block.CellCache()[size_t(r) * DecorObjectParameters::kCellRecordWords] != DecorObjectParameters::kEmptyCellKey)
            ++count;
    return count;
}

// Plants a record for the cell of (x, z) as the default lattice keys it (cells of 4 units).
void Plant(DecorObjectParameters& block, float x, float z, const GroundSharesRecord& planted)
{
    GroundSharesRecord record = planted;
    record.keyX = static_cast<int32_t>(std::floor(x * 0.25f + 0.5f));
    record.keyZ = static_cast<int32_t>(std::floor(z * 0.25f + 0.5f));
    // The slot must match the one a lookup computes, or the planted record is not found. For (8,
    // 12) the keys are 2 and 3, giving slot 3 x 32 + 2 = 98; (40, 12) lands in 106 and (80, 12) in
    // 116, so the three plants of one test do not overwrite one another. The unsigned casts let a
    // negative key wrap before the mask brings it into 0 to 1023.
    const uint32_t index = (uint32_t(record.keyZ) * 32u + uint32_t(record.keyX)) & 1023u;
    std::memcpy(block.CellCache() + size_t(index) * DecorObjectParameters::kCellRecordWords, &record, sizeof record);
}

} // namespace

TEST(DrivingSurface, SharesOfAnEvaluatedCell)
{
    // A share is a curved weight over the sum of the curved weights: here 0.6 of smooth ground
    // competes with the remaining 0.4.
    const float flatDirt = terrainshaping::SCurve2(0.6f) / (terrainshaping::SCurve2(0.6f) + terrainshaping::SCurve2(0.4f));
    struct Case {
        const char* what;
        GenCell q;
        int surface;
        float share;
    };
    Case cases[] = {{"tarmac", DryCell(), SP_TARMAC, 1.0f},
                    {"plain dirt road", DryCell(), SP_FLATDIRTROAD, 1.0f},
                    {"smooth ground above the road share", DryCell(), SP_FLATDIRTROAD, flatDirt},
                    {"halves pass the curve unchanged", DryCell(), SP_FLATGRASS, 0.5f},
                    {"water", DryCell(), SP_TARMAC, 1.0f}};
    cases[0].q.road = cases[0].q.tarmac = 1.0f;
    cases[1].q.road = 1.0f;
    cases[2].q.smoothGround = 0.6f;
    cases[3].q.grass = cases[3].q.groundGrass = 0.5f;
    cases[4].q.waterLevel = 3.0f;
    cases[4].q.waterBed = 1.0f;
    cases[4].q.position.y = 10.0f;
    for (const Case& c : cases) {
        GroundSharesRecord record{};
        FillGroundShares(c.q, record);
        EXPECT_NEAR(record.shares[c.surface], c.share, 1e-6f) << c.what;
        EXPECT_NEAR(ShareSum(record.shares), 1.0f, 1e-6f) << c.what;
        // With the ground at 10, a water level of 3 and a bed of 1, the surface stands at 10 + 3 -
        // 1 = 12; -10000 marks a dry cell.
        EXPECT_EQ(record.waterReference, c.q.waterLevel > 0.0f ? 12.0f : -10000.0f) << c.what;
    }
    GroundSharesRecord halves{};
    FillGroundShares(cases[3].q, halves);
    EXPECT_FLOAT_EQ(halves.shares[SP_FLATEARTH], 0.5f);
}

TEST(DrivingSurface, APointInTheAirOrUnderWater)
{
    DecorWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    GroundSharesRecord dry{};
    dry.groundColour[1] = 0.25f;
    dry.cellHeight = 5.0f;
    dry.waterReference = -10000.0f;
    dry.shares[SP_FLATGRASS] = 1.0f;
    Plant(block, 8.0f, 12.0f, dry);
    GroundSharesRecord wet{};
    wet.cellHeight = 10.0f;
    wet.waterReference = 12.0f;
    wet.shares[SP_TARMAC] = 1.0f;
    Plant(block, 40.0f, 12.0f, wet);
    GroundSharesRecord puddle = dry;
    puddle.puddle = 0.55f;
    Plant(block, 80.0f, 12.0f, puddle);
    struct Case {
        float x;
        float y;
        int surface;
        Float4 colour;
        float depth;
    };
    // The dry cell lies at 5: a point at 6 still counts as on it, while 6.01 is more than one unit
    // above and gets tarmac with a grey colour. x = 9 keys to the same cell as x = 8. With water
    // at 12, a point at 10 is 2 deep less 0.01.
    const Case cases[] = {{8.0f, 6.0f, SP_FLATGRASS, {0.0f, 0.25f, 0.0f, 0.0f}, 0.0f},
                          {9.0f, 6.01f, SP_TARMAC, {0.5f, 0.5f, 0.5f, 1.0f}, 0.0f},
                          {40.0f, 10.0f, SP_TARMAC, {}, 1.99f},
                          {40.0f, 12.005f, SP_TARMAC, {0.5f, 0.5f, 0.5f, 1.0f}, 0.0f},
                          {80.0f, 5.0f, SP_FLATGRASS, {0.0f, 0.25f, 0.0f, 0.0f}, 0.49f}};
    const uint32_t evaluations = block.groundShareEvaluations;
    for (const Case& c : cases) {
        float shares[kDrivingSurfaceCount];
        Float4 colour;
        // Starts at an impossible depth, so a query that leaves it unwritten fails the comparison.
        float depth = -1.0f;
        GetDrivingSurface(block, {c.x, c.y, 12.0f, 1.0f}, shares, colour, depth);
        EXPECT_EQ(shares[c.surface], 1.0f) << c.x << " " << c.y;
        EXPECT_EQ(ShareSum(shares), 1.0f) << c.x << " " << c.y;
        EXPECT_EQ(colour, c.colour) << c.x << " " << c.y;
        EXPECT_NEAR(depth, c.depth, 1e-5f) << c.x << " " << c.y;
    }
    EXPECT_EQ(block.groundShareEvaluations, evaluations) << "every answer came from a planted record";
}

TEST(DrivingSurface, FourWheelsInOneCellCostOneEvaluationAndColourQueriesRecordNothing)
{
    DecorWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    GenCell near;
    near.position = {3.0f, 0.0f, 4.0f, 1.0f};
    // (3, 4) keys to cell (1, 1). This call must neither leave a record nor raise the counter,
    // which has to read 1 after the four wheels.
    EvaluateGenCellAt(near, block, nullptr, true);
    EXPECT_NE(near.groundColour, Float4{}) << "the colour groups are installed";
    EXPECT_EQ(CountRecords(block), 0);

    float shares[kDrivingSurfaceCount];
    Float4 colour;
    float depth = 0.0f;
    // The cell with keys (0, 0) runs from -2 up to but not including 2 on both axes, so points on
    // either side of the origin share one record.
    for (const Float4& wheel : {Float4{1.0f, 0.0f, 1.0f, 1.0f}, Float4{-1.0f, 0.0f, 1.0f, 1.0f},
                                Float4{1.0f, 0.0f, -1.5f, 1.0f}, Float4{-1.5f, 0.0f, -1.0f, 1.0f}}) {
        GetDrivingSurface(block, wheel, shares, colour, depth);
        EXPECT_NEAR(ShareSum(shares), 1.0f, 1e-5f);
    }
    EXPECT_EQ(block.groundShareEvaluations, 1u);
    EXPECT_EQ(CountRecords(block), 1);
    GetDrivingSurface(block, {40.0f, 0.0f, 40.0f, 1.0f}, shares, colour, depth);
    EXPECT_EQ(block.groundShareEvaluations, 2u);
}
