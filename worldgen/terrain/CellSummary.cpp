/*
 * Packs evaluated ground queries into small records, caches them by landscape cell and unpacks
 * them into queries again. FillQueryFromCellCache hands its inputs to LookupCellSummary, which
 * answers from the cell's slot or evaluates a GenCell, packs it with PackCellSummary and stores
 * it. Packing and unpacking have to stay mirror images in scales, colour order and the meaning of
 * the water values. The cache belongs to the DecorObjectParameters block, and without one each
 * lookup evaluates afresh.
 */
#include "worldgen/terrain/CellSummary.h"

#include "engine/maths/ColorPack.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenCell.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kSummaryRowStride = 160;
constexpr float kQuantisedScale = 64.0f;
constexpr float kWaterSlack = 0.001f;
// The cell sizes along x and z among the block's layer settings.
constexpr int kSummarySizeX = 4;
constexpr int kSummarySizeZ = 6;

// Stores a value in steps of 1/64, clamped to the range 0 to 255/64, about 3.98. Rounding down
// turns 0.995 (63.68 steps) into 63, read back as 0.984375; rounding to nearest gives 64, read
// back as 1.
uint8_t QuantisedByte(float v, bool rounded)
{
    const float q = std::floor(v * kQuantisedScale + (rounded ? 0.5f : 0.0f));
    return static_cast<uint8_t>(std::clamp(q, 0.0f, 255.0f));
}

float Unquantised(uint8_t b) { return static_cast<float>(b) / kQuantisedScale; }

uint8_t WeightByte(float w)
{
    return static_cast<uint8_t>(std::clamp(std::floor(w * 255.0f + 0.5f), 0.0f, 255.0f));
}

// The colours in the sample's order.
Float4 GenCell::* const kSummaryColours[6] = {&GenCell::groundColour, &GenCell::groundGrassColour,
                                               &GenCell::forestFloorColour, &GenCell::waterColour,
                                               &GenCell::grassColour, &GenCell::roadColour};

} // namespace

