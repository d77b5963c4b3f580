/*
 * Checks the on-demand evaluation of a GenCell: EvalGenQuery runs the groups asked for together
 * with those they need, and records each finished group as a bit in memo. The first tests cover
 * that dispatching, and the later ones the rules of single groups, from normals and roads to
 * water, snow, rock, fields and soil. Those later tests set memo bits and fields by hand, so that
 * an evaluator works from known inputs. A record carries a second memo in its query member, which
 * does the same for sampled noise values.
 */
#include "tests/support/ThrowingChecks.h"
#include "tests/worldgen/decor/DecorFixture.h"
#include "worldgen/decor/GenQueryTerms.h"
#include "worldgen/decor/GenQueryText.h"
#include "worldgen/terrain/AltitudeCache.h"
#include "worldgen/terrain/DecorDensity.h"
#include "worldgen/terrain/GroundPush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace genquery;

namespace {

// With memo left at 0 nothing is known yet, so a request evaluates all it needs from the world.
GenCell At(float x, float z, uint32_t memo = 0)
{
    GenCell q;
    q.position = {x, 0.0f, z, 1.0f};
    q.memo = memo;
    return q;
}

// A record whose groups in memo are preset: level dry ground with no road, flat, snow or dune.
GenCell Preset(uint32_t memo)
{
    GenCell q = At(10.0f, 20.0f, memo);
    q.normal = {0.0f, 1.0f, 0.0f, 0.0f};
    q.terraNormal = {0.0f, 1.0f, 0.0f, 0.0f};
    return q;
}

// Counts the groups the dispatcher runs, through a maker that wraps the library's evaluators.
int gDispatched = 0;
// One plain function per bit, since the table holds function pointers that cannot carry state: the
// bit is the template argument and the count a global. It forwards to the library's own table and
// not to the current maker's, which would lead back here.
template <int K>
void Counted(GenCell& q, DecorObjectParameters& block)
{
    ++gDispatched;
    DecorQueryTerms().byBit[K](q, block);
}
template <int... K>
GenQueryTerms CountedTerms(std::integer_sequence<int, K...>)
{
    // A bit without an evaluator stays null in the copy, so a request for it is still recognised
    // as wrong.
    GenQueryTerms terms;
    ((terms.byBit[K] = DecorQueryTerms().byBit[K] ? &Counted<K> : nullptr), ...);
    return terms;
}
// QueryTerms hands out a pointer to a member, so the maker must exist for as long as its table is
// in use.
struct CountingMaker : DecorLibraryMaker {
    GenQueryTerms terms = CountedTerms(std::make_integer_sequence<int, 32>());
    const GenQueryTerms* QueryTerms() const override { return &terms; }
};

} // namespace

TEST(GenQuery, TheRockGroupLeavesExactlyItsDependenciesSet)
{
    DecorWorld world;
    GenCell q = At(3.0f, 4.0f);
    EvalGenQuery(q, world.context->Parameters(), GenCell::kGranite);
    ASSERT_LE(q.waterLevel, 0.0f) << "a dry point: water asks for more groups";
    // Compared for equality, so a group evaluated without need fails the test just like a
    // forgotten one.
    const uint32_t expected = GenCell::kGranite | GenCell::kRoad | GenCell::kFlatArea | GenCell::kSlopeAngle |
                              GenCell::kDune | GenCell::kTerraSample | GenCell::kHeight | GenCell::kNormal |
                              GenCell::kSoilFields | GenCell::kWater | GenCell::kSnow | GenCell::kHumidity |
                              GenCell::kWorkBumps | GenCell::kDetailNoise;
    // The road noise is set only where a road or a flat area needed it.
    EXPECT_EQ(q.memo & ~GenCell::kRoadNoise, expected);
}

