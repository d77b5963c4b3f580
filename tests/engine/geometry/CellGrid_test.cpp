/*
 * Checks the queries and the reader of a cell grid small enough to work out by hand. The fixture
 * gives each cell a patch of its own number, so a result list spells out which cells a sphere or
 * segment visited, and one patch shared by three cells shows whether duplicates are dropped. The
 * reader test writes a grid out field by field after damaging it in memory, and expects the
 * damaged ones to be refused.
 */
#include "engine/geometry/CellGrid.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace {

/// A 4 × 2 × 3 grid over the box of centre (0, 0, 0) and size 8 × 4 × 6 (cells of 2 units):
/// cell (x, y, z) holds patch x + z nx + y nx nz, and patch 99 sits in every cell of the x = 0
/// column at y = 0.
class CellGridTest : public ::testing::Test {
protected:
    CellGridTest()
    {
        CellGrid_Layout(grid, Vec3f(0, 0, 0), Vec3f(8, 4, 6), 4, 2, 3);
        std::vector<std::vector<uint16_t>> perCell(24);
        // With cells of 2 units, x runs from -4, y from -2 and z from -3, so a coordinate c falls
        // in cell (c - low) / 2, rounded down.
        for (uint16_t i = 0; i < 24; ++i)
            perCell[i].push_back(i);
        for (int z = 0; z < 3; ++z)
            perCell[static_cast<size_t>(z * 4)].push_back(99);
        // The count of 100 is one more than the highest patch, 99. An ASSERT would not compile
        // here, since it returns from the function and a constructor can't return a value.
        EXPECT_TRUE(CellGrid_SetRuns(grid, perCell, 100));
    }

    std::vector<uint16_t> Results() const
    {
        // Only the first resultCount entries belong to the last query; the vector itself can be
        // longer.
        std::vector<uint16_t> out(grid.results.begin(), grid.results.begin() + grid.resultCount);
        return out;
    }
    // The marks tell a query which patches it has already collected. They must be zero again
    // afterwards, or the next query would pass over those patches.
    bool MarksClear() const
    {
        return std::all_of(grid.marks.begin(), grid.marks.end(), [](uint32_t w) { return w == 0; });
    }
    static uint16_t Cell(int x, int y, int z) { return static_cast<uint16_t>(x + z * 4 + y * 12); }

    SurfaceCellGrid grid;
};

} // namespace

TEST_F(CellGridTest, ASphereCollectsTheCellsOfItsBoxEachPatchOnce)
{
    // The box spans x -3.5 to -2.5, y -1.5 to -0.5 and z -0.5 to 0.5, which is cell (0, 0, 1)
    // alone, number 4.
    CellGrid_CollectSphere(Sphere{{-3, -1, 0}, 0.5f}, grid);
    EXPECT_EQ(Results(), (std::vector<uint16_t>{Cell(0, 0, 1), 99}));
    EXPECT_TRUE(MarksClear());

    // The box now spans -5.5 to -0.5 in x, and the part below -4 is cut off, leaving cells 0 and
    // 1. Twelve cells are touched, plus patch 99.
    CellGrid_CollectSphere(Sphere{{-3, -1, 0}, 2.5f}, grid);
    std::vector<uint16_t> got = Results();
    EXPECT_EQ(std::count(got.begin(), got.end(), 99), 1) << "listed in three touched cells, collected once";
    EXPECT_EQ(got.size(), 2u * 2u * 3u + 1u) << "x 0..1, y 0..1, z 0..2";
    EXPECT_TRUE(MarksClear());

    CellGrid_CollectSphere(Sphere{{20, 0, 0}, 1}, grid);
    EXPECT_EQ(grid.resultCount, 0) << "wholly outside";
    EXPECT_TRUE(MarksClear());
}

