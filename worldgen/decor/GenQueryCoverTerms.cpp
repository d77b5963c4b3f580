/*
 * Works out how much of each cover a ground point carries: humidity, snow, dune, soil shares,
 * granite, trees, fields, grass, stones and sand. Each evaluator asks through Ensure for a group
 * before reading it, writes its shares into the GenCell and sets its memo bit at the end, early
 * returns included. The covers depend on one another in one direction: snow, dune, soil fields,
 * granite, forest, grass, stones, sand. A request against that order would close a loop, because a
 * group's bit is still unset while its inputs are being evaluated. Layer rule values come through
 * RuleSlot.
 */
#include "worldgen/decor/GenQueryTerms.h"

#include "worldgen/terrain/AltitudeCache.h"
#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/DecorDensity.h"
#include "worldgen/terrain/DecorLayerSamplers.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/DecorRocks.h"
#include "worldgen/terrain/DecorSandDunes.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/LandscapeLayerRules.h"
#include "worldgen/terrain/TerrainShaping.h"

#include <algorithm>
#include <cmath>

namespace genquery {
namespace {

using terrainshaping::Clamp01;
using terrainshaping::EaseOut2;
using terrainshaping::SCurve4;
using terrainshaping::SCurve8;
using terrainshaping::Window;

// The layer rules that fill the terrain sample's slots (their order in the landscape).
constexpr int kRuleNoise13 = 8;
constexpr int kRuleNoise16 = 9;
constexpr int kRuleSoilRoughness = 10;
constexpr int kRuleNoise3 = 12;
constexpr int kRuleNoise2 = 13;
constexpr int kRuleNoise1 = 14;
constexpr int kRuleNoise0 = 16;
constexpr int kRuleHumidity = 18;
constexpr int kRuleWhiteRock = 19;
constexpr int kRuleBlackRock = 20;
constexpr int kRuleClay = 21;
constexpr int kRuleSand = 22;
// This number, kRuleNoise13 and kFieldWarpNoise are all 8 but index different things: the layers
// of SampleLayer, the landscape rules and the noises of NoiseAt.
constexpr int kPopulationLayer = 8;
constexpr int kBorderNoise = 7;
constexpr int kFieldWarpNoise = 8;
constexpr int kStoneNoise = 18;
// Angles of the grass and stone windows: 30, 35 and 45 degrees with 5-degree ramps.
constexpr float k30Degrees = 0.5235988f;
constexpr float k35Degrees = 0.6108652f;
constexpr float k45Degrees = 0.7853982f;
constexpr float k5Degrees = 0.0872665f;
// Far beyond any slope angle in radians, so the granite window has a lower ramp and never closes
// at the top.
constexpr float kNoUpperAngle = 17.453293f;

float Slot(GenCell& q, DecorObjectParameters& block, int rule) { return RuleSlot(q, block, rule); }

// The height above which ground turns to bare rock. It shifts with the z part of the normal: 2500
// at z = 1, 3000 at z = 0, 3500 at z = -1.
float RockLine(const Float4& n) { return 3000.0f - 500.0f * n.z; }

bool UnderWater(const GenCell& q) { return q.waterLevel - q.waterBed > 0.0f; }

float EaseOut8(float v)
{
    // Computes 1 - (1 - v)^8 by squaring three times. It rises very fast: v = 0.25 already gives
    // about 0.9.
    const float r = 1.0f - v;
    const float r2 = r * r;
    const float r4 = r2 * r2;
    return 1.0f - r4 * r4;
}

float GrassNoise(GenCell& q, DecorObjectParameters& block)
{
    return SCurve4(2.0f * Clamp01(Slot(q, block, kRuleNoise2)) - 1.0f);
}

float Noise16(GenCell& q, DecorObjectParameters& block)
{
    // The soil roughness slot is filled alongside.
    Slot(q, block, kRuleSoilRoughness);
    return Slot(q, block, kRuleNoise16);
}

float RockyNoise(float v16)
{
    const float e = v16 * (2.0f - std::fabs(v16));
    return Clamp01(SCurve8(2.0f * e - 1.0f));
}

float BorderNoise(GenCell& q, DecorObjectParameters& block)
{
    // The rule noise is stretched to -1..1 and its contrast raised before it is averaged with the
    // block's noise; a rule value of 0.5 leaves 0.5 * (v7 + 0.5).
    const float a = 2.0f * Slot(q, block, kRuleNoise2) - 1.0f;
    const float v7 = block.NoiseAt(kBorderNoise).Sample(q.position.x, q.position.z);
    return Clamp01(0.5f * (v7 + 0.5f + 0.5f * a * (2.0f - std::fabs(a))));
}

// The field kind's crop colours by the cell's random value.
void CropColour(GenCell& q, DecorObjectParameters& block, float r)
{
    // Entry p is the humid colour and p + 1 the dry one. Humidity 0.25 or less gives the dry
    // entry, and about 0.81 or more the humid one.
    const int p = r < 0.33f ? 7 : (r < 0.66f ? 3 : 62);
    const DecorObjectParameters::Colour& P = block.ColourAt(p);
    const DecorObjectParameters::Colour& Q = block.ColourAt(p + 1);
    const float f = Clamp01((q.surfaceHumidity - 0.25f) * 1.8f);
    q.cropColour = {Q.r + (P.r - Q.r) * f, Q.g + (P.g - Q.g) * f, Q.b + (P.b - Q.b) * f, 0.0f};
}

} // namespace

float RuleSlot(GenCell& q, DecorObjectParameters& block, int rule)
{
    GenWorldContext* owner = block.Owner();
    // Without an owner no rule can be evaluated, so a slot counts only if its memo bit is set and
    // reads as 0 otherwise. Callers therefore need no null check of their own.
    if (owner == nullptr)
        return (q.query.memo & landscaperules::Rule(rule).bit) ? landscaperules::Field(q.query, rule) : 0.0f;
    return EvalLandscapeRuleAt(*owner, rule, q.position.x, q.position.z, q.query);
}

void EvalQueryHumidity(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kTerraSample);
    Ensure(q, block, GenCell::kHeight);
    Ensure(q, block, GenCell::kNormal);
    const float h = Slot(q, block, kRuleHumidity);
    q.undergroundHumidity = h;
    // The weight is 0 at h = 0 and h = 1 and peaks at 0.5 for h = 0.5. There, a normal with a
    // horizontal length of 0.6 lowers the surface humidity to 0.5 - 0.5 * 0.6 = 0.2.
    const float w = Clamp01(2.0f * h * (1.0f - h));
    // Slopes dry out, most at middling humidity.
    q.surfaceHumidity = Clamp01(h - w * std::sqrt(q.normal.x * q.normal.x + q.normal.z * q.normal.z));
    q.memo |= GenCell::kHumidity;
}

