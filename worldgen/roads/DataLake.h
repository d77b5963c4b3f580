#pragma once

#include "worldgen/roads/cA_ValidityMap.h"

class LakeHeightSampler;

/// A lake: a horizontal water level over a validity map. A cell is wet, and the flood fill spreads
/// into it, when some sample of the base terrain on its 10 x 10 lattice (10 units apart, from 5
/// units inside its corner) lies below the water level.
class DataLake : public cA_ValidityMap {
public:
    bool IsValid(int32_t cx, int32_t cz) const override;

    float level = 0.0f;
    /// The heights the wet-cell test reads while the lake is built; null tests every cell dry.
    const LakeHeightSampler* sampler = nullptr;
};
