/*
 * Maps the ground occlusion at a point linearly to a weight: 0 gives 0.2, 0.5 gives 0.6, 1 gives
 * 1.
 */
#include "worldgen/terrain/TerrainBlendFactor.h"

#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"

#include <algorithm>

float TerrainBlendFactor(GenWorldContext& context, const Vec3f& position)
{
    GroundQuery record;
    const float occlusion = context.Occlusion().GetOccludedGroundValue(record, position);
    return std::clamp(0.8f * occlusion + 0.2f, 0.0f, 1.0f);
}
