/*
 * Computes ground records lazily, group by group: EvalGenQuery turns missing memo bits into calls
 * of the installed evaluators, which fill the record and set their bits. EvalContextQuery and
 * EvalAllQueryBits lead into it, for a context and for a whole cell. EvaluateGenCellAt snaps a
 * point to its cell, evaluates a fresh record there and writes it over the caller's. The water
 * depth is read from such a record, while the noise fields come straight from the block's machines
 * and need no evaluators.
 */
#include "worldgen/terrain/GenCell.h"

#include "engine/kernel/EngineCheck.h"
#include "worldgen/terrain/AGW_Altitude.h"
#include "worldgen/terrain/DecorMaker.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GridIndex.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace {

constexpr int kCellNoiseMachine = 2;
constexpr int kRoadFieldAMachine = 5;
constexpr int kRoadFieldBMachine = 6;
constexpr float kUnboundRoadField = 0.5f;
// The block keeps no cell scales of its own yet: cells sit on whole world units, like the
// altitude keys.
constexpr float kGenCellScale = 1.0f;

// The order in which a full evaluation makes sure of the groups: the cell samples' order.
constexpr uint32_t kAllQueryOrder[] = {
    GenCell::kHumidity,    GenCell::kGrassColour, GenCell::kRoad,        GenCell::kFields,
    GenCell::kGrass,       GenCell::kWater,       GenCell::kFinalColours, GenCell::kMaterialMix,
    GenCell::kTerraSample, GenCell::kForest,      GenCell::kDune,        GenCell::kSnow,
    GenCell::kGranite,     GenCell::kFlatArea,    GenCell::kSoilFields,  GenCell::kDetailNoise,
    GenCell::kStones,      GenCell::kSand,        GenCell::kEarthColours, GenCell::kRockColours,
};

int32_t GenCellKey(float v)
{
    // Adding one half before the floor picks the nearest cell: 12.4 gives 12, 12.6 gives 13.
    return FloorToGridIndex(v * kGenCellScale + 0.5f);
}

// Cells around the camera are asked for again and again while it stays: within 80 units of the
// focus they go through the cell cache.
constexpr float kGenCellNearDistanceSq = 6400.0f;

bool IsNearGenCellFocus(const GenCell& cell, const DecorObjectParameters& block)
{
    const GenWorldContext* owner = block.Owner();
    if (owner == nullptr)
        return false;
    const float dx = cell.position.x - owner->Focus().x;
    const float dz = cell.position.z - owner->Focus().z;
    // Squares are compared and height is ignored: dx 48 and dz 64 give 2304 + 4096 = 6400, which
    // still counts as near.
    return dx * dx + dz * dz <= kGenCellNearDistanceSq;
}

GenQueryTerm TermOf(const GenQueryTerms* terms, uint32_t bit)
{
    // bit must not be 0, which would index entry 32 of 32. Of several bits the lowest one chooses:
    // kWater (0x42040) gives entry 6.
    return terms != nullptr ? terms->byBit[std::countr_zero(bit)] : nullptr;
}

} // namespace

void GenCell::ResetRoadOutputs()
{
    // roadNoise keeps its value, because its own memo bit kRoadNoise guards it and no memo bit is
    // cleared here.
    roadColour = Float4{};
    road = 0.0f;
    roadCopy = 0.0f;
    roughRoad = 0.0f;
    tarmac = 0.0f;
    roadCoordinates[0] = 0.0f;
    roadCoordinates[1] = 0.0f;
    roadBumpAlpha = 0.0f;
    roadTextureAlpha = 0.0f;
    puddle = 0.0f;
    roadWidthLimit = 0.0f;
    roadDepthInside = 0.0f;
    roadRoughness = 0.0f;
    roadDust = 0.0f;
    roadBank = 0.0f;
    roadJunction = 0.0f;
    roadSurfaceHeight = 1000000.0f;
    roadId = kNoRoadId;
    roadClearance = 1000.0f;
}

float GenCell::SmoothGroundTerm(DecorObjectParameters& block)
{
    if ((memo & kSmoothGround) != 0)
        return smoothGround;
    if ((query.memo & GroundQuery::kTerrainMask) != 0)
        smoothGround = query.terrainMask;
    else
        smoothGround = AGW_Altitude::SampleTerrainMask(Vec3f(position.x, position.y, position.z), block);
    memo |= kSmoothGround;
    return smoothGround;
}

const GenQueryTerms* InstalledQueryTerms()
{
    return DecorMaker::current != nullptr ? DecorMaker::current->QueryTerms() : nullptr;
}

