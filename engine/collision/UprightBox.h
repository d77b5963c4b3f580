#pragma once

#include "engine/collision/OrientedBox.h"

/// Box of least footprint around 16 points that stands along up: nine trial turns of the
/// base axes, 10° apart, keep the one whose footprint (range along the two base axes) is
/// smallest, the first one on ties. Axis Y of the result is the normalised up axis; each
/// half extent gets 1e-6 added and is then raised to at least 0.05, after the radius has
/// been taken from the unraised extents.
void FitUprightBox(const Vec3f& up, const Vec3f& reference, OrientedBox& out, const Vec3f points[16]);

/// a becomes the upright box (axis Y = +Y) around the 16 corners of a and b.
void MergeOrientedBoxesUpright(OrientedBox& a, const OrientedBox& b);
