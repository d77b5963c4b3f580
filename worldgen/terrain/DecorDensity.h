#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/maths/Vec4f.h"

class DecorObjectParameters;
struct GroundQuery;

/// The snow ramp of a point with ground normal m: 0 below the snow line (2500 on level ground,
/// moved by 250 m.z) rising to 1 within a unit above it; steep ground (small m.y) stays bare.
float AltitudeSlopeRamp(const Vec3f& m, const Vec3f& p);

/// The forest density at p in [0, 1]: the density field (parameter-block machine 7) thinned by
/// generator 13 and faded out where the ground normal's up component falls below 0.707. Fills
/// the record's density base (0x4000), density noise (0x8000) and, when absent, its normal (0x2)
/// with the base field's normal of the block's context.
float EvalDecorDensity(DecorObjectParameters& block, const Vec3f& p, GroundQuery& record);

/// How rocky the ground at p is, in [0, 1]: decor noise 14 raised and decor noise 13 lowered by
/// the dryness (1 - humidity) x 0.2, so that dry places are rockier. Touches no record.
float EvalRockyArea(DecorObjectParameters& block, const Vec4f& p);
/// The same from the clamped humidity h and the raw noises 14 and 13 at the point.
float RockyAreaFrom(float h, float noise14, float noise13);
