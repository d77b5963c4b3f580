#pragma once

#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"

// Quick yes/no overlaps of spheres, segments and oriented boxes for culling and placement.
// Touching counts as overlapping. The segment's radius word is not read.

/// True when the sphere and the box share a point.
bool SphereTouchesBox(const OrientedBox& box, const Sphere& sphere);

/// True when the segment (origin to origin + length · direction) and the box share a point.
/// A zero-length segment touches only when its origin lies in the box or on its surface.
bool SegmentTouchesBox(const OrientedBox& box, const Segment& segment);

/// True when the sphere and the segment share a point.
bool SphereTouchesSegment(const Segment& segment, const Sphere& sphere);