void EvalQuerySnow(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kWaterLevel);
    q.snow = 0.0f;
    if (!UnderWater(q)) {
        Ensure(q, block, GenCell::kRoad);
        Ensure(q, block, GenCell::kTerraSample);
        const Vec3f t(q.terraNormal.x, q.terraNormal.y, q.terraNormal.z);
        // Height and slope come from the smooth terrain, not the finished ground, so small bumps
        // do not break up the snow. The road term is subtracted after the ramp, which clears snow
        // from roads at every altitude.
        q.snow = Clamp01(AltitudeSlopeRamp(t, Vec3f(q.position.x, q.terraHeight, q.position.z)) - EaseOut2(q.road));
    }
    q.memo |= GenCell::kSnow;
}

void EvalQueryForest(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kWaterLevel);
    Ensure(q, block, GenCell::kTerraSample);
    q.forestDensity = EvalDecorDensity(block, Vec3f(q.position.x, q.position.y, q.position.z), q.query);
    q.treeCover = 0.0f;
    // The density is stored even where water or height forbids trees; only treeCover stays 0
    // there.
    if (!(q.waterLevel > 0.0f)) {
        Ensure(q, block, GenCell::kHeight);
        Ensure(q, block, GenCell::kNormal);
        // Above the tree line (with the smooth terrain's normal) nothing grows.
        if (!(q.position.y > RockLine(q.terraNormal) - 200.0f)) {
            Ensure(q, block, GenCell::kGranite);
            // Slope counts twice through normal.y squared: density 0.5 on rock-free ground with
            // normal.y = 0.8 gives 0.32.
            q.treeCover = (1.0f - q.rock) * q.normal.y * q.normal.y * q.forestDensity;
        }
    }
    q.memo |= GenCell::kForest;
}

