/*
 * Checks how ground colours are mixed from the palette and how the four materials of a point are
 * chosen. Most tests fill a GenCell by hand, mark its input groups as known in memo, call one
 * evaluator and compare the result with palette entries or material ids. Marking matters because a
 * group whose bit is missing would be evaluated from the world instead of taken from the test's
 * fields. The last test goes the other way and evaluates whole records over the generated world.
 */
#include "tests/worldgen/decor/DecorFixture.h"
#include "worldgen/decor/GenQueryTerms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

using namespace genquery;

namespace {

// A generation context whose palette entries all differ, so that each entry can be recognised.
struct ColourWorld : DecorWorld {
    // The base class has made the context before this reference is bound, and the parameters it
    // refers to belong to that context.
    DecorObjectParameters& block = context->Parameters();
    ColourWorld()
    {
        // Red rises and green falls by 0.004 per entry, far more than the tolerance of 1e-6, so
        // even neighbours are told apart. Entry 16, for example, is (0.064, 0.936, 0.516). Alpha
        // is 1 throughout, so the alpha of a blend shows its total weight.
        for (int i = 0; i < DecorObjectParameters::kColourCount; ++i)
            block.SetColour(i, {0.004f * float(i), 1.0f - 0.004f * float(i), 0.5f + 0.001f * float(i), 1.0f});
    }
    Float4 Entry(int i)
    {
        const DecorObjectParameters::Colour& c = block.ColourAt(i);
        return {c.r, c.g, c.b, c.a};
    }
};

Float4 PaletteRgb(const Float4& c, float alpha) { return {c.x, c.y, c.z, alpha}; }

void ExpectPaletteColour(const Float4& actual, const Float4& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-6f) << what;
}

// Soil fields of a record: rest and sand shares, soil variation, and the inverse of rest + total.
void SetSoil(GenCell& q, float rest, float sand, float variation)
{
    float* f = q.soilFields;
    f[GenCell::kSoilRest] = rest;
    f[GenCell::kSoilSand] = sand;
    f[GenCell::kSoilVariation] = variation;
    // With no rest and no sand the inverse is 1, which avoids a division by zero. A rest of 1 and
    // a sand share of 0.02 give 1 / 1.02.
    f[GenCell::kSoilInverse] = rest + sand > 0.0f ? 1.0f / (rest + sand) : 1.0f;
    const float lanes[7] = {variation, sand, 0.0f, 0.0f, 0.0f, f[GenCell::kSoilInverse], rest};
    // The same shares are kept a second time as vectors of four equal lanes. Both forms must
    // agree, whichever of them a blend reads. Vectors 2 to 4 are zeroed here, so a test that needs
    // one of those shares sets it after this call.
    for (int v = 0; v < 7; ++v)
        std::fill_n(q.SoilVector(v), 4, lanes[v]);
}

// A dry, level record whose groups in memo are preset.
GenCell LevelPreset(uint32_t memo)
{
    GenCell q;
    q.position = {10.0f, 0.0f, 20.0f, 1.0f};
    q.normal = {0.0f, 1.0f, 0.0f, 0.0f};
    q.memo = memo;
    return q;
}

// The groups treated as known for the final colours. Fields a test does not set keep the defaults
// of a new record, so just the few inputs it writes shape the result.
constexpr uint32_t kFinalColourInputs =
    GenCell::kRockColours | GenCell::kWater | GenCell::kGrassColour | GenCell::kFields | GenCell::kEarthColours |
    GenCell::kFlatArea | GenCell::kForest | GenCell::kHumidity | GenCell::kTerraSample | GenCell::kHeight |
    GenCell::kNormal | GenCell::kStones | GenCell::kGranite | GenCell::kGrass | GenCell::kRoad | GenCell::kSnow;

constexpr uint32_t kMaterialMixInputs = GenCell::kFields | GenCell::kHumidity | GenCell::kNormal | GenCell::kStones |
                                GenCell::kGrass | GenCell::kSoilFields | GenCell::kSmoothGround | GenCell::kSnow |
                                GenCell::kRoad | GenCell::kGranite | GenCell::kSand | GenCell::kWater;

} // namespace

