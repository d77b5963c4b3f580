#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Quat.h"

#include <cstdint>

/// Euler angles (radians) in one of the 24 axis conventions. The order word packs, from bit 0:
/// the frame (0 static, 1 rotating), the repetition (1 when the first and last axes are the
/// same), the parity (1 odd) and, in bits 3 and 4, the inner axis (0 x, 1 y, 2 z).
struct EulerAngles {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t order = 0;
};

/// The order word of an inner axis, parity, repetition and frame.
constexpr uint32_t EulerOrder(uint32_t innerAxis, uint32_t parity, uint32_t repetition, uint32_t frame)
{
    return (innerAxis << 3) | (parity << 2) | (repetition << 1) | frame;
}

/// The angles of the rotation part of an engine matrix in the order; always 1. A matrix whose
/// second angle leaves the first and third axes aligned (sy or cy at most 1.9073472e-6) puts
/// the whole rotation into x and 0 into z.
int32_t EulerFromMatrix(uint32_t order, EulerAngles& angles, const Mat4x4& matrix);
/// The angles of a unit quaternion's rotation in the order.
EulerAngles EulerFromQuat(const Quat& quat, uint32_t order);
/// The unit quaternion of the angles (their own order word).
void EulerToQuat(uint32_t order, const EulerAngles& angles, Quat& quat);