void EvalQueryDetailNoise(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kHeight);
    Ensure(q, block, GenCell::kNormal);
    const float n13 = Slot(q, block, kRuleNoise13);
    const float y = q.position.y;
    // Two sine bands over height, one repeating about every 31 units and a stronger one about
    // every 628. The noise shifts their phase, so the bands do not lie at one level everywhere.
    float s = 0.25f * std::sin(0.2f * (100.0f * n13 + y)) + 0.75f * std::sin(0.01f * (500.0f * n13 + y));
    s = s * (2.0f - std::fabs(s));
    // The last factor is full up to normal.y = 0.8, half at 0.9 and 0 on level ground. The
    // negative half of the wave is clamped away, which leaves a range of 0 to 0.2.
    q.detailNoise = Clamp01(0.2f * s * Clamp01(1.0f - 5.0f * (q.normal.y - 0.8f)));
    q.memo |= GenCell::kDetailNoise;
}

FieldCell FindFieldCell(const Float4& p, float warp)
{
    // The warp shifts the point by up to 150 units along both axes before it is placed in a
    // 200-unit cell. With x = 430 and warp 0.2, u is 460 * 0.005 = 2.3: column 2, centre x 500,
    // and 0.3 across the cell. floor keeps negative coordinates right: -0.05 falls in column -1.
    const float w = 150.0f * warp;
    const float u = (p.x + w) * 0.005f;
    const float v = (p.z + w) * 0.005f;
    const float column = std::floor(u);
    const float row = std::floor(v);
    FieldCell cell;
    cell.centre = {column * 200.0f + 100.0f, p.y, row * 200.0f + 100.0f, 0.0f};
    cell.u = u - column;
    cell.v = v - row;
    return cell;
}

uint32_t FieldCandidate(float r, float undergroundHumidity, float flatArea, float roadClearance, float centreY)
{
    if (!(r > 0.3f && undergroundHumidity > 0.2f && flatArea < 0.5f && roadClearance > 4.0f && centreY > 0.98f))
        return GenCell::kNoField;
    // Only r between 0.3 and 0.33 gives a ploughed field, so ploughed cells are far rarer than
    // crop cells: a table value of 84 (0.329) ploughs, 85 (0.333) grows crops.
    return r < 0.33f ? GenCell::kPloughedField : GenCell::kCropField;
}

uint32_t FieldKindInCell(uint32_t candidate, float u, float v, float roadClearance, float nb)
{
    // A share of the cell's side, so 2.5 units of 200 are free of fields along each edge.
    constexpr float kEdge = 0.0125f;
    if (u <= kEdge || v <= kEdge || u >= 1.0f - kEdge || v >= 1.0f - kEdge)
        return GenCell::kNoField;
    if (roadClearance <= 3.0f * nb + 1.0f)
        return GenCell::kNoField;
    // The ragged border grows with the noise from 0.0125 (2.5 units) at nb = 0 to 0.0375 (7.5
    // units) at nb = 1.
    const float b = (nb + 0.5f) * 0.025f;
    return b < u && u < 1.0f - b && b < v && v < 1.0f - b ? candidate : GenCell::kNoField;
}

