/*
 * Tests a lake cell by scanning base terrain heights in rows until one lies below the water level.
 */
#include "worldgen/roads/DataLake.h"

#include "worldgen/roads/LakeHeightSampler.h"

bool DataLake::IsValid(int32_t cx, int32_t cz) const
{
    if (sampler == nullptr)
        return false;
    const float cellX = MinX() + static_cast<float>(cx) * CellSize() + 5.0f;
    const float cellZ = MinZ() + static_cast<float>(cz) * CellSize() + 5.0f;
    for (int32_t i = 0; i < 10; ++i) {
        for (int32_t j = 0; j < 10; ++j) {
            // The comparison is strict, so terrain exactly at the level counts as dry.
            if (sampler->SampleBaseHeight(cellX + 10.0f * static_cast<float>(j), cellZ + 10.0f * static_cast<float>(i))
                < level)
                return true;
        }
    }
    return false;
}
