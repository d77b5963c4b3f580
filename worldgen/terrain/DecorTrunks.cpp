/*
 * Finds the instance whose vertical trunk, overlapping a given sphere, has its axis nearest to the
 * sphere's centre.
 */
#include "worldgen/terrain/DecorLayers.h"

#include <algorithm>

bool CountedDecorLayer::NearestTrunk(const Vec3f& centre, float radius, Vec3f& axisPoint, float& trunkRadius) const
{
    bool found = false;
    float best = 0.0f;
    for (const Instance& instance : instances) {
        const float rho = kTrunkRadiusPerSize * instance.size;
        const Vec3f p = instance.position;
        const Vec3f onAxis(p.x, std::clamp(centre.y, p.y, p.y + instance.size), p.z);
        const float d = (centre - onAxis).Length();
        // Nearness is measured to the axis, not to the bark, and equal distances keep the earlier
        // instance.
        if (d >= radius + rho || (found && d >= best))
            continue;
        found = true;
        best = d;
        axisPoint = onAxis;
        trunkRadius = rho;
    }
    return found;
}
