#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec2f.h"

/// Appends a 2-D point to an array of points that grows by 32.
inline void AppendVec2ToDynArray(DynArray_Z<Vec2f, 32>& array, const Vec2f& point)
{
    array.Add(point);
}