Float4 SummaryColour(const CellSummary& summary, int k)
{
    const uint32_t c = summary.colours[k];
    // The shifts put red, green and blue in x, y and z and alpha in w, the order in which
    // SetSummaryColour passes them to PackColorARGB.
    const auto channel = [c](int shift) { return static_cast<float>((c >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

void SetSummaryColour(CellSummary& summary, int k, const Float4& colour)
{
    summary.colours[k] = PackColorARGB(colour.x, colour.y, colour.z, colour.w);
}

CellThickness GetThickness(const CellSummary& summary, float y)
{
    if (summary.waterFlag == 0)
        return {};
    return {summary.waterB, summary.waterA - y};
}

int32_t CellSummarySlot(int32_t x, int32_t z)
{
    // The sum is formed in 64 bits so that a large row cannot overflow. The remainder takes the
    // sign of the sum, so cell (-1, 0) gives -1 and is moved up to slot 25599.
    const int64_t slot = (static_cast<int64_t>(x) + int64_t{kSummaryRowStride} * z) %
                         DecorObjectParameters::kRuleRecords;
    return static_cast<int32_t>(slot < 0 ? slot + DecorObjectParameters::kRuleRecords : slot);
}

void PackCellSummary(const GenCell& cell, CellSummary& summary)
{
    for (int k = 0; k < 6; ++k)
        SetSummaryColour(summary, k, cell.*kSummaryColours[k]);
    summary.riverCoordinates[0] = cell.riverCoordinates[0];
    summary.riverCoordinates[1] = cell.riverCoordinates[1];
    summary.roadCoordinates[0] = cell.roadCoordinates[0];
    summary.roadCoordinates[1] = cell.roadCoordinates[1];
    // The query's water level is relative to its height, while A and B are absolute, so that a
    // sample can be read at another height. A height of 10, a level of 2 and a bed of 0.5 give A =
    // 12 and B = 11.5.
    summary.waterA = cell.waterLevel + cell.position.y;
    summary.waterB = summary.waterA - cell.waterBed;
    summary.roadId = cell.roadId;
    for (int i = 0; i < 4; ++i) {
        summary.materialWeights[i] = WeightByte(cell.materialWeights[i]);
        summary.materialIds[i] = cell.materialIds[i];
    }
    summary.river = QuantisedByte(cell.riverValue, false);
    summary.roadTextureAlpha = QuantisedByte(cell.roadTextureAlpha, false);
    summary.puddle = QuantisedByte(cell.puddle, false);
    summary.road = QuantisedByte(cell.road, false);
    summary.surfaceHumidity = QuantisedByte(cell.surfaceHumidity, false);
    // The kind is kept in one byte, so only values from 0 to 255 survive the round trip.
    summary.fieldKind = static_cast<uint8_t>(cell.fieldKind);
    summary.tallGrass = QuantisedByte(cell.tallGrass, false);
    summary.grassShade = QuantisedByte(cell.grassShade, false);
    summary.roughGround = QuantisedByte(cell.roughGround, false);
    summary.waterSourceShare = QuantisedByte(cell.waterSourceShare, true);
    summary.waterFlag = cell.waterLevel - cell.waterBed > kWaterSlack ? 1 : 0;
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
        // The record is copied out of the byte buffer rather than read through a cast pointer,
        // which avoids alignment and aliasing trouble.
        std::memcpy(&held, slot, sizeof held);
        // Different cells can share a slot, for example (160, 0) and (0, 1) in slot 160, so both
        // keys are compared. Height, normals and flags are not part of the key: a hit returns the
        // sample as it was first evaluated, whatever the request holds.
        if (held.keyColumn == x && held.keyRow == z) {
            request.summary = held;
            return true;
        }
    }
    GenCell cell;
    // The position comes from the cell's indices, not from the point the caller is at: column 3
    // with a cell size of 8 is evaluated at x = 24.
    cell.position = {static_cast<float>(x) * block.LayerSettingA(kSummarySizeX), request.height,
                     static_cast<float>(z) * block.LayerSettingA(kSummarySizeZ), 1.0f};
    cell.normal = request.normal;
    cell.coarseNormal = request.coarseNormal;
    cell.coarseHeight = request.coarseHeight;
    cell.memo = request.memo;
    cell.inputFlags = request.inputFlags;
    if (preset)
        cell.query = *preset;
    EvalAllQueryBits(cell, block);
    CellSummary packed;
    // PackCellSummary does not write the keys, and without them the stored record could not be
    // recognised on the next lookup.
    packed.keyColumn = x;
    packed.keyRow = z;
    PackCellSummary(cell, packed);
    // Whatever cell held the slot before is overwritten; there is no second place to look.
    if (slot)
        std::memcpy(slot, &packed, sizeof packed);
    request.summary = packed;
    return true;
}

bool FillQueryFromCellCache(GenCell& query, DecorObjectParameters& block, int32_t column, int32_t row,
                            const GroundQuery* sample)
{
    CellSummaryRequest request;
    request.height = query.position.y;
    request.normal = query.normal;
    request.coarseNormal = query.coarseNormal;
    request.coarseHeight = query.coarseHeight;
    request.memo = query.memo;
    request.inputFlags = query.inputFlags;
    // Nothing has been written to query up to here, so a failed lookup leaves it as it was.
    if (!LookupCellSummary(column, row, request, block, sample))
        return false;
    const CellSummary& s = request.summary;
    // Packing walks the same table, so colour k returns to the member it was taken from.
    for (int k = 0; k < 6; ++k)
        query.*kSummaryColours[k] = SummaryColour(s, k);
    if (s.waterFlag != 0) {
        // This undoes the packing at the query's own height: with A = 12, B = 11.5 and y = 11, the
        // bed is 0.5 and the level 1.
        query.waterBed = s.waterA - s.waterB;
        query.waterLevel = s.waterA - query.position.y;
    } else {
        query.waterBed = 0.0f;
        query.waterLevel = 0.0f;
    }
    query.roadId = s.roadId;
    query.waterSourceShare = Unquantised(s.waterSourceShare);
    query.riverCoordinates[0] = s.riverCoordinates[0];
    query.riverCoordinates[1] = s.riverCoordinates[1];
    query.roadCoordinates[0] = s.roadCoordinates[0];
    query.roadCoordinates[1] = s.roadCoordinates[1];
    query.roadTextureAlpha = Unquantised(s.roadTextureAlpha);
    query.puddle = Unquantised(s.puddle);
    query.riverValue = Unquantised(s.river);
    query.road = Unquantised(s.road);
    query.surfaceHumidity = Unquantised(s.surfaceHumidity);
    query.tallGrass = Unquantised(s.tallGrass);
    query.grassShade = Unquantised(s.grassShade);
    query.roughGround = Unquantised(s.roughGround);
    query.fieldKind = s.fieldKind;
    // The four slots as they were packed, weights with their ids: looking a weight up by its
    // slot number as if it were a material id would drop every material above 3.
    for (int i = 0; i < 4; ++i) {
        // Weights use the full byte range, unlike the 1/64 shares: 0.5 is packed as 128 and comes
        // back as about 0.502, so the four need not add up to exactly 1.
        query.materialWeights[i] = static_cast<float>(s.materialWeights[i]) / 255.0f;
        query.materialIds[i] = s.materialIds[i];
    }
    return true;
}
