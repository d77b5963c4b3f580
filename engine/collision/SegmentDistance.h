#pragma once

#include "engine/maths/Segment.h"

/// Distance from point to the segment; the closest point is written to closest when given.
/// A zero-length segment answers its origin.
float DistancePointSegment(const Segment& segment, const Vec3f& point, Vec3f* closest = nullptr);

/// Distance between the closest points of two segments; either may have zero length.
float DistanceSegmentSegment(const Segment& s, const Segment& t);

/// The closest points of two segments, one on each, by the same method with 1e-6 as the
/// parallel and zero bound.
void ClosestPointsSegmentSegment(const Segment& s, const Segment& t, Vec3f& onS, Vec3f& onT);
