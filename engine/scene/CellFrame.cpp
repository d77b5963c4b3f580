/*
 * Builds the frame of a cell grid and converts world coordinates to cell numbers with it. The
 * negated origin and inverse size are stored so that a conversion takes one addition and one
 * multiplication.
 */
#include "engine/scene/CellFrame.h"

#include <cmath>
#include <limits>

namespace {

// The unused components hold this constant.
constexpr float kUnusedComponent = 0.0f;

int32_t CellFloor(float value)
{
    const double floored = std::floor(static_cast<double>(value));
    // NaN fails both comparisons, so the negation sends it here as well.
    if (!(floored >= -2147483648.0 && floored <= 2147483647.0))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(floored);
}

} // namespace

void SetCellFrame(CellFrame& frame, float originX, float originZ, float sizeX, float sizeZ)
{
    const float origin[4] = {originX, kUnusedComponent, originZ, kUnusedComponent};
    const float size[4] = {sizeX, kUnusedComponent, sizeZ, kUnusedComponent};
    for (int i = 0; i < 4; ++i) {
        frame.origin[i] = origin[i];
        frame.negatedOrigin[i] = -origin[i];
        frame.cellSize[i] = size[i];
        // The x and z sizes must not be zero.
        frame.inverseCellSize[i] = (i % 2 == 0) ? 1.0f / size[i] : kUnusedComponent;
    }
}

void WorldRectToCells(const CellFrame& frame, int32_t out[4], const float point[4])
{
    // With origin 100 and size 8, a point at 90 gives -10 × 0.125 = -1.25 and so cell -2.
    for (int i = 0; i < 4; ++i)
        out[i] = CellFloor((point[i] + frame.negatedOrigin[i]) * frame.inverseCellSize[i]);
}
