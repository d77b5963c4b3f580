#pragma once

#include "engine/maths/CRandom.h"
#include "engine/maths/Sphere.h"

/// A tighter sphere around count ≥ 1 points than the box-centred one, searched at random:
/// 32 weightings of the points (the first all ones) bred over 32 generations, each sphere
/// centred at the weighted mean and reaching the farthest point; the smallest one seen is
/// written to out. Draws from random (the program's one C-library generator by default),
/// so a seeded generator gives the same sphere on every machine.
void FitSphereWeighted(const Vec3f* points, int count, Sphere& out, CRandom& random = SharedCRandom());
