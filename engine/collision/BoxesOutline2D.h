#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/collision/OrientedBox.h"

#include <cstdint>

/// Convex outline of the ground footprints (x and z of the corners) of count boxes, grown
/// one corner at a time around three well-separated, non-collinear seed corners. True with
/// the outline written to out as (x, z) points in hull order; false, out untouched, when no
/// three such seed corners exist.
bool BuildBoxesOutline2D(DynArray_Z<Vec2f, 32>& out, const OrientedBox* boxes, uint32_t count);
