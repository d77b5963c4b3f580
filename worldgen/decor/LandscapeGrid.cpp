/*
 * Walks a cell's grid block by block, turning indices into rounded world coordinates, and rates
 * how far a point stands out from its neighbours.
 */
#include "worldgen/decor/LandscapeGrid.h"

#include <cmath>

namespace {

constexpr int kLast = CellGridIterator::kSide - 1;

float Snapped(float v)
{
    // Halves go up on both sides of zero: -0.5 becomes 0, where std::round would give -1.
    return std::floor(v + 0.5f);
}

} // namespace

CellGridIterator::CellGridIterator(float x, float z, float size)
    : cornerAx(x + 0.5f * size), cornerAz(z + 0.5f * size), cornerCx(x - 0.5f * size), cornerCz(z - 0.5f * size),
      step((cornerCx - cornerAx) / static_cast<float>(kLast))
{
}

float CellGridIterator::PointX(int i) const
{
    // Corner C is returned directly, so rounding errors in 24 steps cannot shift the far edge.
    return Snapped(i >= kLast ? cornerCx : cornerAx + static_cast<float>(i) * step);
}

float CellGridIterator::PointZ(int j) const
{
    return Snapped(j >= kLast ? cornerCz : cornerAz + static_cast<float>(j) * step);
}

bool CellGridIterator::Next()
{
    // The last block of a row (column) holds one column (row): 25 is odd.
    for (;;) {
        // The iterator already stands on point (0, 0) when built, so use a point before calling
        // Next.
        ++inner;
        if (inner == 4) {
            inner = 0;
            blockColumn += 2;
            if (blockColumn > kLast) {
                blockColumn = 0;
                blockRow += 2;
                if (blockRow > kLast)
                    return false;
            }
        }
        column = blockColumn + (inner & 1);
        row = blockRow + (inner >> 1);
        if (column <= kLast && row <= kLast)
            return true;
    }
}

float ConvexityFactor(float h, float minusX, float plusX, float minusZ, float plusZ, float s)
{
    const float nx = plusX - minusX;
    const float ny = 2.0f * s;
    const float nz = plusZ - minusZ;
    const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    const float y = length > 0.0f ? ny / length : 1.0f;
    const float mean = 0.25f * (minusX + plusX + minusZ + plusZ);
    // Divides by s, which must not be 0. With h = 1, flat neighbours at 0 and s = 2, f is 0.5 and
    // the factor 2.40625.
    const float f = y * (h - mean) / s;
    const float a = std::fabs(f);
    return 1.0f + 1.5f * f * (4.0f - 6.0f * a + f * f * (4.0f - a));
}
