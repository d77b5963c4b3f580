#include "engine/collision/ShortTriangle.h"

namespace {
constexpr float kShortTriangleUnit = 1.0f / 1024.0f;
} // namespace

void UnpackShortTriangle(const ShortTriangle& packed, Vec4f out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = {packed.v[i][0] * kShortTriangleUnit, packed.v[i][1] * kShortTriangleUnit,
                  packed.v[i][2] * kShortTriangleUnit, 0.0f};
}
