#pragma once

#include "engine/maths/Vec3f.h"

class AGW_Altitude;
class FractalMachine;
class GenWorldContext;

/// The base field of a terrain at (p.x, p.z) (p.y is not read) and, when out is not null, its
/// unit normal normalize(-df/dx, 1, -df/dz) in world units.
float SampleBaseGround(const Vec3f& p, AGW_Altitude& source, Vec3f* out);
/// Only the normal; nothing visible happens when out is null.
void SampleBaseGroundNormal(const Vec3f& p, AGW_Altitude& source, Vec3f* out);
float SampleBaseGroundNormalOn(FractalMachine& machine, const Vec3f& p, Vec3f* out);

/// The forest density of a context at p, on the base field's normal.
float EvalGroundFieldWithDensity(GenWorldContext& context, const Vec3f& p);
