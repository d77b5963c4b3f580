#pragma once

#include "engine/maths/Vec3f.h"

// The queries of the tornadoes that are in a world: nearest by horizontal distance (x and z). The
// registry of tornado agents comes with the tornado agents; until then no tornado is live. Main
// thread.

/// √1e15 when no tornado is live; radius (when given) receives the nearest one's radius, 0 for none.
float GetNearestTornadoDistance(const Vec3f& point, float* radius = nullptr);
/// True, with the nearest live tornado's position in out, when one is live; out untouched otherwise.
bool GetNearestTornadoPosition(const Vec3f& point, Vec3f& out);
