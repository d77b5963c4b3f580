#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/render/Float4.h"

/// The inverse of any invertible 4 × 4 matrix, projections included (the kernel's Invert takes
/// only affine ones); a singular matrix gives the identity.
Mat4x4 InvertGeneral(const Mat4x4& m);

/// Packets keep matrices transposed, one column per register. The inverse in the same transposed
/// form is the inverse of the matrix whose rows are the registers; written to out[0..3].
void InvertRegisterMatrix(const Float4* reg, Float4* out);
