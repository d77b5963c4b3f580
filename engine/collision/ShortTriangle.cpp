/*
 * Expands packed 16-bit vertices to floats by one fixed scale.
 */
#include "engine/collision/ShortTriangle.h"

namespace {
// A power of two, so scaling an int16_t is exact: 1536 becomes 1.5.
constexpr float kShortTriangleUnit = 1.0f / 1024.0f;
} // namespace

void UnpackShortVector(Vec4f& out, const int16_t (&packed)[3])
{
    out = {packed[0] * kShortTriangleUnit, packed[1] * kShortTriangleUnit, packed[2] * kShortTriangleUnit, 0.0f};
}

void UnpackShortTriangle(const ShortTriangle& packed, Vec4f out[3])
{
    for (int i = 0; i < 3; ++i)
        UnpackShortVector(out[i], packed.v[i]);
}
