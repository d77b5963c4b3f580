#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/collision/OrientedBox.h"

// Carrying an oriented box from one frame into another. M transforms row vectors (point ·
// rotation-and-scale + translation). A matrix with a zero-length row is not a valid input:
// its axes come out non-finite.

/// box carried by M with M's uniform scale s (the length of its first row): unit axes,
/// extents and radius times s.
void ComposeScaledMatrix(OrientedBox& out, const Mat4x4& M, const OrientedBox& box);

/// box carried by M with a scale per row: axis i divided by the length of row i, extent i
/// multiplied by it, radius recomputed from the new extents.
void TransformOrientedBoxNonUniform(OrientedBox& out, const Mat4x4& M, const OrientedBox& box);

/// Axes carried as directions and multiplied by axisFactor, centre carried as a point, half
/// extents and radius multiplied by extentFactor.
void TransformOrientedBoxScaled(OrientedBox& out, const Mat4x4& M, const OrientedBox& box, float extentFactor,
                                float axisFactor);
void TransformOrientedBoxInPlace(OrientedBox& box, const Mat4x4& M, float extentFactor, float axisFactor);

/// b's extent in a's unit cube: 0 is a's -extent face and 1 its +extent face on each axis.
void BoxRangeInBox(const OrientedBox& a, const OrientedBox& b, Vec3f& outMin, Vec3f& outMax);
