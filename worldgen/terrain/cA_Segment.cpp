/*
 * Keeps a horizontal capsule in precomputed form, so that point queries need only a few products.
 * Set derives the direction, line offset and along parameter from the two ends; the queries read
 * those fields, so ends changed directly leave them stale until Set runs again.
 */
#include "worldgen/terrain/cA_Segment.h"

#include <algorithm>
#include <cmath>

void cA_Segment::Set(const Vec3f& start, const Vec3f& end, float width)
{
    startX = start.x;
    startZ = start.z;
    endX = end.x;
    endZ = end.z;
    dirX = endX - startX;
    dirZ = endZ - startZ;
    length = std::sqrt(dirX * dirX + dirZ * dirZ);
    // Coincident ends leave direction and param at 0, so Param answers 0 everywhere and the
    // queries measure from the start point.
    if (length > 0.0f) {
        const float inverse = 1.0f / length;
        dirX *= inverse;
        dirZ *= inverse;
        // Dividing by the length once more makes Param run from 0 to 1: for x from 10 to 50,
        // paramX is 0.025 and tStart 0.25, so x = 30 gives 0.5.
        paramX = dirX * inverse;
        paramZ = dirZ * inverse;
    }
    lineOffset = dirZ * startX - dirX * startZ;
    tStart = paramX * startX + paramZ * startZ;
    halfWidth = width;
    UpdateRect();
}

// The along term makes room for the round caps: ends (0, 0) and (10, 0) with half-width 2 give x
// from -2 to 12.
void cA_Segment::UpdateRect()
{
    rect.SetFromPoint(startX, startZ);
    // The normal n = (dirZ, -dirX); the corners are each end ± halfWidth·dir ± halfWidth·n.
    const float alongX = halfWidth * dirX;
    const float alongZ = halfWidth * dirZ;
    const float acrossX = halfWidth * dirZ;
    const float acrossZ = -halfWidth * dirX;
    const float ends[2][2] = {{startX, startZ}, {endX, endZ}};
    for (const auto& end : ends)
        for (float along : {1.0f, -1.0f})
            for (float across : {1.0f, -1.0f})
                rect.GrowToPoint(end[0] + along * alongX + across * acrossX, end[1] + along * alongZ + across * acrossZ);
}

float cA_Segment::Param(const Vec3f& p) const
{
    return paramX * p.x + paramZ * p.z - tStart;
}

bool cA_Segment::IsInside(const Vec3f& p) const
{
    // A point this close to the endless line may still lie past an end, where the cap circle
    // decides.
    if (std::fabs(dirZ * p.x - dirX * p.z - lineOffset) > halfWidth)
        return false;
    const float t = Param(p);
    if (t > 0.0f && t < 1.0f)
        return true;
    const float capX = t <= 0.0f ? startX : endX;
    const float capZ = t <= 0.0f ? startZ : endZ;
    const float dx = p.x - capX;
    const float dz = p.z - capZ;
    return dx * dx + dz * dz <= halfWidth * halfWidth;
}

float cA_Segment::Distance(const Vec3f& p) const
{
    const float t = Param(p);
    if (t <= 0.0f || t > 1.0f) {
        const float dx = p.x - (t <= 0.0f ? startX : endX);
        const float dz = p.z - (t <= 0.0f ? startZ : endZ);
        return std::sqrt(dx * dx + dz * dz);
    }
    return std::fabs(dirZ * p.x - dirX * p.z - lineOffset);
}

void cA_Segment::ClosestPoint(Vec3f& p) const
{
    const float s = std::clamp((paramX * p.x + paramZ * p.z - tStart) * length, 0.0f, length);
    p = Vec3f(startX + dirX * s, 0.0f, startZ + dirZ * s);
}