TEST(GenQueryColours, SoilBlendsTakeThePalettePairsByShareVariationWetnessAndInverse)
{
    ColourWorld world;
    struct Case {
        float rest;
        float sand;
        float variation;
        float wetness;
        int earth;
        int road;
        float scale;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 1.0f, 16, 18, 1.0f},   {1.0f, 0.0f, 0.0f, 0.0f, 17, 19, 1.0f},
        {1.0f, 0.0f, 1.0f, 1.0f, 70, 72, 1.0f},   {1.0f, 0.0f, 1.0f, 0.0f, 71, 73, 1.0f},
        // A sand share of 0.025 or less adds nothing but still counts in the inverse.
        {1.0f, 0.02f, 0.0f, 1.0f, 16, 18, 1.0f / 1.02f},
    };
    // Shares, variation and wetness of 0 or 1 make each result a single palette entry: wet earth
    // is 16 and dry 17, and full variation moves them to 70 and 71. In the last case the weight is
    // 1 * (1 / 1.02), about 0.98, and alpha shrinks with the colour.
    for (const Case& c : cases) {
        GenCell q;
        SetSoil(q, c.rest, c.sand, c.variation);
        Float4 earth;
        Float4 road;
        BlendSoilColours(world.block, q, c.wetness, earth, road);
        const Float4 e = world.Entry(c.earth);
        const Float4 r = world.Entry(c.road);
        ExpectPaletteColour(earth, {e.x * c.scale, e.y * c.scale, e.z * c.scale, e.w * c.scale}, "earth");
        ExpectPaletteColour(road, {r.x * c.scale, r.y * c.scale, r.z * c.scale, r.w * c.scale}, "dirt road");
    }
    // The stones' dry white-rock colour runs from entry 54 to 107 with the variation, like the others.
    GenCell white;
    // This has to run before the white-rock share is set, because it clears the lanes of vector 4.
    // With both shares 0 the inverse stays 1, so the white rock comes through at full strength.
    SetSoil(white, 0.0f, 0.0f, 1.0f);
    white.soilFields[GenCell::kSoilWhiteRock] = 1.0f;
    std::fill_n(white.SoilVector(4), 4, 1.0f);
    ExpectPaletteColour(BlendStoneColours(world.block, white, 0.0f), world.Entry(107), "stones, white rock, tinted");
    ExpectPaletteColour(BlendGraniteColours(world.block, white, 1.0f), world.Entry(96), "granite, white rock, wet tinted");
}

TEST(GenQueryColours, GrassUnderWaterAndBurntGrass)
{
    ColourWorld world;
    GenCell wet = LevelPreset(GenCell::kWater);
    wet.waterLevel = 5.0f;
    wet.waterBed = 1.0f;
    wet.surfaceHumidity = 0.0f;
    EvalQueryGrassColour(wet, world.block);
    ExpectPaletteColour(wet.grassColour, PaletteRgb(world.Entry(7), 0.0f), "under water");
    EXPECT_EQ(wet.incinerated, 0.0f);

    struct Burnt {
        float layer;
        float incinerated;
    };
    // A half layer comes out unchanged, but a full one gives 0.9 and not 1.
    for (const Burnt& c : {Burnt{1.0f, 0.9f}, Burnt{0.5f, 0.5f}, Burnt{0.0f, 0.0f}}) {
        GenCell q = LevelPreset(GenCell::kWater | GenCell::kFields | GenCell::kFlatArea | GenCell::kHumidity |
                           GenCell::kRoad | GenCell::kSoilFields);
        SetSoil(q, 1.0f, 0.0f, 0.0f);
        // Store writes the value and its memo bit together, so the evaluator takes this layer
        // instead of sampling one.
        q.query.Store(q.query.incinerated, GroundQuery::kIncinerated, c.layer);
        EvalQueryGrassColour(q, world.block);
        EXPECT_FLOAT_EQ(q.incinerated, c.incinerated) << c.layer;
        EXPECT_EQ(q.grassColour.w, 0.0f);
    }
}

TEST(GenQueryColours, FinalColoursOnARoadAndUnderTheForest)
{
    ColourWorld world;
    GenCell road = LevelPreset(kFinalColourInputs);
    // Full road and full tarmac leave no room for the ground, so the earth colour set below must
    // not show in either result.
    road.road = road.roadCopy = road.tarmac = 1.0f;
    road.shoreDarkening = 0.8f;
    road.earthColour = {0.1f, 0.2f, 0.3f, 0.0f};
    EvalQueryFinalColours(road, world.block);
    ExpectPaletteColour(road.roadColour, world.Entry(14), "tarmac road colour, alpha 1");
    const Float4 t = world.Entry(14);
    // The darkening of 0.8 scales alpha as well as the colour, while the road colour above stays
    // undarkened.
    ExpectPaletteColour(road.groundColour, {t.x * 0.8f, t.y * 0.8f, t.z * 0.8f, t.w * 0.8f}, "ground on the road");

    // Dense forest on humid ground: the forest floor below the tree line, G above it.
    struct Forest {
        float y;
        bool floor;
    };
    for (const Forest& c : {Forest{0.0f, true}, Forest{2801.0f, false}}) {
        GenCell q = LevelPreset(kFinalColourInputs);
        q.position.y = c.y;
        q.forestDensity = 1.0f;
        q.undergroundHumidity = 1.0f;
        q.earthColour = {0.1f, 0.2f, 0.3f, 0.0f};
        EvalQueryFinalColours(q, world.block);
        // Above the tree line the expected colour is the ground colour this same call has just
        // computed, so it is read after the evaluation.
        ExpectPaletteColour(q.forestFloorColour, c.floor ? world.Entry(57) : q.groundColour, c.floor ? "floor" : "G");
    }
}

