#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"

/// The three angles (radians) of the rotation part of a row-major matrix: y from -M[0][2],
/// x and z from the rest. Where cos y is at most 1e-6 the rotation about z cannot be told from
/// the one about x: z is then 0 and x takes the whole turn.
void MatrixToAngles(const Mat4x4& matrix, Vec3f& angles);
