#pragma once

#include "engine/maths/Vec3f.h"

/// Two unit vectors a and b perpendicular to the unit direction d and to each other
/// (b = a × d). A zero direction gives the pair of the up direction, a = (0, 0, -1) and
/// b = (1, 0, 0), instead of a division by zero.
void MakePerpendicularPair(Vec3f& a, const Vec3f& direction, Vec3f& b);

/// The unit side (up × forward) and flat forward (side × up) of a forward direction seen
/// with an up direction. A forward along up (or a zero one) takes the perpendicular pair
/// of up: side = a, flat forward = b.
void MakeFlatFrame(const Vec3f& forward, Vec3f& flatForward, const Vec3f& up, Vec3f& side);

/// The unit direction at polar angle polar (radians) from the unit axis, turned by azimuth
/// radians about it from the pair's first vector.
void DirectionAroundAxis(const Vec3f& axis, Vec3f& out, float azimuth, float polar);
