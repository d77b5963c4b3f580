#pragma once

#include "engine/maths/Sphere.h"

/// Sphere around count points: centre at the middle of their axis-aligned box, radius the
/// largest distance from it. No points give a zero sphere at the origin.
void SphereOfPoints(const Vec3f* points, int count, Sphere& out);

/// Grows into so that it also encloses other: unchanged when it already does, a copy of
/// other when other encloses it, else the smallest sphere around both. Concentric spheres
/// keep the centre and the larger radius.
void MergeBoundingSphere(const Sphere& other, Sphere& into);
