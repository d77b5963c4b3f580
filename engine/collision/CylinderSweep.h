#pragma once

#include "engine/maths/Segment.h"
#include "engine/collision/RayHit.h"

/// Where a sphere moving along the sweep (radius in the Segment) first touches the solid
/// cylinder of the given radius around the axis Segment, caps included. The moving centre must
/// stay out of the cylinder grown by the sphere's radius: its side (radius + r, along the
/// axis), its two caps (discs of the cylinder's radius moved out by r) and, exactly, the two
/// rims (tori of the cylinder's radius around the cap circles, of tube radius r; their
/// crossings with the sweep are the roots of a quartic). A sweep that starts within r of the
/// cylinder gets distance 0. No query object of the engine sweeps cylinders yet.
bool SweepSphereCappedCylinder(const Segment& sweep, const Segment& axis, float radius, RayHit& hit);
