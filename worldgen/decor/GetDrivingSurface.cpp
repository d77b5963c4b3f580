/*
 * Turns a world point into surface shares, a ground colour and a water depth by way of one lattice
 * cell. GetDrivingSurface rounds the point to cell keys and looks for them in a direct-mapped
 * cache; on a miss it goes through CellQuery, EvalGenQuery and FillGroundShares, in that order,
 * and stores the record. The height test and the depth use the point itself on each call, so two
 * points of one cell can still get different answers. The cache and the evaluation counter belong
 * to the block and are changed here without a lock.
 */
#include "worldgen/decor/GetDrivingSurface.h"

#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GridIndex.h"
#include "worldgen/terrain/TerrainShaping.h"

#include <algorithm>
#include <cstring>

namespace {

// Indexed directly by the surface number, so the order must stay that of DrivingSurface.
constexpr const char* kSurfaceNames[kDrivingSurfaceCount] = {
    "SP_TARMAC",    "SP_FLATDIRTROAD", "SP_ROUGHDIRTROAD", "SP_FLATEARTH",  "SP_ROUGHEARTH",    "SP_FLATROCK",
    "SP_ROUGHROCK", "SP_SMALLSTONES",  "SP_BIGSTONES",     "SP_FLATSAND",   "SP_ROUGHSAND",     "SP_FLATGRASS",
    "SP_ROUGHGRASS", "SP_FLATICE",     "SP_ROUGHICE",      "SP_FLATHARDSNOW", "SP_ROUGHHARDSNOW", "SP_SOFTSNOW"};
// Stands in for a water level in a dry cell: far enough down that the water term of the depth
// comes to 0 at ordinary heights.
constexpr float kDryCell = -10000.0f;
constexpr int kSmoothGroundMachine = 18;
constexpr uint32_t kSurfaceGroups = GenCell::kSoilFields | GenCell::kWater | GenCell::kSnow | GenCell::kRoad |
                                    GenCell::kGrass | GenCell::kGranite | GenCell::kStones | GenCell::kSand |
                                    GenCell::kFinalColours;

// Writes no entry for ice or hard snow, so the caller must clear the array first. With road and
// tarmac 1 and no smooth ground, a is 1 and open is 0, which leaves tarmac alone.
void DryShares(const GenCell& q, float* s)
{
    // Only the smooth ground in excess of the road counts. Smooth 0.8 on road 0.5 gives c 0.3, a
    // 0.7, b 0.5 and so open 0.35, the factor of the off-road surfaces.
    const float c = terrainshaping::Clamp01(q.smoothGround - q.road);
    const float a = 1.0f - c;
    const float b = 1.0f - q.road;
    const float rough = q.roughGround;
    const float open = a * b;
    s[SP_TARMAC] = q.tarmac * a * q.road;
    s[SP_FLATDIRTROAD] = terrainshaping::Clamp01((1.0f - q.roughRoad) * (1.0f - q.tarmac) * q.road + c);
    s[SP_ROUGHDIRTROAD] = (1.0f - q.tarmac) * a * q.roughRoad * q.road;
    // Earth is what the other covers leave: grass 0.5 and rock 0.2 with nothing else make it 0.3
    // of the open ground.
    const float earth = (1.0f - q.grass - q.rock - q.stones - q.pebbles - q.sandTexture - q.snow) * open;
    s[SP_FLATEARTH] = earth * (1.0f - rough);
    s[SP_ROUGHEARTH] = earth * rough;
    s[SP_FLATROCK] = q.rock * open * (1.0f - rough);
    s[SP_ROUGHROCK] = q.rock * open * rough;
    s[SP_SMALLSTONES] = q.pebbles * open;
    s[SP_BIGSTONES] = q.stones * open;
    s[SP_FLATSAND] = q.sandTexture * open * (1.0f - rough);
    s[SP_ROUGHSAND] = q.sandTexture * open * rough;
    // Reads the tarmac share, so that entry must be written before this line.
    const float grass = q.groundGrass * (1.0f - s[SP_TARMAC]) * open;
    s[SP_FLATGRASS] = grass * (1.0f - rough);
    s[SP_ROUGHGRASS] = grass * rough;
    s[SP_SOFTSNOW] = q.snow * open;
}

// Builds the position from the keys alone, so a record does not depend on which point of the cell
// asked first.
GenCell CellQuery(DecorObjectParameters& block, const int32_t (&keys)[4])
{
    const GroundSharesGeometry& g = block.groundShares;
    float lanes[4];
    float picked[4];
    for (int i = 0; i < 4; ++i)
        lanes[i] = g.cellSize[i] * static_cast<float>(keys[i]);
    // Each selector names the lane that feeds one coordinate, and one outside 0 to 3 gives 0:
    // selectors 0, -1, 2, 3 keep x, z and w and set y to 0.
    for (int i = 0; i < 4; ++i)
        picked[i] = g.selectors[i] >= 0 && g.selectors[i] < 4 ? lanes[g.selectors[i]] : 0.0f;
    GenCell q;
    q.position = {picked[0], picked[1], picked[2], picked[3]};
    // The raw smooth-ground layer, preset so that the query does not clamp it.
    FractalMachine& smooth = block.MachineAt(kSmoothGroundMachine);
    q.smoothGround = smooth.IsValid() ? smooth.Evaluate(q.position.x, q.position.z) : 0.0f;
    // The memo bit marks the smooth ground as already evaluated, so it has to be set together with
    // the value.
    q.memo = GenCell::kSmoothGround;
    return q;
}

} // namespace

