/*
 * Checks how bicubic patches are turned into rows of points and into collision grids, and how a
 * cache hands those grids out. The plain tests give control nets straight to the tessellator, the
 * grid builder and the grid look-ups, and compare with values worked out by hand or with direct
 * evaluation of the patch. The fixture tests go through the faces of a Surface_Z with a cache
 * installed in gData, which adds building on demand, eviction and release. At resolution 3 a grid
 * is 16 points, 9 cells of 3 units and 33 edges, 76 units together.
 */
#include "engine/geometry/SurfacePatchGrid.h"

#include "engine/geometry/SurfacePatch.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/physics/ColSurfaceCache_Z.h"
#include "tests/support/MathsExpect.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A net whose control points lie on the lattice (c · step, 0, r · step).
PatchControlNet FlatLattice(float step)
{
    // Evenly spaced control points make a cubic Bezier patch linear in its parameters: the point
    // at (u, v) is (3 · step · u, 0, 3 · step · v), so expected values can be written down
    // directly.
    PatchControlNet net;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            net.points[4 * r + c] = {c * step, 0.0f, r * step, 1.0f};
    return net;
}

// A twisted, bent net: no two rows alike.
PatchControlNet CurvedNet()
{
    PatchControlNet net;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const float x = static_cast<float>(c);
            const float z = static_cast<float>(r);
            // With every weight 1 the patch is a plain polynomial, so w of a tessellated point
            // must come out as 1 too.
            net.points[4 * r + c] = {x + 0.3f * z, std::sin(x * 1.3f) * std::cos(z * 0.7f) * 2.0f, z - 0.2f * x * x, 1.0f};
        }
    return net;
}

// A surface of count faces, every one the flat square S(u, v) = (3u, 0, 3v).
void MakeSquareFaces(Surface_Z& s, int count)
{
    // The points walk round the border of the square: corners at 0, 3, 6 and 9, the two inner
    // control points of each side between them. An edge names its ends first, then its inner
    // points, as in {0, 3, 1, 2}.
    const Vec3f points[] = {
        {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 1}, {3, 0, 2},
        {3, 0, 3}, {2, 0, 3}, {1, 0, 3}, {0, 0, 3}, {0, 0, 2}, {0, 0, 1},
    };
    for (const Vec3f& p : points)
        s.points.Add(p);
    s.corners.Add(SurfaceEdge{0, 3, 1, 2});
    s.corners.Add(SurfaceEdge{3, 6, 4, 5});
    s.corners.Add(SurfaceEdge{9, 6, 8, 7});
    s.corners.Add(SurfaceEdge{9, 0, 10, 11});
    SurfaceFace face;
    // Sides 0, 1 and 3 run head to tail: 0 to 3, 3 to 6, 9 to 0. Side 2 is stored from 9 to 6,
    // against that loop, so it has to be marked as reversed.
    face.flags = 1 << 3;                // edge 2 runs from its end B
    for (uint16_t k = 0; k < 4; ++k)
        face.edges[k] = k;
    for (int i = 0; i < count; ++i)
        s.faces.Add(face);
}

class SurfacePatchGridTest : public ::testing::Test {
protected:
    // Declared before the slot that points at it, so it is destroyed after the slot. A surface
    // local to a test body is gone before either of them.
    ColSurfaceCache_Z cache;
    ScopedSlot<ColSurfaceCache_Z> cacheSlot{gData.colSurfaceCache, &cache};
};

} // namespace

TEST(PatchTessellation, ForwardDifferencingAgreesWithTheBezierPatch)
{
    const PatchControlNet net = CurvedNet();
    // Unequal step counts, so that swapped directions or a wrong row stride of b + 1 would show.
    constexpr int b = 5;
    constexpr int n = 4;
    Vec4f points[(b + 1) * (n + 1)];
    TessellatePatchNet(net, points, b, n);
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= b; ++i) {
            SCOPED_TRACE(testing::Message() << "row " << j << " column " << i);
            Vec3f tangentT, tangentS;
            const Vec3f expected = SurfacePatch::EvaluateNet(net, i / float(b), j / float(n), tangentT, tangentS);
            ExpectNear(points[j * (b + 1) + i].Xyz(), expected, 1e-4f);
            EXPECT_NEAR(points[j * (b + 1) + i].w, 1.0f, 1e-5f);
        }
}

