#include "worldgen/terrain/GenCell.h"

#include "worldgen/terrain/AGW_Altitude.h"
#include "worldgen/terrain/AGW_TerraRoad.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GridIndex.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kCellNoiseMachine = 2;
constexpr int kRoadFieldAMachine = 5;
constexpr int kRoadFieldBMachine = 6;
constexpr float kUnboundRoadField = 0.5f;
// The block keeps no cell scales of its own yet: cells sit on whole world units, like the
// altitude keys.
constexpr float kGenCellScale = 1.0f;

using GenCellTerm = void (*)(GenCell&, DecorObjectParameters&);

// The road query: what the roads do to the ground here, once per cell.
void GenCellRoadInfluence(GenCell& cell, DecorObjectParameters& block)
{
    GenWorldContext* owner = block.Owner();
    if (owner == nullptr)
        return;
    cell.roadClearance = owner->Road().GroundInfluence(cell);
    cell.memo |= GenCell::kRoadInfluence;
}

struct GenCellStep {
    uint32_t bits;
    GenCellTerm term;   ///< null until the decor builds the term
};

// The order in which the terms feed each other; each later term may read the earlier ones.
constexpr GenCellStep kGenCellSteps[] = {
    {GenCell::kSlopeBlend, nullptr},       {GenCell::kOccludedGround, nullptr},
    {GenCell::kRoadInfluence, GenCellRoadInfluence},    {GenCell::kPerturbation, nullptr},
    {GenCell::kGrassShares, nullptr},      {GenCell::kTerrainShape, nullptr},
    {GenCell::kFinalMix, nullptr},         {GenCell::kDerivedShares, nullptr},
    {GenCell::kTerraformSample, nullptr},  {GenCell::kLayerAltitude, nullptr},
    {GenCell::kDuneShare, nullptr},        {GenCell::kAltitudeCover, nullptr},
    {GenCell::kGraniteShare, nullptr},     {GenCell::kFlatInfluence, nullptr},
    {GenCell::kMaterialWeights, nullptr},  {GenCell::kNoiseDetail, nullptr},
    {GenCell::kStoneShares, nullptr},      {GenCell::kCombinedCover, nullptr},
    {GenCell::kGroundColour, nullptr},     {GenCell::kBlendWeights, nullptr},
};

int32_t GenCellKey(float v)
{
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
    return dx * dx + dz * dz <= kGenCellNearDistanceSq;
}

} // namespace

void GenCell::ResetRoadOutputs()
{
    roadColour = Float4{};
    roadMaterial = kNoRoadMaterial;
    lowestRoadHeight = 1000000.0f;
    roadDistance = 1000.0f;
    pavedCover = 0.0f;
    roadVegetation = 0.0f;
    roadLane = 0.0f;
    roadArc = 0.0f;
    roadMaterialWeight = 0.0f;
    roadNoise = 0.0f;
    roadFadeWidth = 0.0f;
    roadFadeDepth = 0.0f;
    roadCoreDepth = 0.0f;
    roadDitch = 0.0f;
    roadJunction = 0.0f;
}

void GenCell::ResetColourOutputs()
{
    resetWords[0] = 0;
    resetWords[1] = 0;
    resetColour = Float4{0.0f, 0.0f, 0.0f, 1.0f};
}

float GenCell::TerrainMaskTerm(DecorObjectParameters& block)
{
    if ((memo & kTerrainMask) != 0)
        return terrainMask;
    if ((query.memo & GroundQuery::kTerrainMask) != 0)
        terrainMask = query.terrainMask;
    else
        terrainMask = AGW_Altitude::SampleTerrainMask(Vec3f(position.x, position.y, position.z), block);
    memo |= kTerrainMask;
    return terrainMask;
}

void GenCell::EvaluateAll(DecorObjectParameters& block)
{
    for (const GenCellStep& step : kGenCellSteps) {
        // A term with several bits runs unless every one of them is set.
        if ((memo & step.bits) != step.bits && step.term)
            step.term(*this, block);
    }
}

float GenCell::EvalNoiseField(GroundQuery& record, float x, float z, DecorObjectParameters& block)
{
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
    return machine.IsValid() ? machine.Evaluate(x, 0.0f, z, 0.0f) : kUnboundRoadField;
}

GenCell GenCell::FreshFrom(const GenCell& cell, int32_t keyX, int32_t keyZ, const GroundQuery* preset)
{
    GenCell fresh;
    fresh.position = {static_cast<float>(keyX) / kGenCellScale, cell.position.y,
                      static_cast<float>(keyZ) / kGenCellScale, 0.0f};
    fresh.normal = cell.normal;
    std::copy(std::begin(cell.inputs), std::end(cell.inputs), std::begin(fresh.inputs));
    fresh.inputFloat = cell.inputFloat;
    fresh.memo = cell.memo;
    fresh.memoNext = cell.memoNext;
    fresh.floatResult = 0.0f;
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
    fresh.EvaluateAll(block);
    cell = fresh;
}