// The first count has to be above 0 to prove that the counting maker is in use; without that, the
// 0 after the repeat would mean nothing.
TEST(GenQuery, AskingAgainEvaluatesNothingAndTheOrderOfRequestsDoesNotMatter)
{
    DecorWorld world;
    CountingMaker counting;
    DecorMaker::current = &counting;
    DecorObjectParameters& block = world.context->Parameters();
    const uint32_t trees = GenCell::kGranite | GenCell::kFields;
    GenCell q = At(-37.0f, 52.5f);
    EvalGenQuery(q, block, trees);
    EXPECT_GT(gDispatched, 0);
    gDispatched = 0;
    EvalGenQuery(q, block, trees);
    EXPECT_EQ(gDispatched, 0);

    GenCell a = At(-37.0f, 52.5f);
    EvalGenQuery(a, block, GenCell::kGranite);
    EvalGenQuery(a, block, GenCell::kGrass | GenCell::kStones | GenCell::kSand);
    GenCell b = At(-37.0f, 52.5f);
    EvalGenQuery(b, block, GenCell::kSand);
    EvalGenQuery(b, block, GenCell::kStones);
    // Both records have now been asked for granite, grass, stones and sand, in different orders
    // and groupings.
    EvalGenQuery(b, block, GenCell::kGrass | GenCell::kGranite);
    EXPECT_EQ(GenQueryText(a), GenQueryText(b));
    GenCell all = At(-37.0f, 52.5f);
    EvalAllQueryBits(all, block);
    GenCell some = At(-37.0f, 52.5f);
    // Starting from a partly evaluated record must give the same text as evaluating all the groups
    // at once.
    EvalGenQuery(some, block, GenCell::kStones);
    EvalAllQueryBits(some, block);
    EXPECT_EQ(GenQueryText(all), GenQueryText(some));
}

TEST(GenQuery, APresetHumiditySlotIsUsedWithoutSampling)
{
    DecorWorld world;
    GenCell q = Preset(GenCell::kTerraSample | GenCell::kHeight | GenCell::kNormal);
    q.query.Store(q.query.humidity, GroundQuery::kHumidity, 0.625f);
    EvalGenQuery(q, world.context->Parameters(), GenCell::kHumidity);
    EXPECT_EQ(q.undergroundHumidity, 0.625f);
    // The slot's own bit is the one Store set above. 0.625 is exact in binary, so the value can be
    // compared without a tolerance.
    EXPECT_EQ(q.query.memo, GroundQuery::kHumidity) << "no other slot sampled";
}

TEST(GenQuery, ABitOfNoGroupStopsTheRequest)
{
    DecorWorld world;
    ThrowingChecks checks;
    // These bits have no evaluator. ThrowingChecks turns the failed check into an exception, and
    // since bits are worked off from the lowest up, the height is finished and stays marked in the
    // record.
    for (uint32_t bit : {0x8u, 0x20000u, 0x40000000u, 0x80000000u}) {
        GenCell q = At(0.0f, 0.0f);
        EXPECT_THROW(EvalGenQuery(q, world.context->Parameters(), GenCell::kHeight | bit), CheckFailed) << bit;
        EXPECT_NE(q.memo & GenCell::kHeight, 0u) << "the lower bit ran first";
    }
}

TEST(GenQueryTerrain, TheDiagonalFitOnlyOnRequestAndNeitherNormalMovesThePoint)
{
    DecorWorld world;
    AltitudeCache& cache = world.context->Altitude();
    for (bool diagonal : {false, true}) {
        GenCell q = At(12.3f, -7.6f);
        // A height that is not the ground's, so an evaluator that moved the point onto the terrain
        // would be caught below.
        q.position.y = 55.0f;
        q.inputFlags = diagonal ? GenCell::kDiagonalNormal : 0u;
        EvalGenQuery(q, world.context->Parameters(), GenCell::kNormal);
        Vec3f expected;
        if (diagonal)
            cache.TerrainNormalDiagonal(expected, {12.3f, 55.0f, -7.6f});
        else
            cache.ComputeCachedTerrainNormal({12.3f, 55.0f, -7.6f}, expected, 1.0f);
        EXPECT_EQ(q.normal, (Float4{expected.x, expected.y, expected.z, 0.0f})) << diagonal;
        EXPECT_EQ(q.position, (Float4{12.3f, 55.0f, -7.6f, 1.0f}));
    }
}