void EvalQueryFields(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kHeight);
    Ensure(q, block, GenCell::kNormal);
    q.fieldKind = GenCell::kNoField;
    q.fieldKindCandidate = GenCell::kNoField;
    const float population = SampleLayer(block, Vec4f(q.position.x, q.position.y, q.position.z, 1.0f), kPopulationLayer);
    GenWorldContext* owner = block.Owner();
    // The cheap rejections come first. The owner is part of the test because the permutation table
    // and the altitude source below are reached through it, and the memo bit is set here too so
    // that the rejection is remembered.
    if (q.normal.y <= 0.8707f || q.position.y >= 1500.0f || population <= 0.25f || population >= 0.75f ||
        owner == nullptr) {
        q.memo |= GenCell::kFields;
        return;
    }
    const float warp = Clamp01(block.NoiseAt(kFieldWarpNoise).Sample(q.position.x, q.position.z));
    const FieldCell cell = FindFieldCell(q.position, warp);
    // Hashed from the cell's centre rather than the point, so that all points of one cell draw the
    // same r and agree on the kind. The unsigned mask also handles a negative index: -1 becomes
    // 255.
    const int32_t index = static_cast<int32_t>(std::floor(cell.centre.x * 12.317513f + cell.centre.z * 10.193578f));
    const float r = static_cast<float>(owner->Permutation()[static_cast<uint32_t>(index) & 255u]) / 255.0f;
    // The tests in their order; the centre's plane is sampled only when the others pass.
    float centreY = 0.0f;
    // These thresholds repeat those of FieldCandidate, in the same order, and must change together
    // with them. Where a test fails here, the later values may not have been evaluated, but
    // FieldCandidate stops at the same test and does not use them.
    if (r > 0.3f) {
        Ensure(q, block, GenCell::kHumidity);
        if (q.undergroundHumidity > 0.2f) {
            Ensure(q, block, GenCell::kFlatArea);
            if (q.flatArea < 0.5f) {
                Ensure(q, block, GenCell::kRoad);
                if (q.roadClearance > 4.0f) {
                    Vec3f plane;
                    SampleBaseGroundNormal(Vec3f(cell.centre.x, cell.centre.y, cell.centre.z),
                                           owner->Altitude().Source(), &plane);
                    centreY = plane.y;
                }
            }
        }
    }
    q.fieldKindCandidate = FieldCandidate(r, q.undergroundHumidity, q.flatArea, q.roadClearance, centreY);
    if (q.fieldKindCandidate != GenCell::kNoField)
        CropColour(q, block, r);
    // The nested tests may have stopped before the road was asked for, and the border test needs
    // its clearance.
    Ensure(q, block, GenCell::kRoad);
    q.fieldKind = FieldKindInCell(q.fieldKindCandidate, cell.u, cell.v, q.roadClearance, BorderNoise(q, block));
    q.memo |= GenCell::kFields;
}