TEST(PatchTessellation, FlatLatticeLandsOnItsLatticeAndOneStepGivesTheCorners)
{
    const PatchControlNet net = FlatLattice(1.0f);
    Vec4f fine[7 * 7];
    TessellatePatchNet(net, fine, 6, 6);
    // Six steps over a square 3 wide put neighbouring points 0.5 apart.
    for (int j = 0; j <= 6; ++j)
        for (int i = 0; i <= 6; ++i)
            ExpectNear(fine[j * 7 + i].Xyz(), {i * 0.5f, 0, j * 0.5f});

    Vec4f corners[4];
    TessellatePatchNet(net, corners, 1, 1);
    ExpectNear(corners[0].Xyz(), net.points[0].Xyz());
    ExpectNear(corners[1].Xyz(), net.points[3].Xyz());
    ExpectNear(corners[2].Xyz(), net.points[12].Xyz());
    ExpectNear(corners[3].Xyz(), net.points[15].Xyz());

    // A count of n gives n + 1 rows, so -1 asks for none; the nines would reveal a write.
    Vec4f untouched[2] = {{9, 9, 9, 9}, {9, 9, 9, 9}};
    TessellatePatchNet(net, untouched, 1, -1);
    EXPECT_FLOAT_EQ(untouched[0].x, 9.0f) << "no rows: nothing written";
}

TEST(PatchTessellation, SurfaceFaceWritesOnlyXyz)
{
    Surface_Z surface;
    MakeSquareFaces(surface, 1);
    Vec4f points[4];
    // Unlike the net version, which sets w to 1, the face version must leave w to its caller; the
    // 7 is there to survive.
    for (Vec4f& p : points)
        p.w = 7.0f;
    TessellateSurfacePatch(surface, 0, points, 1, 1);
    ExpectNear(points[3].Xyz(), {3, 0, 3});
    EXPECT_FLOAT_EQ(points[3].w, 7.0f);
}

TEST(PatchGrid, LaysOutPointsCellsAndEdges)
{
    // Longer than the 76 units the grid needs and zeroed, so that the last loop can tell whether
    // the builder wrote past its end.
    Vec4f slot[99] = {};
    BuildPatchGrid(FlatLattice(1.0f), 3, slot);
    EXPECT_EQ(PatchGridUnits(3), 76);
    ExpectNear(slot[2 * 4 + 1].Xyz(), {1, 0, 2});              // P(2, 1)
    const Vec4f* cells = slot + 16;
    // A cell holds its bounding sphere, radius in w, and then the normals of its two triangles.
    // Row 1, column 2 spans x 2 to 3 and z 1 to 2, hence the centre (2.5, 0, 1.5) and half a unit
    // diagonal as radius.
    const Vec4f* cell12 = cells + 3 * (1 * 3 + 2);               // row 1, column 2
    ExpectNear(cell12[0].Xyz(), {2.5f, 0, 1.5f});
    EXPECT_NEAR(cell12[0].w, std::sqrt(0.5f), 1e-6f);
    ExpectNear(cell12[1].Xyz(), {0, 1, 0});
    EXPECT_FLOAT_EQ(cell12[1].w, 1.0f);
    ExpectNear(cell12[2].Xyz(), {0, 1, 0});
    const Vec4f* edges = cells + 27;
    ExpectNear(edges[2].Xyz(), {1, 0, 0});                       // P(0,2) -> P(0,3)
    EXPECT_FLOAT_EQ(edges[2].w, 1.0f);
    // The first 3 edges lie along the top row of points. Each row of cells then adds 10: its
    // leftmost downward edge, and per cell the right side, the bottom side and the diagonal. An
    // edge stores its unit direction, with its length in w.
    const Vec4f* row1 = edges + 3 + 10;                          // second row of the remaining edges
    ExpectNear(row1[0].Xyz(), {0, 0, 1});                        // P(1,0) -> P(2,0)
    ExpectNear(row1[1].Xyz(), {0, 0, 1});                        // P(1,1) -> P(2,1)
    ExpectNear(row1[2].Xyz(), {1, 0, 0});                        // P(2,0) -> P(2,1)
    const float half = std::sqrt(0.5f);
    ExpectNear(row1[3].Xyz(), {-half, 0, half});                 // P(1,1) -> P(2,0)
    EXPECT_NEAR(row1[3].w, std::sqrt(2.0f), 1e-6f);
    for (int unit = 76; unit < 99; ++unit)
        EXPECT_EQ(slot[unit].x + slot[unit].y + slot[unit].z + slot[unit].w, 0.0f);
}