TEST(GenQueryTerrain, TheNoRoadPresetActsOnlyWithTheNoFlatByte)
{
    DecorWorld world;
    GenCell alone = At(0.0f, 0.0f);
    // Here just the no-road mark is set, without the no-flat one, and the preset is ignored: the
    // road is evaluated and brings in the flat area.
    alone.query.memo = 0x200;
    alone.query.formMarks[4] = 1;
    EvalGenQuery(alone, world.context->Parameters(), GenCell::kRoad);
    EXPECT_NE(alone.memo & GenCell::kFlatArea, 0u) << "the road was sampled";

    GenCell both = At(0.0f, 0.0f);
    both.query.memo = 0x200 | 0x20;
    both.query.formMarks[4] = 1;
    both.query.formMarks[0] = 1;
    // Leftover values that the shortcut has to overwrite with those of a point without a road: no
    // id, no puddle, a clearance of 1000 and a surface height of 1000000.
    both.roadId = 3;
    both.puddle = 0.5f;
    EvalGenQuery(both, world.context->Parameters(), GenCell::kRoad);
    EXPECT_EQ(both.memo, GenCell::kRoad) << "no flat area, humidity or terrain";
    EXPECT_EQ(both.roadId, GenCell::kNoRoadId);
    EXPECT_EQ(both.puddle, 0.0f);
    EXPECT_EQ(both.roadClearance, 1000.0f);
    EXPECT_EQ(both.roadSurfaceHeight, 1000000.0f);
}

