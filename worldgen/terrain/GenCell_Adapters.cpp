/*
 * Fills the slope and bump groups of a cell from helper objects that the caller passes in, each at
 * most once per record under its memo bit.
 */
#include "worldgen/terrain/GenCell.h"

#include "worldgen/terrain/AGW_WorkBumps.h"
#include "worldgen/terrain/AltitudeCache.h"

#include <algorithm>
#include <cmath>

float GenCell::SlopeAngleTerm(AltitudeCache& cache)
{
    if ((memo & kSlopeAngle) != 0)
        return slopeAngle;
    if ((memo & kNormal) == 0) {
        Vec3f n;
        cache.TerrainNormalFine(Vec3f(position.x, position.y, position.z), n);
        normal = Float4{n.x, n.y, n.z, 0.0f};
        memo |= kNormal;
    }
    // The clamp keeps rounding above 1 from giving NaN; y 0.5 gives about 1.047 radians.
    slopeAngle = std::acos(std::clamp(normal.y, 0.0f, 1.0f));
    memo |= kSlopeAngle;
    return slopeAngle;
}

uint8_t GenCell::BumpTerm(AGW_WorkBumps& bumps)
{
    if ((memo & kWorkBumps) != 0)
        return bumpKind;
    const cA_WorkBumpSegment* bump = bumps.NearestBumpAnchor(Vec3f(position.x, position.y, position.z));
    bumpKind = bump != nullptr ? bump->kind : 0;
    memo |= kWorkBumps;
    return bumpKind;
}