TEST(PatchGrid, DegenerateCellsGetZeroNormalsAndEdges)
{
    PatchControlNet point;
    for (ControlPoint& p : point.points)
        p = {2, 3, 4, 1};
    Vec4f slot[99];
    // Filled with fives so that the zeros expected below must have been written, not merely left
    // over.
    for (Vec4f& unit : slot)
        unit = {5, 5, 5, 5};
    BuildPatchGrid(point, 3, slot);
    ExpectNear(slot[15].Xyz(), {2, 3, 4});
    for (int cell = 0; cell < 9; ++cell) {
        EXPECT_FLOAT_EQ(slot[16 + 3 * cell].w, 0.0f) << "radius of cell " << cell;
        for (int normal = 1; normal <= 2; ++normal) {
            const Vec4f& n = slot[16 + 3 * cell + normal];
            // Normalising a zero vector by division would give NaN, which also fails these
            // comparisons.
            EXPECT_EQ(n.x == 0 && n.y == 0 && n.z == 0 && n.w == 0, true) << "cell " << cell;
        }
    }
    for (int edge = 43; edge < 76; ++edge)
        EXPECT_EQ(slot[edge].x == 0 && slot[edge].y == 0 && slot[edge].z == 0 && slot[edge].w == 0, true)
            << "edge unit " << edge;
}

TEST(PatchGrid, PointIsLinearInTheTriangleOfItsCell)
{
    // A grid of resolution 1 with a bent corner, so that the diagonal's midpoint is not the
    // mean of the four corners.
    const Vec4f grid[4] = {{0, 0, 0, 1}, {2, 0, 0, 1}, {0, 0, 2, 1}, {2, 4, 2, 1}};
    ExpectNear(PatchGridPoint(grid, 1, 0.0f, 0.0f), {0, 0, 0});
    ExpectNear(PatchGridPoint(grid, 1, 0.5f, 0.5f), {1, 0, 1});    // the midpoint of P01 - P10
    ExpectNear(PatchGridPoint(grid, 1, 0.25f, 0.5f), {0.5f, 0, 1});
    // Here u + v exceeds 1, so the point is in the triangle of the bent corner. That corner weighs
    // u + v - 1 = 0.5, and half its height of 4 is 2.
    ExpectNear(PatchGridPoint(grid, 1, 0.75f, 0.75f), {1.5f, 2, 1.5f});
    ExpectNear(PatchGridPoint(grid, 1, -3.0f, 0.5f), {0, 0, 1});   // clamped to the grid
}

TEST_F(SurfacePatchGridTest, PatchPointAtTheCornersOfAFace)
{
    Surface_Z surface;
    MakeSquareFaces(surface, 1);
    Vec3f point;
    GetSurfacePatchPoint(cache, surface, 0, point, 0.0f, 0.0f);
    ExpectNear(point, {0, 0, 0});
    GetSurfacePatchPoint(cache, surface, 0, point, 1.0f, 1.0f);
    // A ten-thousandth of a cell short of P(3, 3) along both sides of the last cell.
    ExpectNear(point, {2.9999f, 0, 2.9999f}, 1e-5f);
    GetSurfacePatchPoint(cache, surface, 0, point, 0.5f / 3.0f, 1.5f / 3.0f);
    ExpectNear(point, {0.5f, 0, 1.5f});
}

