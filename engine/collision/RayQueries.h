#pragma once

#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/RayHit.h"
#include "engine/collision/ShortTriangle.h"

// Where a ray (a Segment whose radius is not read) first meets a primitive. Each test answers
// true when it stored a contact in the hit, which it only does for a contact no farther than
// the stored one, starting at or after the origin and within the ray's length.

/// The entry point into the sphere; a tangent ray hits at the tangent point, a ray starting
/// inside hits nothing.
bool IntersectRaySphere(const Segment& ray, const Sphere& sphere, RayHit& hit);

/// The front of the triangle (normal (v1 - v0) × (v2 - v0)), from a start in front of its plane.
/// Degenerate triangles and rays parallel to the plane within 1e-6 find nothing.
bool IntersectRayTriangle(const Segment& ray, const Vec3f& v0, const Vec3f& v1, const Vec3f& v2, RayHit& hit);

/// IntersectRayTriangle on a triangle packed in 1/1024 units.
bool IntersectRayShortTriangle(const Segment& ray, const ShortTriangle& triangle, RayHit& hit);

/// A vertical wall standing on the base a -> b and rising without limit; either side is hit,
/// the normal facing the ray's origin.
bool IntersectRayWall(const Segment& ray, const Vec3f& a, const Vec3f& b, RayHit& hit);

/// An oriented box by slab clipping: the entry face, or the exit face when the ray starts
/// inside. The normal is the face's axis signed against the ray's direction along it. Unlike
/// the other tests, a contact at exactly the stored distance does not replace it.
bool IntersectRayOrientedBox(const OrientedBox& box, const Segment& ray, RayHit& hit);
