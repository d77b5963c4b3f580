/*
 * Colours a ground point: grass, earth, dirt road, stones and granite are blended from palette
 * entries, then layered into the final ground, ground-grass and forest-floor colours. Each
 * evaluator asks through Ensure for the groups it reads, writes its results into the GenCell and
 * sets its memo bit last. Grass colour comes before earth, because it also stores the incinerated
 * value that earth reuses, and the final colours draw on both and on the rock colours. Earth,
 * road, stones and granite share one blend: soil layers weighted by share, normalised, then mixed
 * from dry to wet.
 */
#include "worldgen/decor/GenQueryTerms.h"

#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/TerrainShaping.h"

#include <algorithm>
#include <cmath>

namespace genquery {
namespace {

using terrainshaping::Clamp01;
using terrainshaping::SCurve8;

constexpr int kRuleIncinerated = 17;
constexpr int kRuleOcclusion = 23;
// The soil vectors (GenCell::SoilVector) that the blends read.
constexpr int kVariationLanes = 0;
// These positions, like the lanes numbers in kAddedLayers, follow the order in which
// EvalQuerySoilFields fills the seven soil vectors; if that array is reordered, the blends read
// the wrong shares.
constexpr int kInverseLanes = 5;
constexpr int kRestLanes = 6;
// Blended layers after the rest, in their order, with their share field and share lanes.
struct SoilLayer {
    int field;
    int lanes;
    int row;   ///< the layer's row in the pair tables
};
// The row differs from the position here: black rock is added second, but its pairs stand last in
// the tables, at row 4.
constexpr SoilLayer kAddedLayers[] = {{GenCell::kSoilSand, 1, 1},
                                      {GenCell::kSoilBlackRock, 2, 4},
                                      {GenCell::kSoilClay, 3, 2},
                                      {GenCell::kSoilWhiteRock, 4, 3}};
// A share at or below this adds no colour. EvalQueryFinalColours uses the same cut-off for rock,
// road and snow cover.
constexpr float kSoilLayerThreshold = 0.025f;

// Palette pairs {base, tinted} by layer row: rest, sand, clay, white rock, black rock.
struct Pair {
    int base;
    int tinted;
};
constexpr Pair kEarthWet[5] = {{16, 70}, {20, 74}, {24, 78}, {28, 82}, {32, 86}};
constexpr Pair kEarthDry[5] = {{17, 71}, {21, 75}, {25, 79}, {29, 83}, {33, 87}};
constexpr Pair kRoadWet[5] = {{18, 72}, {22, 76}, {26, 80}, {30, 84}, {34, 88}};
constexpr Pair kRoadDry[5] = {{19, 73}, {23, 77}, {27, 81}, {31, 85}, {35, 89}};
constexpr Pair kStonesWet[5] = {{46, 100}, {47, 102}, {48, 104}, {49, 106}, {50, 108}};
constexpr Pair kStonesDry[5] = {{51, 101}, {52, 103}, {53, 105}, {54, 107}, {55, 109}};
constexpr Pair kGraniteWet[5] = {{36, 90}, {37, 92}, {38, 94}, {39, 96}, {40, 98}};
constexpr Pair kGraniteDry[5] = {{41, 91}, {42, 93}, {43, 95}, {44, 97}, {45, 99}};
constexpr Pair kGrassWet{7, 66};
constexpr Pair kGrassDry{8, 67};
constexpr Pair kShadedGrassWet{119, 120};
constexpr Pair kShadedGrassDry{121, 122};
// The same entry as the base of kGrassWet, used without soil variation or wetness.
constexpr int kSubmergedGrass = 7;
constexpr int kTarmacEntry = 14;
constexpr int kSnowEntry = 56;
constexpr int kForestFloorEntry = 57;
constexpr int kWhiteRockTintEntry = 58;
constexpr Float4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Float4 kBurntEarth{0.4f, 0.35f, 0.35f, 1.0f};

Float4 Palette(DecorObjectParameters& block, int index)
{
    const DecorObjectParameters::Colour& c = block.ColourAt(index);
    return {c.r, c.g, c.b, c.a};
}

Float4 Lerp(const Float4& a, const Float4& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

Float4 Scaled(const Float4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }

Float4 Lanes(const Float4& a, const float* lanes)
{
    return {a.x * lanes[0], a.y * lanes[1], a.z * lanes[2], a.w * lanes[3]};
}

Float4 Added(const Float4& a, const Float4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }

const float* SoilLanes(const GenCell& q, int v) { return q.soilFields + GenCell::kSoilVectors + 4 * v; }

// A pair's colour at the record's soil variation, lane by lane.
Float4 PairColour(DecorObjectParameters& block, const GenCell& q, Pair pair)
{
    const Float4 base = Palette(block, pair.base);
    const Float4 tinted = Palette(block, pair.tinted);
    const float* m = SoilLanes(q, kVariationLanes);
    return {base.x + (tinted.x - base.x) * m[0], base.y + (tinted.y - base.y) * m[1],
            base.z + (tinted.z - base.z) * m[2], base.w + (tinted.w - base.w) * m[3]};
}

// The rest layer's pair by its share, then each other layer above the threshold by its own.
Float4 AccumulateLayers(DecorObjectParameters& block, const GenCell& q, const Pair (&pairs)[5])
{
    Float4 sum = Lanes(PairColour(block, q, pairs[0]), SoilLanes(q, kRestLanes));
    for (const SoilLayer& layer : kAddedLayers)
        if (q.soilFields[layer.field] > kSoilLayerThreshold)
            sum = Added(sum, Lanes(PairColour(block, q, pairs[layer.row]), SoilLanes(q, layer.lanes)));
    return sum;
}

Float4 BlendLayers(DecorObjectParameters& block, const GenCell& q, const Pair (&wet)[5], const Pair (&dry)[5],
                   float wetness)
{
    // The inverse lanes hold 1 / (rest + total), which scales shares adding up to more than 1 back
    // down: with a total of 1.5 the rest is 0 and each layer is multiplied by 0.667. Wetness 0
    // gives the dry tables, 1 the wet ones.
    const float* inverse = SoilLanes(q, kInverseLanes);
    return Lerp(Lanes(AccumulateLayers(block, q, dry), inverse), Lanes(AccumulateLayers(block, q, wet), inverse),
                wetness);
}

bool Submerged(const GenCell& q) { return q.waterLevel - q.waterBed > 0.0f; }

void EnsureColourGroups(GenCell& q, DecorObjectParameters& block, std::initializer_list<uint32_t> bits)
{
    for (const uint32_t bit : bits)
        Ensure(q, block, bit);
}

// Burnt grass: towards a dark grey of the colour's own brightness, more where it is not shaded.
Float4 BurnGrass(const Float4& colour, float incinerated, float shade)
{
    // y is the sum of the three channels, not their average. A grey of 0.2 gives y = 0.6 and t =
    // 0.3, so at shade 1 the target is 0.3 in each channel, approached in proportion to
    // incinerated.
    const float y = colour.x + colour.y + colour.z;
    const float t = y + (0.2f - y) * 0.75f;
    const float h = 0.75f + 0.25f * shade;
    const Float4 target{h * t, h * t, h * t, h * 0.75f};
    const float g = incinerated * (2.0f - shade);
    return Lerp(colour, target, g);
}

void GrassColourOnLand(GenCell& q, DecorObjectParameters& block)
{
    EnsureColourGroups(q, block, {GenCell::kFields, GenCell::kFlatArea, GenCell::kHumidity, GenCell::kRoad});
    const float s = Clamp01(1.25f * q.surfaceHumidity);
    // A crop field takes the colour that EvalQueryFields stored along with the field kind, so the
    // soil fields are not needed on this branch.
    if (q.fieldKind == GenCell::kCropField) {
        q.grassColour = q.cropColour;
    } else {
        Ensure(q, block, GenCell::kSoilFields);
        q.grassColour = Lerp(PairColour(block, q, kGrassDry), PairColour(block, q, kGrassWet), s);
    }
    // f is the share of unshaded colour that is kept. Road dust lowers it only away from flat
    // areas: with shade 1 and roadDust 1, f is 0.5 at flatArea 0 and 1 at flatArea 1.
    const float f = (1.0f - 0.5f * (1.0f - q.flatArea) * q.roadDust) * q.grassShade;
    if (f < 0.99f) {
        // Asked for here too because the crop branch skips it, and PairColour reads the variation
        // lanes.
        Ensure(q, block, GenCell::kSoilFields);
        const Float4 shaded = Lerp(PairColour(block, q, kShadedGrassDry), PairColour(block, q, kShadedGrassWet), s);
        q.grassColour = Lerp(shaded, q.grassColour, f);
    }
    const float k = RuleSlot(q, block, kRuleIncinerated);
    // Kept in the record because the earth colours and the dryness in EvalQueryGrass read it after
    // this evaluator has run.
    q.incinerated = std::min(0.9f, SCurve8(2.0f * k - 1.0f));
    if (q.incinerated > 0.01f)
        q.grassColour = BurnGrass(q.grassColour, q.incinerated, q.grassShade);
}

} // namespace

float GroundOcclusionAt(GenCell& q, DecorObjectParameters& block)
{
    GenWorldContext* owner = block.Owner();
    // Without an owning context the value comes from the stored slot. If that slot's memo bit is
    // missing, RuleSlot gives 0, and the grass then takes its shaded colour entirely.
    if (owner == nullptr)
        return Clamp01(RuleSlot(q, block, kRuleOcclusion));
    return Clamp01(owner->Occlusion().GetOccludedGroundValue(q.query, Vec3f(q.position.x, q.position.y, q.position.z)));
}

void BlendSoilColours(DecorObjectParameters& block, const GenCell& q, float wetness, Float4& earth, Float4& dirtRoad)
{
    earth = BlendLayers(block, q, kEarthWet, kEarthDry, wetness);
    dirtRoad = BlendLayers(block, q, kRoadWet, kRoadDry, wetness);
}

Float4 BlendStoneColours(DecorObjectParameters& block, const GenCell& q, float wetness)
{
    return BlendLayers(block, q, kStonesWet, kStonesDry, wetness);
}

Float4 BlendGraniteColours(DecorObjectParameters& block, const GenCell& q, float wetness)
{
    return BlendLayers(block, q, kGraniteWet, kGraniteDry, wetness);
}

void EvalQueryGrassColour(GenCell& q, DecorObjectParameters& block)
{
    q.grassShade = GroundOcclusionAt(q, block);
    Ensure(q, block, GenCell::kWaterLevel);
    if (Submerged(q)) {
        q.grassColour = Palette(block, kSubmergedGrass);
        // The land path is skipped under water, so this must be set here: the earth colours read
        // it whichever branch ran.
        q.incinerated = 0.0f;
    } else {
        GrassColourOnLand(q, block);
    }
    q.grassColour.w = 0.0f;
    q.memo |= GenCell::kGrassColour;
}

void EvalQueryEarthColours(GenCell& q, DecorObjectParameters& block)
{
    // The grass colour group is requested for the incinerated value it stores; the grass colour
    // itself is not read here.
    EnsureColourGroups(q, block, {GenCell::kGrassColour, GenCell::kForest, GenCell::kHumidity, GenCell::kDetailNoise,
                         GenCell::kHeight, GenCell::kWaterLevel, GenCell::kSoilFields, GenCell::kSmoothGround,
                         GenCell::kSand});
    // Earth stays dry up to a humidity of about 0.11, where the square root reaches 0.333.
    // Humidity 0.25 without noise gives (0.5 - 0.333) * 1.8 = 0.3.
    const float wetness = Clamp01((std::sqrt(q.surfaceHumidity) - 0.333f) * 1.8f + 0.2f * q.detailNoise);
    BlendSoilColours(block, q, wetness, q.earthColour, q.dirtRoadColour);
    // The white rock tint and the sand whitening change the earth only, while burning pulls the
    // dirt road towards kBurntEarth as well.
    q.earthColour = Lerp(q.earthColour, Palette(block, kWhiteRockTintEntry),
                         q.soilFields[GenCell::kSoilWhiteRock] * q.smoothGround);
    if (q.sandTexture > 0.000001f)
        q.earthColour = Lerp(q.earthColour, kWhite, 0.33f * q.sandTexture);
    if (q.incinerated > 0.01f) {
        q.earthColour = Lerp(q.earthColour, kBurntEarth, q.incinerated);
        q.dirtRoadColour = Lerp(q.dirtRoadColour, kBurntEarth, q.incinerated);
    }
    q.earthColour.w = 0.0f;
    q.dirtRoadColour.w = 0.0f;
    q.memo |= GenCell::kEarthColours;
}

void EvalQueryRockColours(GenCell& q, DecorObjectParameters& block)
{
    EnsureColourGroups(q, block, {GenCell::kForest, GenCell::kHumidity, GenCell::kDetailNoise, GenCell::kSoilFields,
                         GenCell::kGranite, GenCell::kWaterLevel});
    // There is no dry offset as in the earth's wetness: humidity 0.25 without noise gives 0.5 here
    // against 0.3 there.
    const float wetness = Clamp01(std::sqrt(q.surfaceHumidity) + 0.2f * q.detailNoise);
    q.stonesColour = BlendStoneColours(block, q, wetness);
    q.graniteColour = BlendGraniteColours(block, q, wetness);
    q.stonesColour.w = 0.0f;
    q.graniteColour.w = 0.0f;
    q.memo |= GenCell::kRockColours;
}

void EvalQueryFinalColours(GenCell& q, DecorObjectParameters& block)
{
    EnsureColourGroups(q, block, {GenCell::kRockColours, GenCell::kWaterLevel, GenCell::kWaterLevelCopy,
                         GenCell::kWaterColour, GenCell::kGrassColour, GenCell::kFields, GenCell::kEarthColours,
                         GenCell::kFlatArea, GenCell::kForest, GenCell::kHumidity, GenCell::kTerraSample,
                         GenCell::kHeight, GenCell::kNormal, GenCell::kStones, GenCell::kGranite, GenCell::kGrass,
                         GenCell::kRoad, GenCell::kSnow});
    // G takes the ground-grass copy and H the ground grass; rock, road and snow cover both.
    Float4 g = Lerp(q.earthColour, q.grassColour, q.groundGrassCopy);
    Float4 h = Lerp(q.earthColour, q.grassColour, q.groundGrass);
    // Grass hides rock: pebbles 0.2, stones 0.3 and granite 0.4 under grass 0.5 leave 0.4. The
    // result can fall below zero, which the threshold test then skips.
    const float r = std::min(1.0f, q.pebbles + q.stones + q.granite - q.grass);
    if (r > kSoilLayerThreshold) {
        const Float4 rock = Lerp(q.stonesColour, q.graniteColour, q.granite);
        g = Lerp(g, rock, r);
        h = Lerp(h, rock, r);
    }
    // The order of the covers matters, since each is mixed over the result so far: road lies over
    // rock, and snow over both.
    if (q.roadCopy > kSoilLayerThreshold) {
        q.roadColour = Lerp(q.dirtRoadColour, Palette(block, kTarmacEntry), q.tarmac);
        g = Lerp(g, q.roadColour, q.road);
        h = Lerp(h, q.roadColour, q.road);
    }
    if (q.snow > kSoilLayerThreshold) {
        g = Lerp(g, Palette(block, kSnowEntry), q.snow);
        h = Lerp(h, Palette(block, kSnowEntry), q.snow);
    }
    // The forest floor starts only where density times humidity exceeds 0.5; a product of 0.75
    // gives dense = 0.5 and, squared, f = 0.25.
    const float dense = Clamp01(2.0f * (q.forestDensity * q.undergroundHumidity - 0.5f));
    float f = dense * dense;
    // The same height limit as in EvalQueryForest, but taken with the ground's own normal instead
    // of the smooth terrain's.
    if (q.position.y > 3000.0f - 500.0f * q.normal.z - 200.0f)
        f = 0.0f;
    f = Clamp01(f - q.rock);
    // Built from g before the shore darkening, which reaches only the two ground colours below.
    // Snow is already mixed into g, so the next step adds just a tenth of it again over the forest
    // floor.
    const Float4 floor = Lerp(g, Palette(block, kForestFloorEntry), f);
    q.forestFloorColour = Lerp(floor, Palette(block, kSnowEntry), 0.1f * q.snow);
    q.groundColour = Scaled(g, q.shoreDarkening);
    q.groundGrassColour = Scaled(h, q.shoreDarkening);
    q.memo |= GenCell::kFinalColours;
}

} // namespace genquery
