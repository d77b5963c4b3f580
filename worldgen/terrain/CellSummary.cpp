#include "worldgen/terrain/CellSummary.h"

#include "engine/maths/ColorPack.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenCell.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

constexpr int32_t kSummaryRowStride = 160;
constexpr float kQuantisedScale = 64.0f;
constexpr float kThickSlack = 0.001f;
// The cell sizes along x and z among the block's layer settings.
constexpr int kSummarySizeX = 4;
constexpr int kSummarySizeZ = 6;

uint8_t QuantisedByte(float v, bool rounded)
{
    const float q = std::floor(v * kQuantisedScale + (rounded ? 0.5f : 0.0f));
    return static_cast<uint8_t>(std::clamp(q, 0.0f, 255.0f));
}

uint8_t WeightByte(float w)
{
    return static_cast<uint8_t>(std::clamp(std::floor(w * 255.0f + 0.5f), 0.0f, 255.0f));
}

} // namespace

Float4 CellSummary::Colour(int k) const
{
    const uint32_t c = colours[k];
    const auto channel = [c](int shift) { return static_cast<float>((c >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

void CellSummary::SetColour(int k, const Float4& colour)
{
    colours[k] = PackColorARGB(colour.x, colour.y, colour.z, colour.w);
}

void CellSummary::StoreTopBottom(float a, float b, float c)
{
    thick = b - c > kThickSlack ? 1 : 0;
    top = a + b;
    bottom = top - c;
}

void CellSummary::SetQuantised(int i, float v)
{
    if (i < kQuantisedA)
        quantisedA[i] = QuantisedByte(v, false);
    else
        quantisedB[i - kQuantisedA] = QuantisedByte(v, i == kQuantisedA + kQuantisedB - 1);
}

float CellSummary::Quantised(int i) const
{
    const uint8_t b = i < kQuantisedA ? quantisedA[i] : quantisedB[i - kQuantisedA];
    return static_cast<float>(b) / kQuantisedScale;
}

float CellSummary::MaterialWeight(uint8_t material) const
{
    for (int i = 0; i < 4; ++i)
        if (materialIds[i] == material)
            return static_cast<float>(materialWeights[i]) / 255.0f;
    return 0.0f;
}

void CellSummary::ClearMaterials()
{
    roadMaterial = 0;
    std::fill(std::begin(materialWeights), std::end(materialWeights), uint8_t{0});
    materialIds[0] = 0;
    materialIds[1] = 0;
}

CellThickness GetThickness(const CellSummary& summary, float y)
{
    if (summary.thick == 0)
        return {};
    return {summary.top - summary.bottom, summary.top - y};
}

int32_t CellSummarySlot(int32_t x, int32_t z)
{
    const int64_t slot = (static_cast<int64_t>(x) + int64_t{kSummaryRowStride} * z) %
                         DecorObjectParameters::kRuleRecords;
    return static_cast<int32_t>(slot < 0 ? slot + DecorObjectParameters::kRuleRecords : slot);
}

void PackCellSummary(const GenCell& cell, CellSummary& summary)
{
    // The colours the decor layers tint with, the road colour last.
    const Float4* colours[CellSummary::kColours] = {&cell.blendA, &cell.blendB,  &cell.colour,
                                                    &cell.colourB, &cell.colourC, &cell.roadColour};
    for (int k = 0; k < CellSummary::kColours; ++k)
        summary.SetColour(k, *colours[k]);
    // The road's texture coordinates and paving go through unchanged.
    const float values[CellSummary::kValues] = {cell.roadLane, cell.roadArc, cell.pavedCover, cell.roadClearance};
    std::copy(std::begin(values), std::end(values), std::begin(summary.values));
    // The layer the ground is made of: the point, the road's fade depth over it and its core depth.
    summary.StoreTopBottom(cell.position.y, cell.roadFadeDepth, cell.roadCoreDepth);
    summary.roadMaterial = cell.roadMaterial;
    for (int i = 0; i < 4; ++i) {
        summary.materialWeights[i] = WeightByte(cell.materialWeights[i]);
        summary.materialIds[i] = cell.materialIds[i];
    }
    const float quantised[CellSummary::kQuantisedA + CellSummary::kQuantisedB] = {
        cell.roadVegetation, cell.roadMaterialWeight, cell.roadNoise, cell.roadDitch, cell.roadJunction,
        cell.flatWeight,     cell.terrainMask,        cell.slopeAngle, cell.floatResult};
    for (int i = 0; i < CellSummary::kQuantisedA + CellSummary::kQuantisedB; ++i)
        summary.SetQuantised(i, quantised[i]);
    summary.spare = cell.byteResult;
}

bool LookupCellSummary(int32_t x, int32_t z, CellSummaryRequest& request, DecorObjectParameters& block,
                       const GroundQuery* preset)
{
    if (block.Owner() == nullptr)
        return false;
    uint8_t* slot = nullptr;
    if (uint8_t* cache = block.RuleCache()) {
        slot = cache + size_t(CellSummarySlot(x, z)) * DecorObjectParameters::kRuleRecordBytes;
        CellSummary held;
        std::memcpy(&held, slot, sizeof held);
        if (held.keyX == x && held.keyZ == z) {
            request.summary = held;
            return true;
        }
    }
    GenCell cell;
    cell.position = {static_cast<float>(x) * block.LayerSettingA(kSummarySizeX), request.height,
                     static_cast<float>(z) * block.LayerSettingA(kSummarySizeZ), 0.0f};
    // The request's eight words are the cell's normal followed by its four input words.
    cell.normal = {std::bit_cast<float>(request.inputs[0]), std::bit_cast<float>(request.inputs[1]),
                   std::bit_cast<float>(request.inputs[2]), std::bit_cast<float>(request.inputs[3])};
    std::copy(std::begin(request.inputs) + 4, std::end(request.inputs), std::begin(cell.inputs));
    cell.inputFloat = request.inputFloat;
    cell.memo = request.memo;
    cell.memoNext = request.memoNext;
    if (preset)
        cell.query = *preset;
    cell.EvaluateAll(block);
    CellSummary packed;
    packed.keyX = x;
    packed.keyZ = z;
    PackCellSummary(cell, packed);
    if (slot)
        std::memcpy(slot, &packed, sizeof packed);
    request.summary = packed;
    return true;
}