const char* DrivingSurfaceName(int s)
{
    return s >= 0 && s < kDrivingSurfaceCount ? kSurfaceNames[s] : "-";
}

void FillGroundShares(const GenCell& q, GroundSharesRecord& record)
{
    float* s = record.shares;
    std::fill_n(s, kDrivingSurfaceCount, 0.0f);
    // Up to 0.01 of water still counts as dry.
    if (q.waterLevel <= q.waterBed + 0.01f) {
        record.waterReference = kDryCell;
        DryShares(q, s);
    } else {
        // Puts the water's depth on top of the cell's height: level 12 over bed 10 at height 50
        // gives 52.
        record.waterReference = q.waterLevel + q.position.y - q.waterBed;
        s[SP_TARMAC] = 1.0f;
    }
    float sum = 0.0f;
    for (int i = 0; i < kDrivingSurfaceCount; ++i) {
        s[i] = terrainshaping::SCurve2(s[i]);
        sum += s[i];
    }
    // When no surface has a share the zeros stay, which avoids dividing by zero.
    if (sum > 0.0f)
        for (int i = 0; i < kDrivingSurfaceCount; ++i)
            s[i] /= sum;
    const Float4& c = q.groundGrassColour;
    record.groundColour[0] = c.x;
    record.groundColour[1] = c.y;
    record.groundColour[2] = c.z;
    record.groundColour[3] = c.w;
    record.cellHeight = q.position.y;
    record.puddle = q.puddle;
}

void GetDrivingSurface(DecorObjectParameters& block, const Float4& p, float* shares, Float4& colour, float& depth)
{
    const GroundSharesGeometry& g = block.groundShares;
    const float lanes[4] = {p.x, p.y, p.z, p.w};
    int32_t keys[4];
    // Adding 0.5 before the floor rounds to the nearest cell, also below zero: with scale 0.5, 3.2
    // gives key 2 and -3.2 gives -2.
    for (int i = 0; i < 4; ++i)
        keys[i] = FloorToGridIndex(lanes[i] * g.scale[i] + 0.5f);
    GroundSharesRecord record{};
    uint32_t* words = block.CellCache();
    uint32_t* slot = nullptr;
    if (words != nullptr) {
        // Unsigned arithmetic lets negative keys wrap, and the mask needs a power-of-two record
        // count. Keys x 3, z 2 and x 35, z 1 both land on 67, so the stored keys must be compared
        // before a record is used.
        const uint32_t index = (static_cast<uint32_t>(keys[2]) * 32u + static_cast<uint32_t>(keys[0])) &
                               static_cast<uint32_t>(DecorObjectParameters::kCellRecords - 1);
        slot = words + size_t{index} * DecorObjectParameters::kCellRecordWords;
        // The cache is a block of words: records are copied in and out rather than aliased.
        std::memcpy(&record, slot, sizeof record);
    }
    if (slot == nullptr || record.keyX != keys[0] || record.keyZ != keys[2]) {
        record.keyX = keys[0];
        record.keyZ = keys[2];
        GenCell q = CellQuery(block, keys);
        EvalGenQuery(q, block, kSurfaceGroups);
        FillGroundShares(q, record);
        ++block.groundShareEvaluations;
        if (slot != nullptr)
            std::memcpy(slot, &record, sizeof record);
    }
    if (p.y <= record.cellHeight + 1.0f) {
        std::copy_n(record.shares, kDrivingSurfaceCount, shares);
        colour = {record.groundColour[0], record.groundColour[1], record.groundColour[2], record.groundColour[3]};
    } else {
        std::fill_n(shares, kDrivingSurfaceCount, 0.0f);
        shares[SP_TARMAC] = 1.0f;
        colour = {0.5f, 0.5f, 0.5f, 1.0f};
    }
    // Water over the point and the puddle beyond 0.05 add up, less 0.01. A dry cell with a puddle
    // of 0.25 gives 0.19, and small remainders below zero become 0.
    const float d = std::max(0.0f, record.waterReference - p.y) + std::max(0.0f, record.puddle - 0.05f) - 0.01f;
    depth = d > 0.0f ? d : 0.0f;
}