void EvalQueryGrass(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kFlatArea);
    Ensure(q, block, GenCell::kHumidity);
    Ensure(q, block, GenCell::kWaterLevel);
    // Each test asks for its groups only if the ground is not already known to be bare, which
    // spares the later evaluations.
    bool bare = q.waterLevel > 0.0f;
    if (!bare) {
        Ensure(q, block, GenCell::kGranite);
        bare = q.rock > 0.5f;
    }
    if (!bare) {
        Ensure(q, block, GenCell::kFields);
        bare = q.fieldKind == GenCell::kPloughedField;
    }
    if (!bare) {
        Ensure(q, block, GenCell::kHeight);
        Ensure(q, block, GenCell::kNormal);
        bare = q.position.y > RockLine(q.normal);
    }
    if (bare) {
        q.grass = q.tallGrass = q.groundGrass = q.groundGrassCopy = 0.0f;
    } else {
        Ensure(q, block, GenCell::kGrassColour);
        Ensure(q, block, GenCell::kSlopeAngle);
        Ensure(q, block, GenCell::kDune);
        Ensure(q, block, GenCell::kForest);
        Ensure(q, block, GenCell::kSnow);
        Ensure(q, block, GenCell::kRoad);
        const float g = GrassNoise(q, block);
        float base = (1.0f - q.flatDirtShare) + q.flatGrassNoiseWeight * g;
        base = base - EaseOut2(q.road) - EaseOut2(q.roadBank);
        if (base > 0.1f) {
            const float s = q.surfaceHumidity;
            const float x = Clamp01(std::fabs(0.5f * (Slot(q, block, kRuleNoise1) + Slot(q, block, kRuleNoise2))));
            if (s >= 0.05f) {
                // The driest tier is reached last: from humidity 0.05 up only the noise thins the
                // grass, between 0.01 and 0.05 both do, and below 0.01 none grows.
                base *= EaseOut2(Clamp01(20.0f * x));
            } else if (s >= 0.01f) {
                // The humidity term runs from -1 at 0.01 to +1 at 0.05, so the noise decides in
                // between. At humidity 0.03 it is 0, and x = 0.5 gives a factor of 1 - 0.5^4 =
                // 0.94.
                const float u = Clamp01(x + 2.0f * ((s - 0.01f) * 25.0f - 0.5f));
                const float r = 1.0f - u;
                base *= 1.0f - r * r * r * r;
            } else {
                base = 0.0f;
            }
        }
        if (q.subtractRock != 0)
            base -= q.rock;
        base = base - q.dune - q.snow;
        // No generation context sets the uniform-grass switch: the dry noise always thins the grass.
        base -= Slot(q, block, kRuleNoise3);
        q.grass = base * Window(q.slopeAngle, 0.0f, k30Degrees, k5Degrees);
        // Tall grass holds on to slopes 5 degrees steeper than short grass.
        q.tallGrass = base * Window(q.slopeAngle, 0.0f, k35Degrees, k5Degrees);
        q.groundGrass = q.groundGrassCopy = q.grass;
        const float m = Clamp01(g + 0.15f);
        const float eased = m > 0.0f ? EaseOut8(m) : 0.0f;
        // Tall grass comes back on the road where the grass noise is low; a high noise brings
        // eased close to 1 and adds almost nothing.
        q.tallGrass += (1.0f - eased) * q.road;
        q.grass = Clamp01(q.grass);
        q.tallGrass = Clamp01(q.tallGrass);
    }
    // The bare branch has not asked for these two, yet incinerated and road are read below for
    // both branches.
    Ensure(q, block, GenCell::kGrassColour);
    Ensure(q, block, GenCell::kRoad);
    const float k = (1.0f - q.road) * q.flatGrassAdd;
    q.grass = Clamp01(q.grass + k);
    q.tallGrass = Clamp01(q.tallGrass + k);
    q.groundGrass = Clamp01(q.groundGrass + k);
    q.groundGrassCopy = Clamp01(q.groundGrassCopy + k);
    // Without burning, a humidity of 0.33 or less gives dryness 1 and costs the ground grass 0.8,
    // 0.49 gives 0.5 and costs 0.4, and from 0.65 on nothing is lost.
    const float dryness = Clamp01(1.0f - 2.0f * Clamp01((q.surfaceHumidity - 0.33f) * 1.5625f + q.incinerated));
    q.groundGrass = q.groundGrassCopy = Clamp01(q.grass - 0.8f * dryness);
    q.memo |= GenCell::kGrass;
}

void EvalQueryStones(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kRoad);
    if (q.road > 0.95f) {
        q.pebbles = q.stones = 0.0f;
        q.memo |= GenCell::kStones;
        return;
    }
    Ensure(q, block, GenCell::kWorkBumps);
    if (q.bumpKind != 0) {
        // Bump kind 1 is all stones and every other nonzero kind all pebbles, whatever the slope,
        // water or snow.
        q.stones = q.bumpKind == 1 ? 1.0f : 0.0f;
        q.pebbles = q.bumpKind == 1 ? 0.0f : 1.0f;
        q.memo |= GenCell::kStones;
        return;
    }
    Ensure(q, block, GenCell::kSlopeAngle);
    Ensure(q, block, GenCell::kDune);
    Ensure(q, block, GenCell::kNormal);
    Ensure(q, block, GenCell::kWaterLevel);
    Ensure(q, block, GenCell::kSnow);
    Ensure(q, block, GenCell::kGrass);
    const float v16 = Noise16(q, block);
    float s = Window(q.slopeAngle, k30Degrees, k45Degrees, k5Degrees) * RockyNoise(v16) - q.grass;
    // k is the pebbles' part of the result. It changes only in water beds, so the land path yields
    // stones alone.
    float k = 0.0f;
    if (q.waterLevel > 0.0f && q.roadClearance > 1.0f) {
        // River and lake beds off the roads.
        s = EaseOut2(Clamp01(10.0f * q.normal.y - 5.0f));
        if (s > 0.0f) {
            const float a = Clamp01(1.0f - v16);
            s *= SCurve4(2.0f * EaseOut2(a) - 1.0f);
            k = SCurve4(2.0f * block.NoiseAt(kStoneNoise).Sample(q.position.x, q.position.z) - 1.0f);
        }
    }
    s = Clamp01(s - q.road + q.roadBank);
    s = SCurve4(2.0f * s - 1.0f) - q.dune - q.snow;
    const float m = Clamp01(s);
    // The two shares split m between them and add up to it.
    q.pebbles = m * k;
    q.stones = m * (1.0f - k);
    q.memo |= GenCell::kStones;
}