TEST_F(SurfacePatchGridTest, TheSurfaceAnswersPatchPointsOnlyForItsFacesAndWithTheCache)
{
    Surface_Z surface;
    MakeSquareFaces(surface, 1);
    Vec3f point(7.0f, 7.0f, 7.0f);
    ASSERT_TRUE(surface.GetPatchPoint(0, 0.5f / 3.0f, 1.5f / 3.0f, point));
    ExpectNear(point, {0.5f, 0, 1.5f});
    point = Vec3f(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(surface.GetPatchPoint(1, 0.5f, 0.5f, point));
    EXPECT_FALSE(surface.GetPatchPoint(-1, 0.5f, 0.5f, point));
    // Hides the fixture's cache for the rest of the test, so even the valid face 0 must be
    // refused.
    ScopedSlot<ColSurfaceCache_Z> noCache{gData.colSurfaceCache, nullptr};
    EXPECT_FALSE(surface.GetPatchPoint(0, 0.5f, 0.5f, point));
    ExpectNear(point, {7, 7, 7});
}

TEST_F(SurfacePatchGridTest, FiftyOneFacesEvictTheFirstAndItIsRebuiltOnDemand)
{
    Surface_Z surface;
    MakeSquareFaces(surface, 51);
    Vec4f* first = GetSurfacePatchGrid(cache, surface, 0);
    const uint16_t firstSlot = surface.faces[0].cacheSlot;
    ASSERT_NE(firstSlot, SurfaceFace::kNotCached);
    ExpectNear(first[15].Xyz(), {3, 0, 3});

    // A hit hands back the same grid without building it again.
    first[15].w = 42.0f;
    EXPECT_EQ(GetSurfacePatchGrid(cache, surface, 0), first);
    EXPECT_FLOAT_EQ(first[15].w, 42.0f);

    for (uint16_t face = 1; face < 50; ++face)
        GetSurfacePatchGrid(cache, surface, face);
    EXPECT_EQ(surface.faces[0].cacheSlot, firstSlot) << "fifty faces still fit";
    GetSurfacePatchGrid(cache, surface, 50);
    EXPECT_EQ(surface.faces[0].cacheSlot, SurfaceFace::kNotCached);
    // The slot that first points into now belongs to face 50, so first must not be read as face
    // 0's grid any more.
    EXPECT_EQ(surface.faces[50].cacheSlot, firstSlot);

    Vec4f* rebuilt = GetSurfacePatchGrid(cache, surface, 0);
    EXPECT_NE(surface.faces[0].cacheSlot, SurfaceFace::kNotCached);
    EXPECT_EQ(surface.faces[1].cacheSlot, SurfaceFace::kNotCached) << "the next least recently used";
    // The builder writes w as 1, so the 42 planted above would show a stale grid.
    EXPECT_FLOAT_EQ(rebuilt[15].w, 1.0f);
    ExpectNear(rebuilt[15].Xyz(), {3, 0, 3});
}

TEST_F(SurfacePatchGridTest, ReleasedSurfaceFreesItsSlots)
{
    {
        Surface_Z surface;
        MakeSquareFaces(surface, 2);
        GetSurfacePatchGrid(cache, surface, 1);
    }
    // Covers the nodes between the first and the last, once the inner scope has destroyed the
    // surface that owned a slot.
    for (uint32_t node = 1; node + 1 < cache.slots.GetCount(); ++node)
        EXPECT_EQ(cache.slots[node].owner, nullptr);
}

TEST(PatchGrid, CoordinatesOfAPointInACellGoBackToItsPatchPoint)
{
    Vec4f slot[99] = {};
    PatchControlNet net;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            net.points[4 * r + c] = {float(c), 0.3f * float(c * r) - 0.1f * float(r * r), float(r) + 0.2f * c, 1.0f};
    BuildPatchGrid(net, 3, slot);
    // In cell units, (0.1, 0.2) is (0.3, 0.6), before the diagonal of its cell; (0.6, 0.95) is
    // (1.8, 2.85), beyond it; (0.5, 0.5) is the middle of a diagonal.
    const float samples[][2] = {{0.1f, 0.2f}, {0.5f, 0.5f}, {0.6f, 0.95f}, {0.95f, 0.05f}, {0.34f, 0.7f}};
    for (const auto& sample : samples) {
        SCOPED_TRACE(testing::Message() << "u " << sample[0] << " v " << sample[1]);
        const Vec3f point = PatchGridPoint(slot, 3, sample[0], sample[1]);
        float u = -1.0f;
        float v = -1.0f;
        // The cell is given as column and row, not searched for: (0.6, 0.95) passes column 1, row
        // 2.
        PatchGridCoordinates(slot, 3, FloorToInt(sample[0] * 3.0f), FloorToInt(sample[1] * 3.0f), point, u, v);
        EXPECT_NEAR(u, sample[0], 1e-4f);
        EXPECT_NEAR(v, sample[1], 1e-4f);
    }
}

TEST(PatchGrid, CoordinateBoundsAreComponentWise)
{
    // Checked while compiling, which also requires both functions to stay constexpr.
    static_assert(MaxPatchCoordinates({0.2f, 0.9f}, {0.5f, 0.1f}).x == 0.5f);
    static_assert(MaxPatchCoordinates({0.2f, 0.9f}, {0.5f, 0.1f}).y == 0.9f);
    static_assert(MinPatchCoordinates({0.2f, 0.9f}, {0.5f, 0.1f}).x == 0.2f);
    static_assert(MinPatchCoordinates({0.2f, 0.9f}, {0.5f, 0.1f}).y == 0.1f);
    SUCCEED();
}
