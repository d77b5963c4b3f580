#pragma once

#include "engine/collision/OrientedBox.h"

/// True when the point lies in the box, faces included.
bool PointInOrientedBox(const OrientedBox& box, const Vec3f& point);

/// The point of the box nearest to point. True with it written to out when point lies
/// outside; false, out untouched, when it lies inside or on a face.
bool ClampPointToOrientedBox(const Vec3f& point, const OrientedBox& box, Vec3f& out);

/// Separating-axis test of box b against a box read as axis-aligned: of aligned only the
/// diagonal of its axes block (a scale per world axis), its centre and half extents are
/// read. True when no world axis and no axis of b separates them; touching overlaps.
bool BoxOverlapsAlignedBox(const OrientedBox& b, const OrientedBox& aligned);

/// Separating-axis test of two boxes on the three axes of each (no edge-pair axes, so a
/// few separated pairs pass as overlapping). Touching overlaps.
bool OrientedBoxesOverlap(const OrientedBox& a, const OrientedBox& b);