void EvalQueryGranite(GenCell& q, DecorObjectParameters& block)
{
    Ensure(q, block, GenCell::kRoad);
    if (q.road > 0.95f) {
        q.rock = q.granite = 0.0f;
        q.memo |= GenCell::kGranite;
        return;
    }
    for (uint32_t bit : {GenCell::kFlatArea, GenCell::kSlopeAngle, GenCell::kDune, GenCell::kTerraSample,
                         GenCell::kHeight, GenCell::kNormal, GenCell::kSoilFields, GenCell::kWaterLevel, GenCell::kSnow})
        Ensure(q, block, bit);
    float rock = 0.0f;
    // A rock term already stored in the ground query is used instead of being computed again. With
    // neither that nor an owner, rock stays 0 and only steepness makes granite.
    if (q.query.memo & GroundQuery::kRockOutput) {
        rock = q.query.rockOutput;
    } else if (GenWorldContext* owner = block.Owner()) {
        const Vec3f t(q.terraNormal.x, q.terraNormal.y, q.terraNormal.z);
        owner->Rocks().Term(Vec3f(q.position.x, q.position.y, q.position.z), t, rock);
    }
    // Must come before rock is clamped on its own: granite takes the raw term plus the steep-slope
    // window.
    float granite = Clamp01(Window(q.slopeAngle, k45Degrees, kNoUpperAngle, k5Degrees) + rock);
    rock = Clamp01(rock);
    if (q.position.y > RockLine(q.normal))
        rock = granite = 1.0f;
    // Subtracted after the rock line has forced both to 1, so that roads and flat areas still cut
    // through high rock.
    const float off = q.flatArea + q.road + q.roadBank;
    granite = Clamp01(granite - off);
    rock = Clamp01(rock - off);
    if (q.waterLevel > 0.0f) {
        const float v = 2.0f * (1.0f - q.soilFields[GenCell::kSoilDune]) * q.surfaceHumidity - 1.0f;
        // The last factor is the counterpart of the bed stones in EvalQueryStones: granite keeps
        // its full value up to normal.y = 0.5 and is gone from 0.6 on.
        granite = (0.5f + 0.5f * v * (2.0f - std::fabs(v)) + granite) * (1.0f - Clamp01(10.0f * q.normal.y - 5.0f));
    }
    q.granite = Clamp01(granite - q.snow - q.dune);
    q.rock = Clamp01(rock - q.snow - q.dune);
    q.memo |= GenCell::kGranite;
}

void EvalQueryDune(GenCell& q, DecorObjectParameters& block)
{
    for (uint32_t bit : {GenCell::kWorkBumps, GenCell::kFlatArea, GenCell::kTerraSample, GenCell::kHeight,
                         GenCell::kSnow})
        Ensure(q, block, bit);
    if (q.bumpKind != 0) {
        q.dune = q.bumpKind == 3 ? 1.0f : 0.0f;
    } else {
        float d = 0.0f;
        const float y = q.position.y;
        if (q.query.memo & GroundQuery::kDuneOutput) {
            // If the ground lies more than 0.01 above the dune surface, the dune is buried and
            // counts as 0; otherwise its depth over the smooth terrain is taken.
            d = q.query.duneOutput + 0.01f < y ? 0.0f : std::max(0.0f, q.query.duneOutput - q.terraHeight);
        } else if (GenWorldContext* owner = block.Owner()) {
            float offset = 0.0f;
            const float surface = owner->Dunes().Surface(Vec3f(q.position.x, y, q.position.z), q.query, q.terraHeight,
                                                         offset);
            d = surface + 0.01f < y ? 0.0f : std::max(0.0f, offset);
        }
        // A depth of 0.1 is enough for full cover; 0.05 gives 0.5 before snow is taken off and the
        // flat area's share added.
        q.dune = Clamp01(10.0f * d - q.snow + q.flatDuneAdd);
    }
    q.memo |= GenCell::kDune;
}

