#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// Small geometry helpers that go with the world's spatial queries: camera frames, angles
/// between directions and packed colours. Angles in radians.

/// Row 2 = forward as given; row 0 = forward × up normalised, or (1, 0, 0) when that product is
/// within 1e-6 of zero in every component; row 1 = row 0 × forward; column 3 and row 3 are
/// (0, 0, 0, 1).
void BuildLookAtMatrix(const Vec3f& up, const Vec3f& forward, Mat4x4& out);

/// Angle between two directions in [0, π]; 0 when either is shorter than 1e-6.
float AngleBetween(const Vec3f& a, const Vec3f& b);

/// The rotation that turns about the up axis toward the horizontal part of the direction, then
/// pitches toward the direction itself, so that it carries +z onto a unit direction; the
/// identity when the direction is nearly vertical.
void RotationTowards(const Vec3f& up, const Vec3f& direction, Quat& out);

/// Packs r, g, b, a in [0, 1] into the colour word and returns its address.
uint32_t* PackColorFromFloats(uint32_t* out, float r, float g, float b, float a);
