#pragma once

#include "engine/maths/ScalarMath.h"

/// Plane a x + b y + c z + d = 0 with the normal (a, b, c); 16 bytes.
struct Plane {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;
};

/// Divides all four components by the length of the normal; the caller knows it is not zero.
inline void NormalizePlaneNoCheck(Plane& plane)
{
    const float inverse = 1.0f / SqrtF(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
    plane.a *= inverse;
    plane.b *= inverse;
    plane.c *= inverse;
    plane.d *= inverse;
}
