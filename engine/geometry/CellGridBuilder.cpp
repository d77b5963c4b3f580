/*
 * Builds a cell grid for a surface from the boxes of its patches. A first pass finds each patch's
 * extent, the enclosing box and the mean patch size, which together decide the cell counts. The
 * grid is then laid out, and a second pass lists each patch in the cells its extent overlaps. All
 * work goes into a local grid that is moved out only on success.
 */
#include "engine/geometry/CellGridBuilder.h"

#include "engine/collision/OrientedBox.h"
#include "engine/geometry/Surface_Z.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kMaxCellsPerAxis = 32;
constexpr int32_t kMaxCells = 4096;
// The grid's box grows by this part of its size (and at least kMinMargin) on every side, so that
// a flat surface still has depth and a patch on the border is inside.
constexpr float kMarginPart = 0.001f;
constexpr float kMinMargin = 0.01f;

/// A patch's axis-aligned box in object space: the corners of its oriented box.
void PatchExtent(const SurfaceFace& face, Vec3f& low, Vec3f& high)
{
    OrientedBox box;
    std::memcpy(&box, face.box, sizeof(box));
    const Vec3f centre = box.Centre();
    Vec3f half;
    // Each axis adds the absolute value of its scaled vector: a square with half extents 1 and 1,
    // turned by 45° in its plane, reaches 0.707 + 0.707 = 1.414 along either direction.
    for (int i = 0; i < 3; ++i) {
        const Vec3f axis = box.Axis(i) * box.Extent(i);
        half += Vec3f(std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z));
    }
    low = centre - half;
    high = centre + half;
}

float Component(const Vec3f& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

} // namespace

bool CellGrid_Build(const Surface_Z& surface, SurfaceCellGrid& out)
{
    const uint32_t patchCount = surface.faces.GetCount();
    // Patch numbers are stored in 16 bits.
    if (patchCount == 0 || patchCount > 0xFFFF)
        return false;
    std::vector<Vec3f> lows(patchCount);
    std::vector<Vec3f> highs(patchCount);
    Vec3f low;
    Vec3f high;
    Vec3f meanSize;
    for (uint32_t p = 0; p < patchCount; ++p) {
        PatchExtent(surface.faces[p], lows[p], highs[p]);
        for (int a = 0; a < 3; ++a)
            if (!std::isfinite(Component(lows[p], a)) || !std::isfinite(Component(highs[p], a)))
                return false;
        low = p == 0 ? lows[p] : Vec3f(std::min(low.x, lows[p].x), std::min(low.y, lows[p].y), std::min(low.z, lows[p].z));
        high = p == 0 ? highs[p]
                      : Vec3f(std::max(high.x, highs[p].x), std::max(high.y, highs[p].y), std::max(high.z, highs[p].z));
        meanSize += (highs[p] - lows[p]) / static_cast<float>(patchCount);
    }
    const Vec3f size = high - low;
    const Vec3f margin(std::max(size.x * kMarginPart, kMinMargin), std::max(size.y * kMarginPart, kMinMargin),
                       std::max(size.z * kMarginPart, kMinMargin));
    low -= margin;
    high += margin;
    const Vec3f extent = high - low;
    int32_t n[3];
    for (int a = 0; a < 3; ++a) {
        // The margin is the least divisor, so patches flat along an axis cannot cause a division
        // by zero. An extent of 10.02 over a mean of 2.5 gives ceil(4.008) = 5 cells.
        const float cells = std::ceil(Component(extent, a) / std::max(Component(meanSize, a), Component(margin, a)));
        n[a] = static_cast<int32_t>(std::clamp(cells, 1.0f, static_cast<float>(kMaxCellsPerAxis)));
    }
    // Too many cells: the longest sides give way first.
    while (n[0] * n[1] * n[2] > kMaxCells) {
        // From 32 × 32 × 32, three halvings, each on a different side, give 16 × 16 × 16 = 4096
        // and the loop stops.
        int32_t& largest = *std::max_element(n, n + 3);
        largest = (largest + 1) / 2;
    }
    SurfaceCellGrid grid;
    CellGrid_Layout(grid, (low + high) * 0.5f, extent, n[0], n[1], n[2]);
    std::vector<std::vector<uint16_t>> perCell(static_cast<size_t>(n[0] * n[1] * n[2]));
    for (uint32_t p = 0; p < patchCount; ++p) {
        int32_t from[3];
        int32_t to[3];
        for (int a = 0; a < 3; ++a) {
            // low has the margin taken off by now, so it is the grid's own corner; the layout
            // keeps the object's axes, so no rotation is needed.
            const float origin = Component(low, a);
            const float inverse = grid.inverseCell[a];
            // The clamp keeps rounding at the far side from naming a cell past the last.
            from[a] = std::clamp(static_cast<int32_t>(std::floor((Component(lows[p], a) - origin) * inverse)), 0, n[a] - 1);
            to[a] = std::clamp(static_cast<int32_t>(std::floor((Component(highs[p], a) - origin) * inverse)), 0, n[a] - 1);
        }
        // Patches come in rising order, so each cell's list is sorted.
        for (int32_t y = from[1]; y <= to[1]; ++y)
            for (int32_t z = from[2]; z <= to[2]; ++z)
                for (int32_t x = from[0]; x <= to[0]; ++x)
                    perCell[static_cast<size_t>(x + z * n[0] + y * n[0] * n[2])].push_back(static_cast<uint16_t>(p));
    }
    if (!CellGrid_SetRuns(grid, perCell, patchCount))
        return false;
    out = std::move(grid);
    return true;
}
