/*
 * Turns a ground point's cover shares into at most four material numbers with weights. Road
 * materials are weighed first, then ground materials fill what the road leaves, ploughed fields
 * replace earth and sand, and a noise value splits base materials between two variants. All steps
 * work on one array of 40 weights indexed by material number, and SelectMaterials finally ranks it
 * and writes the strongest four into the GenCell.
 */
#include "worldgen/decor/GenQueryTerms.h"

#include "worldgen/terrain/TerrainShaping.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace genquery {
namespace {

using terrainshaping::Clamp01;

// Ground material numbers.
enum Material : int {
    // The values index both the weight array and kMaterialNames, so the three must stay in step.
    // Numbers 17 to 21 have names but no enumerator; no weight is written for them here, so the
    // mix does not select them.
    kMatEarth = 0, kMatEarth2, kMatDirtFairlyRough, kMatStone, kMatStone2, kMatPebble, kMatSand, kMatSand2, kMatSnow, kMatSnow2, kMatPlough,
    kMatAsphalt, kMatAsphalt2, kMatDirtFlat, kMatDirtRough, kMatRock, kMatRock2, kMatGrass = 22, kMatGrass2, kMatCracked, kMatDirtFairlyFlat,
    kMatBigStone, kMatBigStone2, kMatSteepEarth, kMatSteepStone, kMatHumidEarth, kMatHumidEarth2, kMatRoughEarth, kMatRoughEarth2,
    kMatRoughRock, kMatRoughRock2, kMatWetSand, kMatWetSand2, kMatRoughSand, kMatRoughSand2, kMaterialCount
};

constexpr const char* kMaterialNames[kMaterialCount] = {
    "EARTH",    "EARTH2",     "DIRT_FAIRLY_ROUGH", "STONE",       "STONE2",      "PEBBLE",    "SAND",
    "SAND2",    "SNOW",       "SNOW2",             "PLOUGH",      "ASPHALT",     "ASPHALT2",  "DIRT_FLAT",
    "DIRT_ROUGH", "ROCK",     "ROCK2",             "STEPPENL",    "DESERTNL",    "HILLSNL",   "ROCKNL",
    "PLAINNL",  "GRASS",      "GRASS2",            "CRACKED",     "DIRT_FAIRLY_FLAT", "BIG_STONE", "BIG_STONE2",
    "STEEP_EARTH", "STEEP_STONE", "HUMIDEARTH",    "HUMIDEARTH2", "ROUGHEARTH",  "ROUGHEARTH2", "ROUGHROCK",
    "ROUGHROCK2", "WETSAND",  "WETSAND2",          "ROUGHSAND",   "ROUGHSAND2"};

// The variant that takes a share of each base material by the contrasted decor noise 4.
constexpr std::pair<int, int> kVariants[] = {
    {kMatRoughSand, kMatRoughSand2}, {kMatRoughRock, kMatRoughRock2}, {kMatRoughEarth, kMatRoughEarth2}, {kMatHumidEarth, kMatHumidEarth2},
    {kMatAsphalt, kMatAsphalt2},     {kMatRock, kMatRock2},           {kMatGrass, kMatGrass2},           {kMatEarth, kMatEarth2},
    {kMatStone, kMatStone2},         {kMatSnow, kMatSnow2},           {kMatBigStone, kMatBigStone2}};
constexpr int kRuleNoise4 = 11;
constexpr float kMaterialTaken = 0.025f;

void RoadMaterials(const GenCell& q, float (&w)[kMaterialCount])
{
    w[kMatAsphalt] = q.roadBumpAlpha * q.road;
    const float d = (1.0f - q.roadBumpAlpha) * q.road;
    // Roughness slides across four dirt materials centred at r = 0, 1, 2 and 3, with neighbours
    // overlapping. A roughRoad of 0.5 gives r = 1.5, which is half fairly flat and half fairly
    // rough, so the shares still add up to d.
    const float r = 3.0f * q.roughRoad;
    w[kMatDirtFlat] = Clamp01(1.0f - r) * d;
    w[kMatDirtFairlyFlat] = Clamp01(1.0f - std::fabs(1.0f - r)) * d;
    w[kMatDirtFairlyRough] = Clamp01(1.0f - std::fabs(2.0f - r)) * d;
    w[kMatDirtRough] = Clamp01(1.0f - std::fabs(3.0f - r)) * d;
}

// Cover, steep ground and roughness once the road is in.
void GroundMaterials(const GenCell& q, float (&w)[kMaterialCount])
{
    const float d = (1.0f - q.roadBumpAlpha) * q.road;
    const float t = Clamp01(q.smoothGround - q.road);
    const float k = 1.0f - t;
    w[kMatCracked] = t;
    w[kMatGrass] = q.grass * q.surfaceHumidity * k;
    w[kMatRock] = Clamp01(q.granite - q.pebbles - q.stones - q.grass) * k;
    w[kMatPebble] = q.pebbles * k;
    w[kMatStone] = q.stones * k;
    w[kMatSnow] = q.snow * k;
    w[kMatSand] = q.sandTexture * k;
    // mx is the strongest single cover, not the sum. Earth gets only 1 - mx, and that remainder is
    // divided below among steep, rough, humid and plain earth without loss.
    float mx = d;
    for (const int m : std::initializer_list<int>{kMatGrass, kMatCracked, kMatPebble, kMatSnow, kMatStone, kMatAsphalt, kMatRock, kMatSand})
        mx = std::max(mx, w[m]);
    // Level ground gives 1, a slope of about 30 degrees or more gives 0, and normal.y = 0.933
    // gives 0.5.
    const float c = Clamp01((q.normal.y - 0.866f) * 7.4626865f);
    const float u = Clamp01(1.0f - c - q.sandTexture);
    const float g = 1.0f - u;
    const float rough = q.roughGround;
    const float h = 1.0f - rough;
    const float bare = 1.0f - mx;
    w[kMatSteepEarth] = u * bare;
    // Has to read stone and pebble before both are scaled by g further down.
    w[kMatSteepStone] = u * (w[kMatStone] + w[kMatPebble]);
    w[kMatPebble] *= g;
    w[kMatRoughEarth] = bare * g * rough;
    const float e = bare * g * h;
    w[kMatHumidEarth] = q.surfaceHumidity * e;
    w[kMatEarth] = (1.0f - q.surfaceHumidity) * e;
    // The rough share is taken before the plain one is reduced, so the two add up to the old
    // weight. Rock follows the same order.
    w[kMatRoughSand] = w[kMatSand] * rough;
    w[kMatSand] *= h;
    w[kMatStone] *= g * h;
    w[kMatBigStone] = w[kMatStone] * rough;
    w[kMatRoughRock] = w[kMatRock] * rough;
    w[kMatRock] *= h;
}

} // namespace

