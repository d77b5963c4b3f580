#pragma once

#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/RayHit.h"
#include "engine/collision/ShortTriangle.h"

// Where a sphere moving along a segment (origin O, unit direction d, length L, radius r of the
// Segment) first touches a primitive. Distances run along d from 0 at O to L; the stored point
// is the sphere's centre at contact. A test answers true when it stored a contact, which it
// does only for a contact no farther than the stored one; a sphere that already touches the
// primitive at O gets distance 0 whatever was stored.

/// Against a sphere lying ahead: one whose centre is behind the start is never hit, even when
/// the two overlap at the start.
bool SweepSphereSphere(const Segment& sweep, const Sphere& sphere, RayHit& hit);

/// Against a point; as SweepSphereSphere with radius 0.
bool SweepSpherePoint(const Segment& sweep, const Vec3f& point, RayHit& hit);

/// Against the closed edge from start along the unit direction for length units. A sweep
/// parallel to the edge finds nothing.
bool SweepSphereEdge(const Segment& sweep, const Vec3f& start, const Vec3f& direction, float length, RayHit& hit);

/// Against the closed edge a -> b.
bool SweepSphereEdgePoints(const Segment& sweep, const Vec3f& a, const Vec3f& b, RayHit& hit);

/// Against the half-line edge from start along the unit direction (no upper end); length only
/// bounds the quick rejection, which looks at x and z alone.
bool SweepSphereHalfEdge(const Segment& sweep, const Vec3f& start, const Vec3f& direction, float length, RayHit& hit);

/// Against the front of the convex quad q[0..3] (normal (q1 - q0) × (q2 - q0)); a sweep moving
/// away from the front or starting behind it finds nothing.
bool SweepSphereQuad(const Segment& sweep, const Vec3f q[4], RayHit& hit);

/// SweepSphereQuad for a triangle.
bool SweepSphereTriangle(const Segment& sweep, const Vec3f& v0, const Vec3f& v1, const Vec3f& v2, RayHit& hit);

/// SweepSphereTriangle on a triangle packed in 1/1024 units.
bool SweepSphereShortTriangle(const Segment& sweep, const ShortTriangle& triangle, RayHit& hit);

/// Against the box: its 8 corners, 12 edges and 6 faces; the hit ends with the nearest.
bool SweepSphereBox(const Segment& sweep, const OrientedBox& box, RayHit& hit);

/// Against either side of the half-infinite strip that the base a -> b sweeps when moved along
/// extrude without limit. A sweep starting behind the strip's front exchanges a and b, which
/// turns the strip round, and is then tested against that side.
bool SweepSphereStrip(const Segment& sweep, Vec3f& a, Vec3f& b, const Vec3f& extrude, RayHit& hit);
