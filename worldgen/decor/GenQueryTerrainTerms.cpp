/*
 * Fills the height, normal, flat-area, road and water groups of a point record from the generators
 * of the block's owner context, or with neutral values where there is no owner. The evaluators
 * communicate through the record alone: each reads fields that earlier ones wrote, so a group's
 * Ensure calls must come before its fields are used. Road builds on flat area, humidity, terrain
 * sample, height and normal; water builds on the road as well, and its shading then pulls in earth
 * colours, granite and sand.
 */
#include "worldgen/decor/GenQueryTerms.h"

#include "worldgen/terrain/AGW_Gulches.h"
#include "worldgen/terrain/AGW_TerraBigLake.h"
#include "worldgen/terrain/AGW_TerraFlat.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/AltitudeCache.h"
#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/RoadNoiseShapes.h"
#include "worldgen/terrain/TerrainShaping.h"
#include "worldgen/terrain/WorldGenNoiseEvaluators.h"

#include <algorithm>
#include <cmath>

namespace genquery {
namespace {

using terrainshaping::Clamp01;

// The terrain sample's preset flag bytes, each active with its sample memo bit.
constexpr uint32_t kNoFlatPreset = 0x20;
constexpr uint32_t kNoBumpPreset = 0x80;
constexpr uint32_t kNoRoadPreset = 0x200;
constexpr int kNoFlatByte = 0;
constexpr int kNoBumpByte = 2;
constexpr int kNoRoadByte = 4;
// The mottle of tarmac.
constexpr int kMottleNoise = 19;
// River water only: the share of the water that rivers give.
constexpr float kRiverOnly = 0.99f;
constexpr float kSteepBankY = 0.707f;
// This is 1 / (1 - 0.707), so the ramp runs from 0 at a normal y of 0.707 to 1 on level ground.
constexpr float kBankRamp = 3.4129696f;

// The byte counts only while its memo bit is set; a non-zero byte without the bit is ignored.
bool Preset(const GenCell& q, uint32_t bit, int byte)
{
    return (q.query.memo & bit) != 0 && q.query.formMarks[byte] != 0;
}

Vec3f PointOf(const GenCell& q) { return Vec3f(q.position.x, q.position.y, q.position.z); }

Float4 Normal4(const Vec3f& n) { return Float4{n.x, n.y, n.z, 0.0f}; }

} // namespace

void EvalQueryHeight(GenCell& q, DecorObjectParameters& block)
{
    // The result replaces the record's own y, so terms evaluated later through PointOf see the
    // ground height. Without an owner the caller's y stays.
    if (GenWorldContext* owner = block.Owner())
        q.position.y = owner->Altitude().GetHeight(AltitudeCache::QuantizeAltitudePoint(PointOf(q)));
    q.memo |= GenCell::kHeight;
}

void EvalQueryGroundNormal(GenCell& q, DecorObjectParameters& block)
{
    if (GenWorldContext* owner = block.Owner()) {
        Vec3f n;
        if (q.inputFlags & GenCell::kDiagonalNormal)
            owner->Altitude().TerrainNormalDiagonal(n, PointOf(q));
        else
            owner->Altitude().ComputeCachedTerrainNormal(PointOf(q), n, 1.0f);
        q.normal = Normal4(n);
    } else {
        q.normal = Float4{0.0f, 1.0f, 0.0f, 0.0f};
    }
    q.memo |= GenCell::kNormal;
}

void EvalQueryTerraSample(GenCell& q, DecorObjectParameters& block)
{
    constexpr uint32_t kHeightAndNormal = GroundQuery::kBaseValue | GroundQuery::kNormal;
    // Both values must already be in the ground query to be reused; with just one of them, height
    // and normal are sampled together again, which keeps the pair consistent.
    if ((q.query.memo & kHeightAndNormal) == kHeightAndNormal) {
        q.terraHeight = q.query.baseValue;
        q.terraNormal = Normal4(q.query.normal);
    } else if (GenWorldContext* owner = block.Owner()) {
        Vec3f n;
        q.terraHeight = SampleBaseGround(PointOf(q), owner->Altitude().Source(), &n);
        q.terraNormal = Normal4(n);
    } else {
        q.terraNormal = Float4{0.0f, 1.0f, 0.0f, 0.0f};
    }
    q.memo |= GenCell::kTerraSample;
}

void EvalQueryWorkBumps(GenCell& q, DecorObjectParameters& block)
{
    GenWorldContext* owner = block.Owner();
    if (Preset(q, kNoBumpPreset, kNoBumpByte) || owner == nullptr) {
        q.bumpKind = 0;
        q.memo |= GenCell::kWorkBumps;
        return;
    }
    q.BumpTerm(owner->Bumps());
}

void EvalQueryFlatArea(GenCell& q, DecorObjectParameters& block)
{
    GenWorldContext* owner = block.Owner();
    // These are the values that change nothing downstream: shares and additions of 0, and a
    // roughness factor of 1.
    if (Preset(q, kNoFlatPreset, kNoFlatByte) || owner == nullptr) {
        q.flatArea = 0.0f;
        q.flatDirtShare = 0.0f;
        q.flatGrassNoiseWeight = 0.0f;
        q.flatGrassAdd = 0.0f;
        q.flatDuneAdd = 0.0f;
        q.flatRoughnessFactor = 1.0f;
    } else {
        owner->Flats().BlendFlatGround(q);
    }
    q.memo |= GenCell::kFlatArea;
}

void EvalQueryRoadNoise(GenCell& q, DecorObjectParameters& block)
{
    const Vec3f p = PointOf(q);
    q.roadNoise = q.query.Cached(q.query.terrainFactor, GroundQuery::kTerrainFactor,
                                 [&] { return SampleTerrainFactor(block, p); });
    q.memo |= GenCell::kRoadNoise;
}

float RoadRoughnessTerm(float c)
{
    // The term peaks at c = 1 and falls off on both sides: 0.5 gives 0.5, 3 gives 1 - 2 * 0.25 =
    // 0.5, and from 5 up or at 0 and below it is 0.
    return c >= 1.0f ? Clamp01(1.0f - (c - 1.0f) * 0.25f) : std::max(0.0f, c);
}

void ShapeRoadTerms(GenCell& q, float r, DecorObjectParameters& block)
{
    // Grass on the flat area takes away from its dirt. With r = 0.2, grass terms summing to 0.25
    // and a dirt share of 0.4, the road share is 0.2 + 0.75 * 0.4 = 0.5.
    q.road = Clamp01(r + Clamp01(1.0f - (q.flatGrassAdd + q.flatGrassNoiseWeight)) * q.flatDirtShare);
    q.roadCopy = q.road;
    q.roughRoad = Clamp01(q.roughRoad + 0.5f * RoadRoughnessTerm(q.roadRoughness));
    q.roadBumpAlpha = q.tarmac;
    const float ny = q.normal.y;
    // Puddles only on wet, nearly level ground (n.y above 0.99 / 1.02) off the flat areas.
    q.puddle = Clamp01(Clamp01((q.surfaceHumidity - 0.66f) * 10.0f) * q.puddle * (Clamp01(1.02f * ny) - 0.99f) *
                       100.0f * (1.0f - q.flatArea));
    // A bank takes over from the road as the ground steepens: at a normal y of 0.925 t is 0.5, and
    // from 0.90 down the bank has its full value and the road fields are 0. The copies in roadCopy
    // and roadBumpAlpha are made before this, so they fade along with their sources.
    if (q.roadBank > 0.01f && ny < 0.95f) {
        const float t = Clamp01((0.95f - ny) * 20.0f);
        q.roadBank *= t;
        for (float* f : {&q.road, &q.roadCopy, &q.tarmac, &q.roadTextureAlpha, &q.roadBumpAlpha, &q.puddle,
                         &q.roughRoad})
            *f *= 1.0f - t;
    } else {
        q.roadBank = 0.0f;
    }
    // Taken after the bank has faded the tarmac, so the colour's opacity fades with it.
    q.roadColour.w = q.tarmac;
    if (q.tarmac > 0.01f) {
        const float x = block.NoiseAt(kMottleNoise).Sample(q.position.x, q.position.z);
        // An S-curve followed by squaring darkens the middle of the noise. A sample of 0.5 gives s
        // = 0.5, m = 0.25 and a factor of 0.55; samples from 0 to 1 keep the factor between 0.4
        // and 1.
        const float v = 2.0f * x - 1.0f;
        const float s = 0.5f + 0.5f * v * (2.0f - std::fabs(v));
        const float m = s * std::fabs(s);
        q.roadColour.w = (0.6f * m + 0.4f) * q.tarmac;
    }
    // The clearance has two values here, not a measured distance: 0 inside a road and 1000
    // elsewhere.
    q.roadClearance = q.roadDepthInside > 0.0f ? 0.0f : 1000.0f;
}

void EvalQueryRoad(GenCell& q, DecorObjectParameters& block)
{
    GenWorldContext* owner = block.Owner();
    // The no-road preset counts only together with the no-flat one.
    if ((Preset(q, kNoRoadPreset, kNoRoadByte) && Preset(q, kNoFlatPreset, kNoFlatByte)) || owner == nullptr) {
        q.ResetRoadOutputs();
        q.memo |= GenCell::kRoad;
        return;
    }
    // GroundInfluence and ShapeRoadTerms work on the record as it stands, so these groups have to
    // be filled first. ShapeRoadTerms reads the flat grass terms, the surface humidity and the
    // normal.
    Ensure(q, block, GenCell::kFlatArea);
    Ensure(q, block, GenCell::kHumidity);
    Ensure(q, block, GenCell::kTerraSample);
    Ensure(q, block, GenCell::kHeight);
    Ensure(q, block, GenCell::kNormal);
    const float r = owner->Road().GroundInfluence(q);
    ShapeRoadTerms(q, r, block);
    q.memo |= GenCell::kRoad;
}

void SettleRiverLevel(GenCell& q, float w)
{
    float lowest = q.waterBed;
    float k = 1.0f;
    // Under a road the level may sink no lower than 2 units below the road surface, or the bed if
    // that is higher, and k drops to 0 as the depth inside reaches the width limit.
    if (q.roadDepthInside > 0.0f && q.roadWidthLimit > 0.0f) {
        lowest = std::max(0.0f, q.roadSurfaceHeight - q.position.y - 2.0f) + q.waterBed;
        k = 1.0f - q.roadDepthInside / q.roadWidthLimit;
    }
    const float s = Clamp01((q.terraNormal.y - kSteepBankY) * kBankRamp);
    const float t = Clamp01(k * s - q.flatArea);
    // With bed 10, level 14, road surface 13 and a depth inside of 3 out of 4 on level ground off
    // the flats, lowest is 11 and t is 0.25, so the level becomes 11.75. A level already at or
    // below lowest is kept.
    if (lowest < w)
        q.waterLevel = lowest + (w - lowest) * t;
}

void ShadeWater(GenCell& q, DecorObjectParameters& block)
{
    const float depth = q.waterLevel - q.waterBed;
    if (depth > 0.0f) {
        Ensure(q, block, GenCell::kEarthColours);
        Ensure(q, block, GenCell::kGranite);
        Ensure(q, block, GenCell::kSand);
        const float m = Clamp01(q.sandTexture + q.granite);
        // Shallow water lets half of the missing share through as earth colour. At depth 2 without
        // sand or granite, f is 0.7 and e is 0.15; full water colour comes at depth 5, or at once
        // where sand and granite sum to 1.
        const float f = Clamp01(depth * 0.1f + (m + 1.0f) * 0.5f);
        const float e = (1.0f - f) * 0.5f;
        q.waterColour = {q.waterColour.x * f + q.earthColour.x * e, q.waterColour.y * f + q.earthColour.y * e,
                         q.waterColour.z * f + q.earthColour.z * e, q.waterColour.w * f + q.earthColour.w * e};
        // Opacity follows an S-curve over depth: without sand or granite it is 0.5 at depth 2.5
        // and 1 from depth 5; with m = 1 these depths double.
        const float u = Clamp01(depth / ((m + 1.0f) * 5.0f));
        const float v = 2.0f * u - 1.0f;
        q.waterColour.w = 0.5f + 0.5f * v * (2.0f - std::fabs(v));
    } else {
        q.waterColour.w = 0.0f;
    }
    // Darkening begins 1 unit below the bed and is complete, at a factor of 0.67, half a unit
    // below it.
    if (q.waterLevel <= 0.0f || q.waterLevel <= q.waterBed - 1.0f)
        q.shoreDarkening = 1.0f;
    else
        q.shoreDarkening = 1.0f - 0.33f * Clamp01(2.0f * (q.waterLevel - (q.waterBed - 1.0f)));
}

void EvalQueryWater(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kFlatArea);
    Ensure(q, block, GenCell::kHumidity);
    Ensure(q, block, GenCell::kTerraSample);
    Ensure(q, block, GenCell::kHeight);
    Ensure(q, block, GenCell::kRoad);
    float w = 0.0f;
    if (GenWorldContext* owner = block.Owner()) {
        // The water source: the rivers' (gulches') water over their bed and the big lakes' surface,
        // the higher of the two, over the terrain height, which is the bed under both.
        const Vec3f p = PointOf(q);
        FormWater river;
        const float gulchDepth = owner->Gulches().WaterAt(p, river);
        FormWater lake;
        const float lakeDepth = owner->BigLake().WaterAt(p, lake);
        const CombinedWater combined = CombineWaterAnswers(gulchDepth, river, lakeDepth, lake);
        const float riverWater = river.running ? river.waterValue : 0.0f;
        const float above = std::max(riverWater, lakeDepth);
        // The level is absolute and 0 stands for no water: ground at 12 with 1.5 of river and 3 of
        // lake gives 15.
        w = above > 0.0f ? q.position.y + above : 0.0f;
        q.waterColour = {combined.detail.colour[0], combined.detail.colour[1], combined.detail.colour[2],
                         combined.detail.colour[3]};
        q.riverValue = riverWater > 0.0f ? 1.0f : 0.0f;
        q.waterSourceShare = combined.share;
        q.riverCoordinates[0] = combined.detail.across;
        q.riverCoordinates[1] = combined.detail.along;
    }
    q.waterLevel = w;
    // Without water both stay 0, so that nothing reads a depth from a terrain below sea level.
    q.waterBed = w > 0.0f ? q.position.y : 0.0f;
    // The level bits are set before the shading, so an evaluator that ShadeWater starts and that
    // ensures kWaterLevel returns at once instead of entering this function again.
    q.memo |= GenCell::kWaterLevel | GenCell::kWaterLevelCopy;
    if (w > 0.0f && q.waterSourceShare > kRiverOnly)
        SettleRiverLevel(q, w);
    ShadeWater(q, block);
    q.memo |= GenCell::kWaterColour;
}

void EvalQuerySlopeAngle(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kNormal);
    if (GenWorldContext* owner = block.Owner()) {
        q.SlopeAngleTerm(owner->Altitude());
        return;
    }
    // The clamp keeps the argument within the range of acos; the angle is in radians, 0 on level
    // ground.
    q.slopeAngle = std::acos(Clamp01(q.normal.y));
    q.memo |= GenCell::kSlopeAngle;
}

void EvalQuerySmoothGround(GenCell& q, DecorObjectParameters& block)
{
    q.SmoothGroundTerm(block);
}

} // namespace genquery
