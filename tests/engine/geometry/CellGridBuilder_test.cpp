/*
 * Builds a cell grid over 25 random patches and compares each cell's patch list with a direct
 * overlap test of the patch's box against the cell. It then checks that a surface without patches
 * is refused and leaves the grid from the first build unchanged.
 */
#include "engine/geometry/CellGridBuilder.h"

#include "engine/geometry/Surface_Z.h"
#include "tests/support/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST(CellGridBuilder, EveryPatchIsListedInEachCellItsBoxOverlaps)
{
    Surface_Z surface;
    SurfaceBuilder build(surface);
    // The seed fixes the generator's numbers, but the library's distribution and the order in
    // which the call's arguments are evaluated may vary between compilers. The checks must
    // therefore hold for whatever patches come out, not for one known layout.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.0f, 1.0f);
    for (int i = 0; i < 25; ++i)
        build.AddPatch(at(random) * 20, at(random) * 3, at(random) * 10, 0.5f + at(random) * 3, at(random) - 0.5f);
    SurfaceCellGrid grid;
    ASSERT_TRUE(CellGrid_Build(surface, grid));
    EXPECT_EQ(grid.coveredFaces, 25u);
    EXPECT_GT(grid.n[0], grid.n[2]) << "more cells along the longer side";
    EXPECT_EQ(grid.cells.GetCount(), static_cast<uint32_t>(grid.n[0] * grid.n[1] * grid.n[2]));
    // The grid stores a centre and half sizes; cells are counted from this low corner.
    const float low[3] = {grid.centre.x - grid.half[0], grid.centre.y - grid.half[1], grid.centre.z - grid.half[2]};
    for (int32_t y = 0; y < grid.n[1]; ++y)
        for (int32_t z = 0; z < grid.n[2]; ++z)
            for (int32_t x = 0; x < grid.n[0]; ++x) {
                const int32_t cell[3] = {x, y, z};
                // Cells run along x first, then z, then y, so the step from one y layer to the
                // next is nx × nz.
                const SurfaceCellGrid::Cell& run = grid.cells[static_cast<uint32_t>(x + z * grid.n[0] + y * grid.nxnz)];
                for (uint16_t patch = 0; patch < 25; ++patch) {
                    const float* box = surface.faces[patch].box;
                    bool overlaps = true;
                    bool clearly = true;    // overlapping by more than rounding
                    for (int a = 0; a < 3; ++a) {
                        const float from = low[a] + grid.cellSize[a] * static_cast<float>(cell[a]);
                        const float to = from + grid.cellSize[a];
                        // For axis a the box keeps its centre at 3, 7 or 11 and its half size at
                        // 12, 13 or 14.
                        const float centre = box[4 * a + 3];
                        const float half = box[12 + a];
                        // The two tests differ by 1e-4 in opposite directions. A box that ends
                        // within that distance of a cell face may be listed there or not, so
                        // rounding in the builder can't fail the test.
                        overlaps = overlaps && centre - half <= to + 1e-4f && centre + half >= from - 1e-4f;
                        clearly = clearly && centre - half < to - 1e-4f && centre + half > from + 1e-4f;
                    }
                    const auto first = grid.faces.GetArray() + run.first;
                    const bool listed = std::find(first, first + run.count, patch) != first + run.count;
                    if (clearly) {
                        EXPECT_TRUE(listed) << "patch " << patch << " cell " << x << " " << y << " " << z;
                    }
                    if (!overlaps) {
                        EXPECT_FALSE(listed) << "patch " << patch << " cell " << x << " " << y << " " << z;
                    }
                }
            }
    Surface_Z empty;
    EXPECT_FALSE(CellGrid_Build(empty, grid)) << "a surface without patches has no grid";
    EXPECT_EQ(grid.coveredFaces, 25u) << "and the grid stays as it was";
}
