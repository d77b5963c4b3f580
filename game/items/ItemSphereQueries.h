#pragma once

#include "engine/maths/Vec3f.h"

#include <vector>

// What the world items do for whoever sweeps a sphere through them (tornadoes): breakable decor
// items within the sphere break, triggering items near a point react. In their least form they
// keep the spheres they are asked about, newest last, so that callers can be seen from outside;
// the items themselves are not touched yet. Main thread.

/// A sphere asked about: centre and radius.
struct ItemSphereAsk {
    Vec3f centre;
    float radius = 0.0f;
};

/// Breaks every breakable decor item within radius of centre.
void BreakDecorItemsInSphere(const Vec3f& centre, float radius);
/// Lets the triggering items within radius of point react.
void TriggerItemsNear(const Vec3f& point, float radius);

/// The asks recorded since the last clear.
const std::vector<ItemSphereAsk>& RecordedBreakAsks();
const std::vector<ItemSphereAsk>& RecordedTriggerAsks();
void ClearRecordedItemAsks();
