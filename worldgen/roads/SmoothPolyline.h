#pragma once

#include "engine/maths/Vec2f.h"

#include <cstdint>

/// Smooths an open polyline in place before it is stored as a road: each interior point becomes
/// (previous + 2 x itself + next) / 4 of the unsmoothed neighbours, moving at most maxMove toward
/// that place. The ends stay, and polylines of fewer than four points are left alone.
void SmoothPolyline(Vec2f* points, int32_t n, float maxMove);
