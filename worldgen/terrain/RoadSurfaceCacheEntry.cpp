/*
 * Expands a stored road surface record into plain floats, so that later distance tests take only a
 * few multiplications. Fill must run first; the result of Across is then passed to
 * DistanceAndParam, which uses it as the distance for points between the two ends.
 */
#include "worldgen/terrain/RoadSurfaceCacheEntry.h"

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/cA_RoadSegment.h"

#include <cmath>

namespace {

// Bow bytes are 1/120 units, width bytes 0.02 and bank bytes 0.002.
constexpr float kBowByteUnit = 1.0f / 120.0f;
constexpr float kWidthByteUnit = 0.02f;
constexpr float kBankByteUnit = 0.002f;

} // namespace

void RoadSurfaceCacheEntry::Fill(const cA_RoadSegment& surface, int32_t id)
{
    startX = surface.startX;
    startZ = surface.startZ;
    endX = surface.endX;
    endZ = surface.endZ;
    alongX = surface.paramX;
    alongZ = surface.paramZ;
    alongOffset = surface.tStart;
    // The across line is the direction turned by a quarter: a road along +x (dirX 1, dirZ 0) gives
    // -z - lineOffset, so values grow towards smaller z.
    acrossX = surface.dirZ;
    acrossZ = -surface.dirX;
    acrossOffset = surface.lineOffset;
    key = id;
    tangent0 = static_cast<float>(surface.bow0) * kBowByteUnit;
    tangent1 = static_cast<float>(surface.bow1) * kBowByteUnit;
    width0 = static_cast<float>(surface.width0) * kWidthByteUnit;
    width1 = static_cast<float>(surface.width1) * kWidthByteUnit;
    bank0 = static_cast<float>(surface.bank0) * kBankByteUnit;
    bank1 = static_cast<float>(surface.bank1) * kBankByteUnit;
    length = surface.length;
}

float RoadSurfaceCacheEntry::Across(const Vec3f& p) const
{
    return acrossX * p.x + acrossZ * p.z - acrossOffset;
}

float RoadSurfaceCacheEntry::DistanceAndParam(const Vec3f& p, float across, float& t) const
{
    t = alongX * p.x + alongZ * p.z - alongOffset;
    if (t > 0.0f && t < 1.0f)
        return std::fabs(across);
    // Beyond an end t is left unclamped, so a caller can tell which end was passed: below 0 the
    // start, above 1 the end.
    const float dx = p.x - (t <= 0.0f ? startX : endX);
    const float dz = p.z - (t <= 0.0f ? startZ : endZ);
    return std::sqrt(dx * dx + dz * dz);
}
