#pragma once

#include "engine/maths/Vec3f.h"

#include <vector>

// What the world items do for whoever sweeps a sphere through them (tornadoes): breakable decor
// items within the sphere break, animated items near a point play. The spheres asked about are
// also kept, newest last, so that callers can be seen from outside. Main thread.

/// A sphere asked about: centre and radius.
struct ItemSphereAsk {
    Vec3f centre;
    float radius = 0.0f;
};

/// Breaks every breakable decor item within radius of centre.
void BreakDecorItemsInSphere(const Vec3f& centre, float radius);
/// Lets the animated items near the point play: within their own reach of 50, whatever the radius.
void TriggerItemsNear(const Vec3f& point, float radius);

/// The asks recorded since the last clear.
const std::vector<ItemSphereAsk>& RecordedBreakAsks();
const std::vector<ItemSphereAsk>& RecordedTriggerAsks();
void ClearRecordedItemAsks();
