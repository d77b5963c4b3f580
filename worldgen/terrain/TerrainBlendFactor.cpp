#include "worldgen/terrain/TerrainBlendFactor.h"

#include <atomic>

namespace {

std::atomic<int32_t> gTerrainBlendCalls{0};

} // namespace

float TerrainBlendFactor(const Vec3f&)
{
    gTerrainBlendCalls.fetch_add(1);
    return 1.0f;
}

int32_t TerrainBlendFactorCalls()
{
    return gTerrainBlendCalls.load();
}