const char* GroundMaterialName(uint8_t id)
{
    // Also covers 255, the number SelectMaterials writes into empty places.
    return id < kMaterialCount ? kMaterialNames[id] : "-";
}

void SelectMaterials(const float (&weights)[40], GenCell& q)
{
    // With weights A 0.3, B 0.3 and C 0.5, C is exchanged with A and the order becomes C, B, A, so
    // B now precedes its equal A.
    int ids[kMaterialCount];
    int taken = 0;
    float sum = 0.0f;
    for (int m = 0; m < kMaterialCount; ++m) {
        if (weights[m] > kMaterialTaken) {
            ids[taken++] = m;
            sum += weights[m];
        }
    }
    // An exchange ordering, not a stable sort: equal weights keep their order only until a larger
    // later one is exchanged past them.
    for (int i = 0; i < taken; ++i)
        for (int j = i + 1; j < taken; ++j)
            if (weights[ids[j]] > weights[ids[i]])
                std::swap(ids[i], ids[j]);
    for (int k = 0; k < 4; ++k) {
        // The sum covers all materials taken, not just the four kept: 0.5, 0.3, 0.1, 0.05 and 0.05
        // store weights that add up to 0.95. With nothing taken the division is never reached, and
        // all four places get weight 0 and number 255.
        q.materialWeights[k] = k < taken ? weights[ids[k]] / sum : 0.0f;
        q.materialIds[k] = k < taken ? static_cast<uint8_t>(ids[k]) : uint8_t{255};
    }
}

void EvalQueryMaterialMix(GenCell& q, DecorObjectParameters& block)
{
    for (const uint32_t bit : {GenCell::kFields, GenCell::kHumidity, GenCell::kNormal, GenCell::kStones,
                               GenCell::kGrass, GenCell::kSoilFields, GenCell::kSmoothGround, GenCell::kSnow,
                               GenCell::kRoad, GenCell::kGranite, GenCell::kSand})
        Ensure(q, block, bit);
    float w[kMaterialCount] = {};
    RoadMaterials(q, w);
    GroundMaterials(q, w);
    // Done before the variant split, so that ploughed ground leaves nothing in EARTH or SAND to be
    // divided.
    if (q.fieldKind == GenCell::kPloughedField) {
        w[kMatPlough] = std::min(1.0f, w[kMatEarth] + w[kMatSand]);
        w[kMatEarth] = w[kMatSand] = 0.0f;
    }
    const float n4 = RuleSlot(q, block, kRuleNoise4);
    for (const auto& [base, variant] : kVariants) {
        if (w[base] > kMaterialTaken) {
            // The variant must be written first, from the undivided base: 0.4 with n4 = 0.7
            // becomes 0.12 and 0.28. A part that ends at 0.025 or less is dropped by
            // SelectMaterials.
            w[variant] = w[base] * (1.0f - n4);
            w[base] *= n4;
        }
    }
    if (w[kMatSand] > kMaterialTaken) {
        Ensure(q, block, GenCell::kWaterLevel);
        // Sand is handled apart from kVariants because water chooses its pair. It stays dry
        // without water or where the water lies at least 1 unit below the bed; otherwise all of it
        // moves to the two wet materials.
        if (q.waterLevel <= 0.0f || q.waterLevel <= q.waterBed - 1.0f) {
            w[kMatSand2] = w[kMatSand] * (1.0f - n4);
            w[kMatSand] *= n4;
        } else {
            w[kMatWetSand2] = w[kMatSand] * (1.0f - n4);
            w[kMatWetSand] = w[kMatSand] * n4;
            w[kMatSand] = 0.0f;
        }
    }
    SelectMaterials(w, q);
    q.memo |= GenCell::kMaterialMix;
}

} // namespace genquery