TEST_F(CellGridTest, ASegmentWalksTheCellsItCrosses)
{
    // The expected cells are in the order of the walk. In the corner case x = -2 and y = 0 are
    // both crossed halfway, and y steps first; in the next case x is crossed at 0.5 and y at 0.75,
    // so x steps first.
    const struct {
        const char* what;
        Vec3f from;
        Vec3f to;
        bool inside;
        std::vector<uint16_t> cells;
    } cases[] = {
        {"parallel to x: one straight row", {-10, 1, 1}, {10, 1, 1}, true, {Cell(0, 1, 2), Cell(1, 1, 2), Cell(2, 1, 2), Cell(3, 1, 2)}},
        {"parallel to z, backwards", {1, -1, 5}, {1, -1, -5}, true, {Cell(2, 0, 2), Cell(2, 0, 1), Cell(2, 0, 0)}},
        {"inside one cell", {0.2f, 0.5f, -0.5f}, {0.8f, 1.5f, 0.5f}, true, {Cell(2, 1, 1)}},
        {"through a corner: the later axis first", {-3.5f, -1.5f, 0}, {-0.5f, 1.5f, 0}, true, {Cell(0, 0, 1), Cell(0, 1, 1), Cell(1, 1, 1)}},
        {"a diagonal in x and y", {-3.5f, -1.5f, 0}, {-0.5f, 0.5f, 0}, true, {Cell(0, 0, 1), Cell(1, 0, 1), Cell(1, 1, 1)}},
        {"missing the box", {-10, 5, 0}, {10, 5, 0}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Segment s;
        Segment_Init(s, c.from, c.to);
        ASSERT_EQ(CellGrid_CollectSegment(grid, s), c.inside);
        std::vector<uint16_t> got = Results();
        // Patch 99 lies in cells some of the segments cross; without it the list holds one number
        // per visited cell.
        got.erase(std::remove(got.begin(), got.end(), 99), got.end());
        if (c.inside) {
            EXPECT_EQ(got, c.cells);
        }
        EXPECT_TRUE(MarksClear());
    }
}

TEST_F(CellGridTest, TheReaderRefusesADamagedBlock)
{
    // Lays out a sound 24-cell grid, damages it and writes it in the order the reader expects:
    // cells, patch list, raw parameters, covered count. The counts are written from the arrays, so
    // a damaged field disagrees with the rest of the block.
    const auto stored = [](const std::function<void(SurfaceCellGrid&)>& damage) {
        SurfaceCellGrid g;
        CellGrid_Layout(g, Vec3f(0, 0, 0), Vec3f(8, 4, 6), 4, 2, 3);
        std::vector<std::vector<uint16_t>> perCell(24, std::vector<uint16_t>{1});
        CellGrid_SetRuns(g, perCell, 2);
        damage(g);
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        w.WriteU32(g.cells.GetCount());
        for (const SurfaceCellGrid::Cell& cell : g.cells) {
            w.WriteU16(cell.first);
            w.WriteU16(cell.count);
        }
        w.WriteU32(g.faces.GetCount());
        for (const uint16_t f : g.faces)
            w.WriteU16(f);
        for (const uint8_t b : g.parameters)
            w.WriteU8(b);
        w.WriteU32(g.coveredFaces);
        return bytes;
    };
    // The parameters are raw bytes, so the float is copied in rather than stored through a cast
    // pointer.
    const auto setFloat = [](SurfaceCellGrid& g, size_t offset, float v) { std::memcpy(g.parameters + offset, &v, 4); };
    const struct {
        const char* what;
        std::function<void(SurfaceCellGrid&)> damage;
        // Offsets 196, 200 and 204 hold nx, ny and nz. Setting the first to 5 makes 5 × 2 × 3 = 30
        // cells against the 24 stored. Three times the largest int32 makes a product near 2^93, so
        // a plain 64-bit multiplication can't be relied on to notice it.
        bool reads;
    } cases[] = {
        {"a sound block", [](SurfaceCellGrid&) {}, true},
        {"nx x ny x nz off the cell count", [](SurfaceCellGrid& g) { g.parameters[196] = 5; }, false},
        {"cell counts whose product passes 64 bits",
         [](SurfaceCellGrid& g) {
             const int32_t huge = std::numeric_limits<int32_t>::max();
             for (size_t a = 0; a < 3; ++a)
                 std::memcpy(g.parameters + 196 + 4 * a, &huge, 4);
         },
         false},
        {"a run past the patch list", [](SurfaceCellGrid& g) { g.cells[3].count = 30; }, false},
        {"a patch past the covered count", [](SurfaceCellGrid& g) { g.faces[0] = 7; }, false},
        {"a size that is not finite", [&](SurfaceCellGrid& g) { setFloat(g, 176, std::numeric_limits<float>::infinity()); }, false},
    };
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = stored(c.damage);
        ByteReader cursor(bytes.data(), bytes.size());
        SurfaceCellGrid read;
        ASSERT_EQ(CellGrid_Read(cursor, read), c.reads);
        // A refused block must leave no cells behind in the grid passed in.
        EXPECT_EQ(read.cells.GetCount(), c.reads ? 24u : 0u);
        if (c.reads) {
            // Two covered patches fit in one 32-bit word of marks and need at most two result
            // slots.
            EXPECT_EQ(read.marks.size(), 1u);
            EXPECT_EQ(read.results.size(), 2u);
        }
    }
}