void EvalQuerySand(GenCell& q, DecorObjectParameters& block)
{
    for (uint32_t bit : {GenCell::kGrass, GenCell::kRoad, GenCell::kStones, GenCell::kDune, GenCell::kSnow,
                         GenCell::kSoilFields, GenCell::kGranite})
        Ensure(q, block, bit);
    q.sandColour = q.soilFields[GenCell::kSoilSand];
    const float s = Clamp01(q.soilFields[GenCell::kSoilDune] - (q.road + q.grass + q.snow));
    q.sandTexture = EaseOut2(s);
    q.memo |= GenCell::kSand;
}

void EvalQuerySoilFields(GenCell& q, DecorObjectParameters& block)
{
    for (uint32_t bit : {GenCell::kFlatArea, GenCell::kDune, GenCell::kNormal, GenCell::kDetailNoise})
        Ensure(q, block, bit);
    float* f = q.soilFields;
    const float a = Slot(q, block, kRuleNoise0);
    const float sandLayer = Slot(q, block, kRuleSand);
    const float clayLayer = Slot(q, block, kRuleClay);
    f[GenCell::kSoilVariation] = a;
    if (sandLayer < 1.0f) {
        // Part of the clay turns to sand, depending on the variation. Sand 0.2, clay 0.6 and a =
        // 0.5 give s = 0.35, leaving clay at 0.25 and sand at 0.35.
        const float s = sandLayer + 0.5f * a * clayLayer;
        f[GenCell::kSoilClay] = Clamp01(clayLayer - s);
        f[GenCell::kSoilSand] = Clamp01(s);
    } else {
        f[GenCell::kSoilClay] = 0.0f;
        f[GenCell::kSoilSand] = 1.0f;
    }
    f[GenCell::kSoilDune] = Clamp01(q.dune);
    f[GenCell::kSoilWhiteRock] = Slot(q, block, kRuleWhiteRock);
    f[GenCell::kSoilBlackRock] = Slot(q, block, kRuleBlackRock);
    const float rough = SCurve4(2.0f * Clamp01(Noise16(q, block)) - 1.0f);
    f[GenCell::kSoilTotal] =
        f[GenCell::kSoilBlackRock] + f[GenCell::kSoilWhiteRock] + f[GenCell::kSoilClay] + f[GenCell::kSoilSand];
    // The rest fills the shares up to 1 and is 0 when they already exceed it. With shares that are
    // not negative the divisor below is thus at least 1: a total of 0.6 gives an inverse of 1, a
    // total of 1.8 gives 0.556.
    f[GenCell::kSoilRest] = Clamp01(1.0f - f[GenCell::kSoilTotal]);
    f[GenCell::kSoilRestPlusTotal] = f[GenCell::kSoilRest] + f[GenCell::kSoilTotal];
    f[GenCell::kSoilInverse] = 1.0f / f[GenCell::kSoilRestPlusTotal];
    // The colour blends read these vectors by position, so this order must match the lane numbers
    // they use. Each value is repeated four times to multiply a whole colour.
    const int lanes[7] = {GenCell::kSoilVariation, GenCell::kSoilSand,    GenCell::kSoilBlackRock, GenCell::kSoilClay,
                          GenCell::kSoilWhiteRock, GenCell::kSoilInverse, GenCell::kSoilRest};
    for (int v = 0; v < 7; ++v)
        std::fill_n(q.SoilVector(v), 4, f[lanes[v]]);
    // The slope part starts below normal.y = 0.9 and is full at 0.8; a flatRoughnessFactor under 1
    // takes its shortfall off the sum.
    q.roughGround =
        Clamp01(Clamp01((1.0f - q.normal.y - 0.1f) * 10.0f) + rough - (1.0f - q.flatRoughnessFactor));
    q.memo |= GenCell::kSoilFields;
}

} // namespace genquery
