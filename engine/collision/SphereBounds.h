#pragma once

#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"

// Bounding spheres beside the kernel's SphereOfPoints and MergeBoundingSphere (the point
// sphere and the merge are those; they are not repeated here).

/// Sphere around both end points of count ≥ 1 segments: centre at the middle of their
/// axis-aligned box, radius the largest distance from it.
void BoundSegmentsSphere(const Segment* segments, int count, Sphere& out);

/// Grows sphere so that it also encloses point.
void MergePointIntoSphere(const Vec3f& point, Sphere& sphere);
