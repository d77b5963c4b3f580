#pragma once

#include "engine/maths/Sphere.h"
#include "engine/collision/OrientedBox.h"
#include "engine/collision/PhysContact.h"

/// The coarse and exact tests between the shapes of rigid bodies: spheres and oriented boxes.
/// Plain functions on values; contacts are written into the record the caller passes.

/// Whether the sphere reaches the box: bounding spheres first, then the clamped distance.
bool SphereTouchesBoxFrame(const OrientedBoxFrame& box, const Sphere& sphere);
/// Conservative: false only for boxes that cannot touch (bounding spheres apart, or either
/// centre farther from the other box than its own bounding radius).
bool BoxFramesOverlap(const OrientedBoxFrame& a, const OrientedBoxFrame& b);

/// Contact of two spheres, for the body of b: normal from a towards b, depth of the overlap,
/// the point midway in the overlap. Coincident centres (squared distance 0.000001 or less) give
/// none.
bool CollideSphereSphere(const Sphere& a, const Sphere& b, PhysContact& contact);
/// Contact of a sphere with a box, for the body of the sphere: from the closest box point, or,
/// when the centre lies inside or within 0.01 of the box, through the nearest face (x before y
/// before z on ties; a centre on the middle plane takes the + face).
bool CollideSphereBox(const Sphere& sphere, const OrientedBoxFrame& box, PhysContact& contact);
