#pragma once

#include "engine/maths/Vec3f.h"

class DecorObjectParameters;

/// The ground parameter block's samplers that shape roads by landscape; each reads only x and z
/// of the point and updates the cell caches of the generators it reads (the block's owning
/// thread only).
/// The terrain factor, 0 to 1: the mean of value-noise generators 18 and 6 (18 first).
float SampleTerrainFactor(DecorObjectParameters& block, const Vec3f& point);
/// Generator 5 through ShapeNoise5.
float SampleShapedNoise5(const Vec3f& point, DecorObjectParameters& block);
/// Generator 4 through RampNoise4.
float SampleRampNoise4(const Vec3f& point, DecorObjectParameters& block);

/// An S-shaped map of 0..1 onto 0..1, symmetric about 0.5 (slope 2 there, flat at both ends);
/// clamped outside.
float ShapeNoise5(float v);
/// 0 up to 1.1, an ease-out to 1 at 1.2, then 1.
float RampNoise4(float v);
