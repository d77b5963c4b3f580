#pragma once

#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/RayHit.h"

// How a resting sphere lies against a primitive: the hit's distance says how far the sphere's
// centre is from the primitive's surface (or, inside a box, how deep the sphere reaches), its
// point lies on the primitive and its normal points from the primitive towards the centre.

/// Against sphere other, when they overlap and the centre's distance from other's surface is no
/// farther than the stored distance. Coincident centres have no direction: no contact.
bool SphereSphereContact(const Sphere& sphere, const Sphere& other, RayHit& hit);

/// Against the wall standing on the sloped base bottom -> top and rising without limit; the
/// contact is written whatever distance was stored. A base with no horizontal extent is no
/// wall: no contact.
bool SphereWallContact(const Sphere& sphere, const Vec3f& bottom, const Vec3f& top, RayHit& hit);

/// Against the box. Outside it, the distance from the box to the centre; inside it, the depth
/// (distance to the nearest face, earlier axes winning ties, plus r) along that face's normal,
/// which takes the + side of its axis when the centre lies on the box's middle plane.
bool SphereBoxContact(const Sphere& sphere, const OrientedBox& box, RayHit& hit);
