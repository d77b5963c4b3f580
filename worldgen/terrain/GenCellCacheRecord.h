#pragma once

#include <cstdint>

/// One record of the decor's per-cell cache (DecorObjectParameters::CellCache): the cell's key
/// and the inputs it was evaluated with, then the results that the ground colour and material
/// queries read back. Laid out as the cache's 27 words; the first two hold the empty key
/// (DecorObjectParameters::kEmptyCellKey) until the record is filled.
struct GenCellCacheRecord {
    int32_t keyX;
    int32_t keyZ;
    uint32_t memoIn;          ///< the memo word the caller started from
    float normalIn[4];        ///< the ground normal and coarse normal the caller supplied
    float inputsIn[4];
    float groundColour[4];
    float groundGrassColour[4];
    float materialWeights[4];
    uint8_t materialIds[4];
    float smoothGround;
    float slopeAngle;
    uint32_t memoOut;
};

static_assert(sizeof(GenCellCacheRecord) == 27 * sizeof(uint32_t), "a cell record fills 27 cache words");