TEST(GenQueryMaterials, TheFourLargestAreKeptInExchangeOrderOverTheSumOfAllTaken)
{
    struct Case {
        std::vector<std::pair<int, float>> weights;
        uint8_t ids[4];
        float sum;   ///< of the four kept weights
    };
    const Case cases[] = {
        // Five above 0.025: the smallest drops out and the kept four sum below 1.
        {{{0, 0.3f}, {3, 0.1f}, {6, 0.2f}, {8, 0.25f}, {22, 0.15f}, {30, 0.02f}}, {0, 8, 6, 22}, 0.9f},
        // Equal weights keep their order...
        {{{3, 0.2f}, {5, 0.2f}}, {3, 5, 255, 255}, 1.0f},
        // ...unless a larger later one is exchanged past the first of them.
        {{{3, 0.2f}, {5, 0.2f}, {9, 0.5f}}, {9, 5, 3, 255}, 1.0f},
        {{}, {255, 255, 255, 255}, 0.0f},
    };
    // In the first case material 30 lies under the limit and is not taken. The other five add up
    // to 1.0, and the kept four to 0.9, because the dropped 0.1 stays in the divisor. In the third
    // case 9 changes places with 3 at the front, which puts 3 behind 5. With nothing taken, the
    // ids are 255 and the weights 0, with no division by a zero sum.
    for (const Case& c : cases) {
        float w[40] = {};
        for (const auto& [id, weight] : c.weights)
            w[id] = weight;
        GenCell q;
        SelectMaterials(w, q);
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(q.materialIds[k], c.ids[k]) << k;
            sum += q.materialWeights[k];
        }
        EXPECT_NEAR(sum, c.sum, 1e-6f);
    }
}

TEST(GenQueryMaterials, PloughedFieldsAndWetSand)
{
    DecorWorld world;
    // Level bare ground with a sand texture of 0.3: EARTH 0.7 and SAND 0.3 before the field and the water.
    struct Case {
        uint32_t field;
        float waterLevel;
        uint8_t ids[2];
        float weights[2];
    };
    const Case cases[] = {{GenCell::kNoField, 0.0f, {0, 6}, {0.7f, 0.3f}},
                          {GenCell::kNoField, 2.0f, {0, 36}, {0.7f, 0.3f}},
                          {GenCell::kPloughedField, 0.0f, {10, 255}, {1.0f, 0.0f}}};
    // Water above the point turns sand 6 into 36 and leaves the weights alone. The ploughed field
    // replaces earth and sand together, so its single material has weight 1 and the second slot is
    // empty.
    for (const Case& c : cases) {
        GenCell q = LevelPreset(kMaterialMixInputs);
        q.fieldKind = c.field;
        q.sandTexture = 0.3f;
        q.waterLevel = c.waterLevel;
        // The variants take nothing.
        q.query.Store(q.query.spareA, GroundQuery::kSpareA, 1.0f);
        EvalQueryMaterialMix(q, world.context->Parameters());
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(q.materialIds[k], c.ids[k]) << c.field << " " << c.waterLevel;
            EXPECT_NEAR(q.materialWeights[k], c.weights[k], 1e-6f) << c.field << " " << c.waterLevel;
        }
        EXPECT_NE(q.memo & GenCell::kMaterialMix, 0u);
    }
}

TEST(GenQueryMaterials, OverTheWorldNoMaterialOfSeventeenToTwentyOneAndWeightsSumToOneAtMost)
{
    DecorWorld world;
    // Seventeen points on a slanted line, so that x and z both change from one to the next.
    for (float x = -300.0f; x <= 300.0f; x += 37.0f) {
        GenCell q;
        q.position = {x, 0.0f, 0.5f * x + 11.0f, 1.0f};
        EvalAllQueryBits(q, world.context->Parameters());
        const float sum = std::accumulate(std::begin(q.materialWeights), std::end(q.materialWeights), 0.0f);
        // The sum falls short of 1 where a fifth material was dropped; the small margin allows for
        // rounding.
        EXPECT_LE(sum, 1.0f + 1e-5f) << x;
        EXPECT_GT(sum, 0.0f) << x;
        for (const uint8_t id : q.materialIds)
            EXPECT_TRUE(id < 17 || (id > 21 && id < 40) || id == 255) << int(id);
        EXPECT_NE(q.groundColour, Float4{}) << x;
    }
}
