#include "worldgen/terrain/GenCell.h"

#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenCellCacheRecord.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Direct-mapped like the altitude cache: neighbouring keys land in neighbouring records, and a
// collision simply replaces the record.
constexpr uint32_t kCellCacheStride = 32;

uint32_t CellCacheSlot(int32_t keyX, int32_t keyZ)
{
    const uint32_t mixed = static_cast<uint32_t>(keyX) + static_cast<uint32_t>(keyZ) * kCellCacheStride;
    return mixed & static_cast<uint32_t>(DecorObjectParameters::kCellRecords - 1);
}

void CopyFloat4(const Float4& from, float (&to)[4])
{
    to[0] = from.x;
    to[1] = from.y;
    to[2] = from.z;
    to[3] = from.w;
}

Float4 ToFloat4(const float (&from)[4]) { return {from[0], from[1], from[2], from[3]}; }

bool CellRecordAnswers(const GenCellCacheRecord& record, int32_t keyX, int32_t keyZ, const GenCell& request)
{
    float normal[4];
    float coarse[4];
    CopyFloat4(request.normal, normal);
    CopyFloat4(request.coarseNormal, coarse);
    return record.keyX == keyX && record.keyZ == keyZ && record.memoIn == request.memo &&
           std::memcmp(record.normalIn, normal, sizeof normal) == 0 &&
           std::memcmp(record.inputsIn, coarse, sizeof coarse) == 0;
}

void RestoreCellResults(const GenCellCacheRecord& record, GenCell& cell)
{
    cell.groundColour = ToFloat4(record.groundColour);
    cell.groundGrassColour = ToFloat4(record.groundGrassColour);
    std::copy(std::begin(record.materialWeights), std::end(record.materialWeights), std::begin(cell.materialWeights));
    std::copy(std::begin(record.materialIds), std::end(record.materialIds), std::begin(cell.materialIds));
    cell.smoothGround = record.smoothGround;
    cell.slopeAngle = record.slopeAngle;
    cell.memo = record.memoOut;
}

GenCellCacheRecord RecordCellResults(int32_t keyX, int32_t keyZ, const GenCell& request, const GenCell& result)
{
    GenCellCacheRecord record{};
    record.keyX = keyX;
    record.keyZ = keyZ;
    record.memoIn = request.memo;
    CopyFloat4(request.normal, record.normalIn);
    float coarse[4];
    CopyFloat4(request.coarseNormal, coarse);
    std::memcpy(record.inputsIn, coarse, sizeof coarse);
    CopyFloat4(result.groundColour, record.groundColour);
    CopyFloat4(result.groundGrassColour, record.groundGrassColour);
    std::copy(std::begin(result.materialWeights), std::end(result.materialWeights), std::begin(record.materialWeights));
    std::copy(std::begin(result.materialIds), std::end(result.materialIds), std::begin(record.materialIds));
    record.smoothGround = result.smoothGround;
    record.slopeAngle = result.slopeAngle;
    record.memoOut = result.memo;
    return record;
}

} // namespace

void GenCell::EvaluateCachedCell(GenCell& cell, int32_t keyX, int32_t keyZ, const GroundQuery* preset,
                                 DecorObjectParameters& block)
{
    GenCell fresh = FreshFrom(cell, keyX, keyZ, preset);
    uint32_t* words = block.CellCache();
    if (preset != nullptr || words == nullptr) {
        EvalAllQueryBits(fresh, block);
        cell = fresh;
        return;
    }
    uint32_t* slot = words + size_t{CellCacheSlot(keyX, keyZ)} * DecorObjectParameters::kCellRecordWords;
    // The cache is a block of words: records are copied in and out rather than aliased.
    GenCellCacheRecord record;
    std::memcpy(&record, slot, sizeof record);
    if (CellRecordAnswers(record, keyX, keyZ, fresh)) {
        RestoreCellResults(record, fresh);
        cell = fresh;
        return;
    }
    const GenCell request = fresh;
    EvalAllQueryBits(fresh, block);
    record = RecordCellResults(keyX, keyZ, request, fresh);
    std::memcpy(slot, &record, sizeof record);
    cell = fresh;
}