void EvalGenQuery(GenCell& query, DecorObjectParameters& block, uint32_t mask)
{
    const GenQueryTerms* terms = InstalledQueryTerms();
    // pending is worked out anew after each call, since an evaluator may also have set the bits of
    // groups it needed, and those must not run again.
    for (uint32_t pending = mask & ~query.memo; pending != 0; pending = mask & ~query.memo) {
        // Isolates the lowest set bit: 0x1040 gives 0x40.
        const uint32_t bit = pending & (~pending + 1u);
        const GenQueryTerm term = TermOf(terms, bit);
        // Without an evaluator the bit never becomes set and the request would never end.
        ENGINE_CHECK(term != nullptr, "EvalGenQuery asked for a bit that no installed group sets");
        term(query, block);
    }
}

void EvalContextQuery(GenWorldContext& context, GenCell& query, uint32_t mask)
{
    EvalGenQuery(query, context.Parameters(), mask);
}

void EvalAllQueryBits(GenCell& query, DecorObjectParameters& block)
{
    const GenQueryTerms* terms = InstalledQueryTerms();
    if (terms == nullptr)
        return;
    for (const uint32_t bits : kAllQueryOrder) {
        if ((query.memo & bits) != bits && TermOf(terms, bits) != nullptr)
            EvalGenQuery(query, block, bits);
    }
}

float WaterDepthOf(const GenCell& query, float py)
{
    const float d = query.waterLevel - query.waterBed;
    // With level 5, bed 3, position.y 10 and py 10.5 the surface lies at 12 and 1.5 remains above;
    // a puddle of 0.25 then adds 0.2. A column thinner than 0.000001 counts as dry.
    const float above = d >= 0.000001f ? std::max(0.0f, (query.position.y + d) - py) : 0.0f;
    return above + std::max(0.0f, query.puddle - 0.05f);
}

float WaterDepthAt(GenWorldContext& context, const Float4& p)
{
    // Has to come before the query, which would stop the program at the first bit without an
    // evaluator.
    if (InstalledQueryTerms() == nullptr)
        return 0.0f;
    GenCell query;
    query.position = p;
    EvalContextQuery(context, query, GenCell::kRoad | GenCell::kWaterLevel);
    return WaterDepthOf(query, p.y);
}

float GenCell::EvalNoiseField(GroundQuery& record, float x, float z, DecorObjectParameters& block)
{
    // x and z are no part of the cache slot, so a record must stay with one point.
    return record.Cached(record.cellNoiseField, GroundQuery::kCellNoiseField, [&] {
        FractalMachine& machine = block.MachineAt(kCellNoiseMachine);
        return machine.IsValid() ? machine.Evaluate(x, z) : 0.0f;
    });
}

float GenCell::EvalFieldA(float x, float z, DecorObjectParameters& block)
{
    return EvalRoadField(FieldAMachine(block), x, z);
}

float GenCell::EvalFieldB(float x, float z, DecorObjectParameters& block)
{
    return EvalRoadField(FieldBMachine(block), x, z);
}

FractalMachine& GenCell::FieldAMachine(DecorObjectParameters& block)
{
    return block.MachineAt(kRoadFieldAMachine);
}

FractalMachine& GenCell::FieldBMachine(DecorObjectParameters& block)
{
    return block.MachineAt(kRoadFieldBMachine);
}

float GenCell::EvalRoadField(FractalMachine& machine, float x, float z)
{
    // Evaluate may write the machine's patch cache, so two threads must not share one machine.
    return machine.IsValid() ? machine.Evaluate(x, 0.0f, z, 0.0f) : kUnboundRoadField;
}

GenCell GenCell::FreshFrom(const GenCell& cell, int32_t keyX, int32_t keyZ, const GroundQuery* preset)
{
    GenCell fresh;
    fresh.position = {static_cast<float>(keyX) / kGenCellScale, cell.position.y,
                      static_cast<float>(keyZ) / kGenCellScale, 1.0f};
    fresh.normal = cell.normal;
    fresh.coarseNormal = cell.coarseNormal;
    fresh.coarseHeight = cell.coarseHeight;
    // Groups whose bits are copied here are not evaluated again, though most results stay behind:
    // with kGrass set, grass would not be computed. Only bits whose values come along, such as
    // kNormal, belong in the caller's memo.
    fresh.memo = cell.memo;
    fresh.inputFlags = cell.inputFlags;
    fresh.subtractRock = cell.subtractRock;
    if (preset)
        fresh.query = *preset;
    return fresh;
}

void EvaluateGenCellAt(GenCell& cell, DecorObjectParameters& block, const GroundQuery* preset, bool nearAllowed)
{
    const int32_t keyX = GenCellKey(cell.position.x);
    const int32_t keyZ = GenCellKey(cell.position.z);
    if (block.CellCache() != nullptr && (nearAllowed || IsNearGenCellFocus(cell, block))) {
        GenCell::EvaluateCachedCell(cell, keyX, keyZ, preset, block);
        return;
    }
    GenCell fresh = GenCell::FreshFrom(cell, keyX, keyZ, preset);
    EvalAllQueryBits(fresh, block);
    // Assigned last, so preset may point at cell.query; the caller's x and z become the snapped
    // ones.
    cell = fresh;
}
