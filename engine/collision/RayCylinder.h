#pragma once

#include "engine/maths/Segment.h"
#include "engine/collision/RayHit.h"

// A finite cylinder: the axis Segment (the radius word not read) and a radius. No query object
// of the engine asks about cylinders yet; these keep the library's conventions for when one does.

/// Where the ray first enters the cylinder: through a cap (a disc facing out along the axis,
/// entered from its outer side) or through the side; the stored hit is the nearest of them.
bool IntersectRayCylinder(const Segment& ray, const Segment& axis, float radius, RayHit& hit);

/// The side alone: where the ray enters the infinite cylinder, kept when that lies between the
/// two cap planes.
bool IntersectRayCylinderSide(const Segment& ray, const Segment& axis, float radius, RayHit& hit);

/// The point of the solid cylinder nearest to point (point itself when it lies inside).
Vec3f NearestPointOnCylinder(const Segment& axis, float radius, const Vec3f& point);
