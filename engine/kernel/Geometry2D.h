#pragma once

#include "engine/kernel/Vec2f.h"

/// Crossing of the 2D segments p0→p1 and q0→q1 (ground-plane callers pass x and z). True
/// with the point written to out when they meet, end points included. Parallel segments
/// (within 1e-6) do not meet unless they are collinear; a collinear overlap answers p0 or p1
/// when Q reaches past that end, else q1. out is left as it was when false.
bool IntersectSegments2D(Vec2f& out, const Vec2f& p0, const Vec2f& p1, const Vec2f& q0, const Vec2f& q1);

/// Point of the segment a→b nearest to p (clamped to the ends) written to out; returns the
/// squared distance from p to it. A zero-length segment answers a.
float ClosestPointOnSegment2D(const Vec2f& a, const Vec2f& b, const Vec2f& p, Vec2f& out);