TEST(GenQueryTerrain, RoadShaping)
{
    DecorWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    struct Roughness {
        float c;
        float term;
    };
    // The term is 0.4 at 0.4, back down to 0.5 at 3 and gone by 5; a negative roughness gives 0.
    // The shaped road takes half of it, so 3 gives 0.25.
    for (const Roughness& r : {Roughness{3.0f, 0.5f}, Roughness{5.0f, 0.0f}, Roughness{9.0f, 0.0f},
                               Roughness{0.4f, 0.4f}, Roughness{-1.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(RoadRoughnessTerm(r.c), r.term) << r.c;
        GenCell q = Preset(0);
        q.roadRoughness = r.c;
        ShapeRoadTerms(q, 0.0f, block);
        EXPECT_FLOAT_EQ(q.roughRoad, 0.5f * r.term) << r.c;
    }
    struct Puddle {
        float humidity;
        float ny;
        float flat;
        bool wet;
    };
    const Puddle puddles[] = {{0.8f, 1.0f, 0.0f, true},  {0.66f, 1.0f, 0.0f, false}, {0.8f, 0.9705f, 0.0f, false},
                              {0.8f, 0.9706f, 0.0f, true}, {0.8f, 1.0f, 1.0f, false}};
    // Each dry case changes one input of the wet one: too little humidity, a slope just past the
    // limit between 0.9705 and 0.9706, or a flat area.
    for (const Puddle& p : puddles) {
        GenCell q = Preset(0);
        q.surfaceHumidity = p.humidity;
        // z is derived from y to keep the normal at unit length.
        q.normal = {0.0f, p.ny, std::sqrt(1.0f - p.ny * p.ny), 0.0f};
        q.flatArea = p.flat;
        q.puddle = 1.0f;
        ShapeRoadTerms(q, 0.0f, block);
        EXPECT_EQ(q.puddle > 0.0f, p.wet) << p.humidity << " " << p.ny << " " << p.flat;
    }
    // A flat's dirt adds to the road unless its grass covers it; the clearance follows the depth inside.
    GenCell q = Preset(0);
    q.flatDirtShare = 0.5f;
    q.flatGrassAdd = 0.25f;
    q.roadDepthInside = 0.1f;
    ShapeRoadTerms(q, 0.25f, block);
    // The road share passed in is 0.25, and three quarters of the dirt share of 0.5 are added to
    // it: 0.625.
    EXPECT_FLOAT_EQ(q.road, 0.25f + 0.75f * 0.5f);
    EXPECT_EQ(q.roadCopy, q.road);
    EXPECT_EQ(q.roadClearance, 0.0f);
}

TEST(GenQueryTerrain, ARiverFallsTowardsTheRaisedBedUnderARoadAndToTheBedOnASteepBank)
{
    struct Case {
        float depthInside;
        float terraY;
        float level;
    };
    // Water 4 over a bed at 10, a road surface 5 above the terrain: raised bed 13.
    const Case cases[] = {{2.0f, 1.0f, 13.5f}, {4.0f, 1.0f, 13.0f}, {1.0f, 1.0f, 13.75f}, {0.0f, 0.7f, 10.0f},
                          {0.0f, 1.0f, 14.0f}};
    // The level goes from 14 towards 13 by depthInside / roadWidthLimit: 2 of 4 gives 13.5, 1 of 4
    // gives 13.75 and 4 of 4 the full drop. With no road, a terrain normal of 0.7 puts the water
    // down on its bed at 10, and level terrain leaves it at 14.
    for (const Case& c : cases) {
        GenCell q = Preset(0);
        q.position.y = 10.0f;
        q.waterBed = 10.0f;
        q.roadDepthInside = c.depthInside;
        q.roadWidthLimit = 4.0f;
        q.roadSurfaceHeight = 15.0f;
        q.terraNormal.y = c.terraY;
        q.waterLevel = 14.0f;
        SettleRiverLevel(q, 14.0f);
        EXPECT_FLOAT_EQ(q.waterLevel, c.level) << c.depthInside << " " << c.terraY;
    }
}

TEST(GenQueryTerrain, ShallowWaterWithoutSandOrGraniteMixesHalfItsColourAndAQuarterOfTheEarth)
{
    DecorWorld world;
    for (float depth : {0.0001f, 2.0f}) {
        GenCell q = Preset(GenCell::kEarthColours | GenCell::kGranite | GenCell::kSand);
        q.waterBed = 10.0f;
        q.waterLevel = 10.0f + depth;
        q.waterColour = {0.2f, 0.4f, 0.8f, 1.0f};
        q.earthColour = {1.0f, 0.5f, 0.0f, 0.0f};
        ShadeWater(q, world.context->Parameters());
        // At depth 2, f is 0.7, so red is 0.2 * 0.7 + 1.0 * 0.3 * 0.5 = 0.29. Near depth 0, f is
        // 0.5, which gives the half and the quarter. The earth has no blue, so the blue channel
        // shows the water's part alone.
        const float f = 0.5f + 0.1f * depth;
        EXPECT_NEAR(q.waterColour.x, 0.2f * f + 1.0f * (1.0f - f) * 0.5f, 1e-6f) << depth;
        EXPECT_NEAR(q.waterColour.z, 0.8f * f, 1e-6f) << depth;
        // Opacity follows a smooth curve that starts at 0 and would reach 1 at depth 5. At depth
        // 2, u is 0.4 and v is -0.2, giving 0.5 - 0.1 * 1.8 = 0.32.
        const float u = depth / 5.0f;
        const float v = 2.0f * u - 1.0f;
        EXPECT_NEAR(q.waterColour.w, 0.5f + 0.5f * v * (2.0f - std::fabs(v)), 1e-6f) << "opacity by depth";
        EXPECT_FLOAT_EQ(q.shoreDarkening, 0.67f);
    }
    GenCell dry = Preset(0);
    // An old opacity that must be cleared on dry ground, where the shore darkening is 1 and so
    // changes nothing.
    dry.waterColour.w = 1.0f;
    ShadeWater(dry, world.context->Parameters());
    EXPECT_EQ(dry.waterColour.w, 0.0f);
    EXPECT_EQ(dry.shoreDarkening, 1.0f);
}

TEST(GenQueryTerrain, WaterDepthAboveAPoint)
{
    struct Case {
        float level;
        float bed;
        float puddle;
        float y;
        float depth;
    };
    // Water 3 deep over ground at 10; a puddle of 0.25 on dry ground; above the surface.
    const Case cases[] = {{13.0f, 10.0f, 0.0f, 12.0f, 1.0f}, {0.0f, 0.0f, 0.25f, 10.0f, 0.2f},
                          {13.0f, 10.0f, 0.0f, 14.0f, 0.0f}, {0.0f, 0.0f, 0.04f, 10.0f, 0.0f}};
    // position.y is the ground and c.y the height asked about. The puddle counts for 0.05 less
    // than its value: 0.25 leaves 0.2, and 0.04 leaves nothing. Above the surface the depth is 0
    // and not negative.
    for (const Case& c : cases) {
        GenCell q = Preset(0);
        q.position.y = 10.0f;
        q.waterLevel = c.level;
        q.waterBed = c.bed;
        q.puddle = c.puddle;
        EXPECT_NEAR(WaterDepthOf(q, c.y), c.depth, 1e-6f) << c.level << " " << c.puddle << " " << c.y;
    }
    // The collision's water reads the same depth; dry ground has none.
    DecorWorld world;
    // One unit below the ground, so a depth taken from the height alone would be 1 and not the 0
    // of dry ground.
    const Float4 p{5.0f, world.context->Altitude().HeightAt(5.0f, 5.0f) - 1.0f, 5.0f, 1.0f};
    EXPECT_EQ(DecorWaterDepthAt(*world.context, {p.x, p.y, p.z}), WaterDepthAt(*world.context, p));
    EXPECT_EQ(WaterDepthAt(*world.context, p), 0.0f);
}

TEST(GenQueryCover, Shares)
{
    DecorWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    constexpr uint32_t kGround = GenCell::kTerraSample | GenCell::kHeight | GenCell::kNormal;
    // Humidity: slopes dry out, most at middling humidity.
    struct Humidity {
        float h;
        float surface;
    };
    for (const Humidity& c : {Humidity{0.5f, 0.25f}, Humidity{0.0f, 0.0f}, Humidity{1.0f, 1.0f}}) {
        GenCell q = Preset(kGround);
        // A slope of 30 degrees. It takes 0.25 from a humidity of 0.5 and nothing from 0 or 1.
        q.normal = {0.5f, 0.8660254f, 0.0f, 0.0f};
        q.query.Store(q.query.humidity, GroundQuery::kHumidity, c.h);
        EvalQueryHumidity(q, block);
        EXPECT_FLOAT_EQ(q.surfaceHumidity, c.surface) << c.h;
    }
    // Snow on level ground from 2500 up; a road takes it all.
    struct Snow {
        float y;
        float road;
        float snow;
    };
    // Half a unit above 2500 already gives a share of 0.5, so the edge of the snow is narrow.
    for (const Snow& c : {Snow{2499.0f, 0.0f, 0.0f}, Snow{2500.5f, 0.0f, 0.5f}, Snow{2600.0f, 0.0f, 1.0f},
                          Snow{2600.0f, 1.0f, 0.0f}}) {
        GenCell q = Preset(kGround | GenCell::kWater | GenCell::kRoad);
        // The evaluator goes by the terrain height; position.y stays at 0 even in the cases with
        // snow.
        q.terraHeight = c.y;
        q.road = c.road;
        EvalQuerySnow(q, block);
        EXPECT_NEAR(q.snow, c.snow, 1e-6f) << c.y << " " << c.road;
    }
}

TEST(GenQueryCover, AboveTheRockLineBareRockBeforeFlatsRoadsSnowAndDune)
{
    DecorWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    const uint32_t known = GenCell::kTerraSample | GenCell::kHeight | GenCell::kNormal | GenCell::kRoad |
                           GenCell::kFlatArea | GenCell::kSlopeAngle | GenCell::kDune | GenCell::kSoilFields |
                           GenCell::kWater | GenCell::kSnow | GenCell::kHumidity | GenCell::kFields;
    struct Case {
        float normalZ;
        float y;
        float flat;
        float snow;
        float rock;
    };
    // The rock line is 3000 - 500 n.z.
    const Case cases[] = {{0.0f, 3001.0f, 0.0f, 0.0f, 1.0f}, {0.2f, 2901.0f, 0.0f, 0.0f, 1.0f},
                          {0.0f, 3001.0f, 0.25f, 0.5f, 0.25f}, {0.0f, 2999.0f, 0.0f, 0.0f, 0.0f}};
    // With n.z = 0.2 the line drops to 2900, so 2901 is above it. In the third case flat and snow
    // are subtracted, 1 - 0.25 - 0.5 = 0.25; multiplying the remainders would give 0.375.
    for (const Case& c : cases) {
        GenCell q = Preset(known);
        q.position.y = c.y;
        q.normal = {0.0f, std::sqrt(1.0f - c.normalZ * c.normalZ), c.normalZ, 0.0f};
        q.flatArea = c.flat;
        q.snow = c.snow;
        // A stored rock value of 0 leaves the height above the line as the source of the rock.
        q.query.Store(q.query.rockOutput, GroundQuery::kRockOutput, 0.0f);
        EvalQueryGranite(q, block);
        EXPECT_FLOAT_EQ(q.rock, c.rock) << c.y;
        EXPECT_FLOAT_EQ(q.granite, c.rock) << c.y;
        // Runs on the same record after the rock, so it sees the share just computed; even 0.25 of
        // rock leaves no grass.
        EvalQueryGrass(q, block);
        if (c.rock > 0.0f) {
            EXPECT_EQ(q.grass, 0.0f) << c.y;
        }
    }
}

TEST(GenQueryCover, BumpsPloughedFieldsAndDryGround)
{
    DecorWorld world;
    DecorObjectParameters& block = world.context->Parameters();
    struct Bump {
        uint8_t kind;
        float pebbles;
        float stones;
        float dune;
    };
    // Kind 1 gives stones, kind 2 pebbles, and kind 3 pebbles on a dune.
    for (const Bump& c : {Bump{1, 0.0f, 1.0f, 0.0f}, Bump{2, 1.0f, 0.0f, 0.0f}, Bump{3, 1.0f, 0.0f, 1.0f}}) {
        GenCell q = Preset(GenCell::kRoad | GenCell::kWorkBumps | GenCell::kFlatArea | GenCell::kTerraSample |
                           GenCell::kHeight | GenCell::kSnow);
        q.bumpKind = c.kind;
        EvalQueryStones(q, block);
        EvalQueryDune(q, block);
        EXPECT_EQ(q.pebbles, c.pebbles) << int(c.kind);
        EXPECT_EQ(q.stones, c.stones) << int(c.kind);
        EXPECT_EQ(q.dune, c.dune) << int(c.kind);
    }
    // Grass on level dry-land ground, moist noise preset: none on a ploughed field or bone-dry ground.
    struct Grass {
        uint32_t field;
        float surfaceHumidity;
        bool grows;
    };
    for (const Grass& c : {Grass{0, 0.5f, true}, Grass{1, 0.5f, false}, Grass{2, 0.5f, true}, Grass{0, 0.005f, false}}) {
        GenCell q = Preset(GenCell::kFlatArea | GenCell::kHumidity | GenCell::kWater | GenCell::kGranite |
                           GenCell::kFields | GenCell::kTerraSample | GenCell::kHeight | GenCell::kNormal |
                           GenCell::kSlopeAngle | GenCell::kDune | GenCell::kForest | GenCell::kSnow | GenCell::kRoad);
        q.fieldKind = c.field;
        q.surfaceHumidity = c.surfaceHumidity;
        // Sets the bits by hand and the values after it, which has the same effect as Store:
        // neither noise is sampled.
        for (uint32_t bit : {GroundQuery::kNoise1, GroundQuery::kNoise2})
            q.query.memo |= bit;
        q.query.noise1 = q.query.noise2 = 0.5f;
        q.query.Store(q.query.grassValue, GroundQuery::kGrassValue, 0.0f);
        EvalQueryGrass(q, block);
        EXPECT_EQ(q.grass > 0.0f, c.grows) << c.field << " " << c.surfaceHumidity;
    }
}

TEST(GenQueryCover, AFieldCellThatIsNotLevelOrThatARoadCrossesStaysUncultivatedThroughout)
{
    struct Case {
        float r;
        float humidity;
        float flat;
        float clearance;
        float centreY;
        uint32_t candidate;
    };
    const Case cases[] = {{0.5f, 0.5f, 0.0f, 1000.0f, 0.99f, 2}, {0.31f, 0.5f, 0.0f, 1000.0f, 0.99f, 1},
                          {0.5f, 0.5f, 0.0f, 1000.0f, 0.98f, 0}, {0.5f, 0.5f, 0.0f, 4.0f, 0.99f, 0},
                          {0.3f, 0.5f, 0.0f, 1000.0f, 0.99f, 0}, {0.5f, 0.2f, 0.0f, 1000.0f, 0.99f, 0},
                          {0.5f, 0.5f, 0.5f, 1000.0f, 0.99f, 0}};
    // The first case passes with r = 0.5 and becomes kind 2, and r = 0.31 gives kind 1. Each of
    // the others fails on one input: a centre normal of 0.98, a road 4 away, r at 0.3, a humidity
    // of 0.2, or a flat area.
    for (const Case& c : cases) {
        const uint32_t candidate = FieldCandidate(c.r, c.humidity, c.flat, c.clearance, c.centreY);
        EXPECT_EQ(candidate, c.candidate) << c.r << " " << c.centreY << " " << c.clearance;
        // Steps of 1/16 over the whole cell. The candidate is decided once per cell, so a rejected
        // cell must give 0 at all 256 points and not just at its centre.
        for (float u = 0.0f; u < 1.0f; u += 0.0625f)
            for (float v = 0.0f; v < 1.0f; v += 0.0625f)
                if (c.candidate == 0) {
                    EXPECT_EQ(FieldKindInCell(candidate, u, v, 1000.0f, 0.5f), 0u);
                }
    }
    EXPECT_EQ(FieldKindInCell(2, 0.5f, 0.5f, 1000.0f, 0.5f), 2u);
    EXPECT_EQ(FieldKindInCell(2, 0.01f, 0.5f, 1000.0f, 0.5f), 0u) << "the border";
    EXPECT_EQ(FieldKindInCell(2, 0.5f, 0.5f, 2.0f, 0.5f), 0u) << "near a road";
    const FieldCell cell = FindFieldCell({250.0f, 7.0f, -30.0f, 1.0f}, 0.0f);
    // The numbers fit cells of 200: x = 250 lies in 200 to 400, with centre 300 and u = 50 / 200.
    // z = -30 lies in -200 to 0, with centre -100 and v = 170 / 200, so negative coordinates round
    // down and not towards zero. The height is passed through.
    EXPECT_EQ(cell.centre, (Float4{300.0f, 7.0f, -100.0f, 0.0f}));
    EXPECT_FLOAT_EQ(cell.u, 0.25f);
    EXPECT_FLOAT_EQ(cell.v, 0.85f);
}

TEST(GenQueryCover, SoilSandAndClay)
{
    DecorWorld world;
    struct Case {
        float sand;
        float clay;
        float variation;
        float soilSand;
        float soilClay;
    };
    const Case cases[] = {{1.0f, 1.0f, 0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.5f, 0.0f, 0.0f, 0.5f}};
    // Sand goes before clay: full sand leaves no clay even when the clay value is 1. A variation
    // of 1 raises a sand value of 0.5 to a full share, and without sand the clay value comes
    // through unchanged.
    for (const Case& c : cases) {
        GenCell q = Preset(GenCell::kFlatArea | GenCell::kDune | GenCell::kNormal | GenCell::kDetailNoise);
        q.query.Store(q.query.fieldD, GroundQuery::kFieldD, c.sand);
        q.query.Store(q.query.clay, GroundQuery::kClay, c.clay);
        q.query.Store(q.query.spareB, GroundQuery::kSpareB, c.variation);
        EvalQuerySoilFields(q, world.context->Parameters());
        EXPECT_FLOAT_EQ(q.soilFields[GenCell::kSoilSand], c.soilSand) << c.sand << " " << c.clay;
        EXPECT_FLOAT_EQ(q.soilFields[GenCell::kSoilClay], c.soilClay) << c.sand << " " << c.clay;
        // The last lane is checked against the scalar, since the share is stored in both forms and
        // they must agree.
        EXPECT_FLOAT_EQ(q.SoilVector(1)[3], c.soilSand) << "the sand lanes";
    }
}
