#pragma once

#include "engine/maths/Vec3f.h"

class GenWorldTerrain_Z;

/// The point's projection on the nearest road of the generated world's road network within
/// reach (horizontally), at the terrain's height there, and the road's direction at it (level,
/// unit, along the road's point order); false when no road lies within reach.
bool ProjectOnRoad(GenWorldTerrain_Z& terrain, const Vec3f& point, float reach, Vec3f& onRoad, Vec3f& direction);
