/*
 * Checks the spatial queries of Surface_Z: casts, sweeps, sphere contacts, triangle collection,
 * curve measures and the cell grid that narrows the candidates. Surfaces are filled by
 * SurfaceBuilder and placed by a Node_Z, whose matrices come from pools that must be in gData
 * first. A query receives its node, shape, masks and report in one ObjectTestArgs and answers into
 * a MoveHit or ContactList owned by the caller. Those records carry over between calls, so a test
 * resets or renews them unless it is checking just that.
 */
#include "engine/geometry/Surface_Z.h"

#include "engine/collision/ContactList.h"
#include "engine/geometry/CellGridBuilder.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/Segment.h"
#include "engine/physics/ColTriangleCache_Z.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/GroupEnvironment.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/Node_Z.h"
#include "tests/support/ScopedSlot.h"
#include "tests/support/SurfaceFixtures.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kAll = 0xFFFFFFFFu;

/// The matrix pools that nodes take their matrices from, in their slots for one test.
struct NodePools {
    // The buffers come before the slots that point at them, so on destruction the slots go first,
    // while the buffers still exist.
    Mat4x4Buffer_Z nodes;
    Mat4x4Buffer_Z frames;
    ScopedSlot<Mat4x4Buffer_Z> nodeSlot{gData.matrixBuffer1, &nodes};
    ScopedSlot<Mat4x4Buffer_Z> frameSlot{gData.matrixBuffer2, &frames};
};

Segment SegmentFrom(const Vec3f& origin, const Vec3f& direction, float length, float radius = 0.0f)
{
    Segment s;
    s.origin = origin;
    s.direction = direction;
    // Callers may pass a direction of any length but zero; at unit length, hit distances come out
    // in world units.
    s.direction.SetLength(1.0f);
    s.length = length;
    s.radius = radius;
    return s;
}

/// A surface on a node moved 10 along x: a flat patch at y 0 over [0, 3]², a second one at
/// y 1 over the same square, a wire along x at y 2 (z 1.5) under a one-node tree, and a straight
/// path curve along x at y 0.5 (z 1.5) of contact kind 8.
class SurfaceQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SurfaceBuilder build(surface);
        // The order fixes the numbers the tests expect: the patch at y 0 is element 0, the one at
        // y 1 is element 1. The wire is number 0 in its own list.
        build.AddPatch(0, 0, 0, 3);
        build.AddPatch(0, 1, 0, 3);
        build.AddCurve(surface.wireCurves, Vec3f(0, 2, 1.5f), Vec3f(3, 2, 1.5f));
        build.AddWireTree();
        build.AddCurve(surface.pathCurves, Vec3f(0, 0.5f, 1.5f), Vec3f(3, 0.5f, 1.5f), 0, 8);
        Mat4x4 world = Mat4x4::Identity();
        // The shift makes a mix-up of spaces visible: local x 1.5 is world x 11.5, and the queries
        // below are given in world coordinates.
        world.SetTranslation(Vec3f(10, 0, 0));
        node.SetWorldMatrix(world);
    }

    /// The cast (or sweep) of a world segment, masks {include low, high, exclude low, high}.
    bool Cast(const Segment& segment, MoveHit& hit, const uint32_t (&masks)[4], bool sweep = false)
    {
        // The record is not reset here. The caller does that, which lets several casts compete for
        // one record.
        SeadHitReport report;
        report.nearest = &hit;
        const ObjectTestArgs args{&node, nullptr, &segment, &report, {masks[0], masks[1], masks[2], masks[3]}};
        // Both entry points read the shape as a Segment; only the sweep cases pass one with a
        // radius.
        return sweep ? surface.CollideQueryA(args) : surface.Collide(args);
    }
    bool Contacts(const Sphere& sphere, ContactList& list, const uint32_t (&masks)[4])
    {
        SeadHitReport report;
        report.contacts = &list;
        // The shape travels through the same field as the segment above, so what is passed must
        // match the query that is called: CollideBox reads a Sphere.
        const ObjectTestArgs args{&node, nullptr, &sphere, &report, {masks[0], masks[1], masks[2], masks[3]}};
        return surface.CollideBox(args);
    }

    // Must stay before the node, which takes its matrices from these pools and has to be destroyed
    // while they are still there.
    NodePools pools;
    Surface_Z surface;
    Node_Z node;
};

TEST_F(SurfaceQueryTest, CastsAnswerAsTheirMasksAndShapesSay)
{
    // The masks are in the order include low, include high, exclude low, exclude high. The
    // element, kind and distance of a case that expects no answer are not compared.
    struct Case {
        const char* what;
        Vec3f origin;
        Vec3f direction;
        uint32_t masks[4];
        bool answer;
        int32_t element;
        uint32_t kind;
        float distance;
    };
    // The slanted segment drops 1 and advances 2.5 in z to reach the wire at y 2, z 1.5, so its
    // distance is the root of 1 + 6.25, about 2.69. It comes down to y 1 only at z 4, outside the
    // patches. In the include high mask 0x20000 ends the search at the first patch accepted, which
    // is why the farther one, at 5, answers.
    const Case cases[] = {
        {"down onto the upper patch", {11.5f, 5, 1.5f}, {0, -1, 0}, {kAll, 0, 0, 0}, true, 1, 7, 4.0f},
        {"first accepted patch only", {11.5f, 5, 1.5f}, {0, -1, 0}, {kAll, 0x20000, 0, 0}, true, 0, 7, 5.0f},
        {"from behind the planes", {11.5f, -1, 1.5f}, {0, 1, 0}, {kAll, 0, 0, 0}, false, -1, 0, 0.0f},
        {"nothing asked", {11.5f, 5, 1.5f}, {0, -1, 0}, {kAll, 0, 0x200, 0x1}, false, -1, 0, 0.0f},
        {"patches skipped", {11.5f, 5, 1.5f}, {0, -1, 0}, {kAll, 0, 0, 0x1}, false, -1, 0, 0.0f},
        {"a wire stops a slanted segment", {11.5f, 3, -1}, {0, -1, 2.5f}, {0x200, 0, 0, 0x1}, true, 0, 0x200, 2.69f},
        {"a vertical segment misses the wire", {11.5f, 5, 1.5f}, {0, -1, 0}, {0x200, 0, 0, 0}, false, -1, 0, 0.0f},
        {"the wire among the patches", {11.5f, 3, -1}, {0, -1, 2.5f}, {kAll, 0, 0, 0}, true, 0, 0x200, 2.69f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoveHit hit;
        hit.Reset();
        EXPECT_EQ(Cast(SegmentFrom(c.origin, c.direction, 10), hit, c.masks), c.answer);
        EXPECT_EQ(hit.valid != 0, c.answer);
        if (!c.answer)
            continue;
        EXPECT_EQ(hit.ray.primitiveIndex, c.element);
        EXPECT_EQ(hit.surfaceLow, c.kind);
        // Wide enough for the two decimals given in the table.
        EXPECT_NEAR(hit.ray.distance, c.distance, 0.05f);
        EXPECT_EQ(hit.node, &node);
        EXPECT_EQ(hit.object, &surface);
    }
    // The patch hit lies in the world, its normal the plane's.
    MoveHit hit;
    hit.Reset();
    Cast(SegmentFrom({11.5f, 5, 1.5f}, {0, -1, 0}, 10), hit, {kAll, 0, 0, 0});
    EXPECT_NEAR(hit.ray.point.x, 11.5f, 1e-4f);
    EXPECT_NEAR(hit.ray.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.ray.normal.y, 1.0f, 1e-4f);
}

TEST_F(SurfaceQueryTest, AWireAtTheBottomOfATreeDeeperThanSixteenIsFound)
{
    // Twenty nodes, each opening the next through its first link and nothing through its second;
    // the last one's first link is the wire.
    const Sphere round = surface.curveTree[0].sphere;
    // The sphere was copied out beforehand, because this drops the node it came from. All twenty
    // new nodes reuse it, so none is culled by its bounds.
    surface.curveTree.Free();
    // Bit 0x1 makes the first link a wire number instead of a node number. Nodes 0 to 18 therefore
    // lead to the next node, and node 19 to wire 0.
    for (int16_t i = 0; i < 20; ++i)
        surface.curveTree.Add(CurveTreeNode{round, i == 19 ? 0x1u | 0x8u : 0x8u, static_cast<int16_t>(i == 19 ? 0 : i + 1),
                                            -1, {0, 0}});
    MoveHit hit;
    hit.Reset();
    EXPECT_TRUE(Cast(SegmentFrom({11.5f, 2, -2}, {0, 0, 1}, 10), hit, {0x200, 0, 0, 0x1}));
    EXPECT_EQ(hit.surfaceLow, 0x200u);
    // A tree whose links run in a circle ends its walk.
    surface.curveTree[19].flags = 0x8;
    surface.curveTree[19].first = 0;
    // Otherwise the hit kept from the first cast could by itself make the answer false.
    hit.Reset();
    EXPECT_FALSE(Cast(SegmentFrom({11.5f, 2, -2}, {0, 0, 1}, 10), hit, {0x200, 0, 0, 0x1}));
}

TEST_F(SurfaceQueryTest, TwoCastsIntoOneRecordKeepTheNearerHit)
{
    MoveHit hit;
    hit.Reset();
    // With 0x20000 the cast settles for the lower patch at 5, though the upper one is at 4. That
    // gives two different distances from the same segment.
    const uint32_t firstOnly[4] = {kAll, 0x20000, 0, 0};
    const uint32_t plain[4] = {kAll, 0, 0, 0};
    EXPECT_TRUE(Cast(SegmentFrom({11.5f, 5, 1.5f}, {0, -1, 0}, 10), hit, firstOnly));
    EXPECT_FLOAT_EQ(hit.ray.distance, 5.0f);
    EXPECT_TRUE(Cast(SegmentFrom({11.5f, 5, 1.5f}, {0, -1, 0}, 10), hit, plain));
    EXPECT_FLOAT_EQ(hit.ray.distance, 4.0f);
    // The return value says whether this cast improved the record, not whether it met something: 5
    // does not beat the stored 4.
    EXPECT_FALSE(Cast(SegmentFrom({11.5f, 5, 1.5f}, {0, -1, 0}, 10), hit, firstOnly)) << "the record keeps its hit";
    EXPECT_FLOAT_EQ(hit.ray.distance, 4.0f);
    EXPECT_EQ(hit.ray.primitiveIndex, 1);
}

TEST_F(SurfaceQueryTest, ASweptSphereStopsOnTheUpperPatchOrTheWire)
{
    MoveHit hit;
    hit.Reset();
    EXPECT_TRUE(Cast(SegmentFrom({11.5f, 5, 1.5f}, {0, -1, 0}, 10, 0.5f), hit, {7, 0, 0, 0}, true));
    EXPECT_EQ(hit.ray.primitiveIndex, 1);
    EXPECT_NEAR(hit.ray.distance, 3.5f, 1e-3f) << "the centre stops a radius above the patch";
    hit.Reset();
    // From z -2 to the wire at z 1.5 is 3.5; less the radius of 0.25, the centre travels 3.25.
    EXPECT_TRUE(Cast(SegmentFrom({11.5f, 2, -2}, {0, 0, 1}, 10, 0.25f), hit, {0x200, 0, 0, 0}, true));
    EXPECT_EQ(hit.surfaceLow, 0x200u);
    EXPECT_NEAR(hit.ray.distance, 3.25f, 1e-3f);
}

TEST_F(SurfaceQueryTest, ContactsOfWiresPatchesAndPathCurves)
{
    {
        // Seen from above, the sphere 5 over the wire touches it.
        ContactList list;
        // Height plays no part for wires. Seen from above, the centre at z 1.8 is 0.3 from the
        // wire at z 1.5, within the radius of 0.5, and the normal points from the wire to the
        // centre, along +z.
        EXPECT_TRUE(Contacts(Sphere{{11.5f, 7, 1.8f}, 0.5f}, list, {0x200, 0, 0, 0x1}));
        ASSERT_GT(list.count, 0);
        for (int32_t i = 0; i < list.count; ++i) {
            // The depth of a wire contact is this fixed number rather than a distance, so it
            // cannot be weighed against the depth of a patch contact.
            EXPECT_FLOAT_EQ(list.contacts[i].depth, 1e10f);
            EXPECT_EQ(list.contacts[i].material[1], 0x200u);
            EXPECT_NEAR(list.contacts[i].normal.z, 1.0f, 1e-5f) << "horizontal, towards the centre";
        }
    }
    {
        // The sphere 0.1 over the upper patch: its centre's projection on the triangle under it,
        // and nearest edge points of the triangles round it, all in the world.
        ContactList list;
        // The lower patch is 1.1 below the centre, out of reach of the radius 0.5, so every
        // contact must lie on the plane y 1.
        EXPECT_TRUE(Contacts(Sphere{{11.5f, 1.1f, 1.4f}, 0.5f}, list, {7, 0, 0, 0}));
        ASSERT_GT(list.count, 1);
        int32_t under = 0;
        for (int32_t i = 0; i < list.count; ++i) {
            const Contact& c = list.contacts[i];
            EXPECT_NEAR(c.position.y, 1.0f, 1e-5f);
            EXPECT_LE(c.depth, 0.5f);
            EXPECT_EQ(c.material[1], 7u);
            EXPECT_NEAR(c.normal.y, 1.0f, 1e-5f);
            // Depth is the distance from the centre here, so the smallest one belongs to the
            // triangle right under the sphere.
            if (c.depth < list.contacts[under].depth)
                under = i;
        }
        EXPECT_NEAR(list.contacts[under].depth, 0.1f, 1e-5f);
        EXPECT_NEAR(list.contacts[under].position.x, 11.5f, 1e-5f);
        EXPECT_NEAR(list.contacts[under].position.z, 1.4f, 1e-5f);
    }
    {
        // The path curve's chord through the sphere, with include high 0x20 only.
        ContactList list;
        // The curve is 0.1 below the centre and so within reach; the first call fails only because
        // include high lacks 0x20.
        EXPECT_FALSE(Contacts(Sphere{{11.5f, 0.6f, 1.5f}, 0.2f}, list, {0, 0, 0, 0x1}));
        EXPECT_TRUE(Contacts(Sphere{{11.5f, 0.6f, 1.5f}, 0.2f}, list, {0, 0x20, 0, 0x1}));
        ASSERT_EQ(list.count, 1);
        // The curve's kind 8 comes back with bit 0 set.
        EXPECT_EQ(list.contacts[0].material[1], 8u | 1u);
        EXPECT_EQ(list.contacts[0].extra[2], 0u) << "the curve number";
    }
    {
        // Nothing asked: wires, patches and path curves all excluded.
        ContactList list;
        // Everything is included as well, so this also shows that an exclude bit wins over an
        // include bit.
        EXPECT_FALSE(Contacts(Sphere{{11.5f, 1.1f, 1.4f}, 0.5f}, list, {kAll, 0x20, 0x200, 0x21}));
        EXPECT_EQ(list.count, 0);
    }
}

TEST_F(SurfaceQueryTest, AFullContactListRewritesOnlyItsLastRecordAndTakesOnlyThatIntoTheWorld)
{
    ContactList list;
    for (int32_t i = 0; i < ContactList::kCapacity; ++i) {
        list.AddContact();
        // A mark that no real contact has: patch contacts have local x from 0 to 3, world x from
        // 10 to 13.
        list.contacts[i].position = Vec3f(-1, -1, -1);
    }
    EXPECT_TRUE(Contacts(Sphere{{11.5f, 1.1f, 1.4f}, 0.5f}, list, {7, 0x20000, 0, 0}));
    EXPECT_EQ(list.count, ContactList::kCapacity);
    EXPECT_GT(list.contacts[255].position.x, 10.0f) << "the 257th contact, taken into the world";
    // A contact near local x 1.5 belongs at about 11.5; moving it into the world twice would give
    // about 21.5.
    EXPECT_LT(list.contacts[255].position.x, 13.0f) << "once";
    // The records already in the list are not this query's to transform. Moved by the node, the
    // mark would read 9.
    EXPECT_FLOAT_EQ(list.contacts[254].position.x, -1.0f);
    EXPECT_FLOAT_EQ(list.contacts[0].position.x, -1.0f);
}

TEST(SurfaceTriangles, APatchOfFourByOneCellsGivesEightTrianglesRebuiltOnlyWhenTheMatrixChanges)
{
    ColTriangleCache_Z cache;
    cache.Reset();
    ScopedSlot<ColTriangleCache_Z> slot(gData.colTriangleCache, &cache);
    Surface_Z surface;
    Material_Z material;
    // The include and exclude masks below are matched against this value: 0x10 shares a bit with
    // 0x30, 0x1 does not, and 0x20 as exclude mask rejects the patch.
    material.param56 = 0x30;
    SurfaceBuilder(surface).AddPatch(0, 0, 0, 4, 0.0f, 3 << 7);   // U = 3 + 1, V = 0 + 1
    surface.faces[0].material = &material;
    Mat4x4 world = Mat4x4::Identity();
    std::vector<EnvironmentTriangle> out;
    const Sphere everywhere{{2, 0, 2}, 10};
    ASSERT_EQ(surface.CollectTriangles(world, everywhere, 0x10, 0, 5, INT32_MAX, out), 8);
    EXPECT_EQ(surface.CollectTriangles(world, everywhere, 0x1, 0, 5, INT32_MAX, out), 0) << "not included";
    EXPECT_EQ(surface.CollectTriangles(world, everywhere, 0x10, 0x20, 5, INT32_MAX, out), 0) << "excluded";
    // Bit 32 is the lowest bit of the high mask and leaves out patches whatever their material,
    // like exclude high 0x1 in the casts.
    EXPECT_EQ(surface.CollectTriangles(world, everywhere, 0x10, uint64_t{1} << 32, 5, INT32_MAX, out), 0);
    // Refers into out, so it is valid only until out is cleared below. The three refused calls
    // have left the eight triangles in place.
    const EnvironmentTriangle& first = out[0];
    uint32_t maskAt284 = 0;
    float at56 = 0.0f;
    // Reading raw bytes at fixed offsets pins the layout of the record as well as its values, and
    // memcpy does so without aliasing trouble.
    std::memcpy(&maskAt284, reinterpret_cast<const char*>(&first) + 284, 4);
    std::memcpy(&at56, reinterpret_cast<const char*>(&first) + 56, 4);
    EXPECT_EQ(maskAt284, 0x30u);
    EXPECT_FLOAT_EQ(at56, 1.0f);
    EXPECT_EQ(first.ownerKey, 5u);
    EXPECT_NEAR(first.triangle.planeNormal.y, 1.0f, 1e-5f) << "facing up";
    EXPECT_FLOAT_EQ(first.triangle.v[2].x, 1.0f) << "a cell is a unit wide";

    // The cached world triangles stay as they are while the matrix does.
    const ColTriangleCache_Z::Entry* entry = cache.FindOwned(&surface, 0);
    ASSERT_NE(entry, nullptr);
    // Plants a mark in padding, where it cannot change the geometry. Cached triangles bring it
    // back in the next call, rebuilt ones lose it.
    cache.BlockAt(entry->firstBlock).triangle.padding[0] = 0x5A;
    out.clear();
    // The limit of 1 stops the collection after one triangle, although the patch has eight.
    surface.CollectTriangles(world, everywhere, 0x10, 0, 5, 1, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].triangle.padding[0], 0x5A);
    world.SetTranslation(Vec3f(0, 1, 0));
    out.clear();
    // The sphere moves up with the patch, so that only the changed matrix differs from the call
    // before.
    surface.CollectTriangles(world, Sphere{{2, 1, 2}, 10}, 0x10, 0, 5, 1, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].triangle.padding[0], 0) << "rebuilt for the new matrix";
    EXPECT_FLOAT_EQ(out[0].triangle.v[0].y, 1.0f);
}

TEST(SurfaceCurves, LengthsParametersAndTheNearestPoint)
{
    Surface_Z surface;
    SurfaceBuilder build(surface);
    build.AddPatch(0, 0, 0, 3);
    build.AddCurve(surface.pathCurves, Vec3f(0, 0, 0), Vec3f(3, 0, 0));
    build.AddCurve(surface.pathCurves, Vec3f(0, 0, 1), Vec3f(3, 0, 1), 1);
    // Doubling shows that lengths are measured in the world: a curve 3 long in the surface's own
    // space counts as 6, and the parameter at length 5 is 5/6.
    Mat4x4 doubled = Mat4x4::Identity();
    for (int r = 0; r < 3; ++r)
        doubled.m[r][r] = 2.0f;
    Vec3f point;
    EXPECT_FLOAT_EQ(surface.CurveLengthAt(doubled, 0, 1.0f, point), 6.0f) << "the whole polyline";
    EXPECT_FLOAT_EQ(point.x, 6.0f);
    EXPECT_FLOAT_EQ(surface.CurveLengthAt(doubled, 0, 0.5f, point), 3.0f);
    EXPECT_FLOAT_EQ(point.x, 3.0f);
    EXPECT_FLOAT_EQ(surface.CurveParamAtLength(doubled, 0, 5.0f, point), 5.0f / 6.0f);
    EXPECT_FLOAT_EQ(surface.CurveParamAtLength(doubled, 0, 7.0f, point), 1.0f) << "beyond the curve";
    EXPECT_FLOAT_EQ(point.x, 6.0f) << "end B";
    // A mark to show that a curve number past the end returns 0 and leaves the point as it was.
    point = Vec3f(-7, -7, -7);
    EXPECT_FLOAT_EQ(surface.CurveLengthAt(doubled, 2, 0.5f, point), 0.0f) << "no such curve";
    EXPECT_FLOAT_EQ(point.x, -7.0f);

    // A vertical segment through x 1.25 finds the first curve at a third plus a quarter of a third,
    // its side normal across the curve; the second curve's flag turns the normal.
    NodePools pools;
    Node_Z node;
    node.SetWorldMatrix(Mat4x4::Identity());
    struct Case {
        float z;
        int32_t curve;
        float normalZ;
    };
    // Each segment passes 0.05 from one curve, at z 0 or z 1, and 0.95 from the other.
    for (const Case& c : {Case{0.05f, 0, -1.0f}, Case{0.95f, 1, 1.0f}}) {
        SCOPED_TRACE(c.curve);
        CurvePointResult result;
        ASSERT_TRUE(surface.FindNearestCurvePoint(node, nullptr, SegmentFrom({1.25f, 5, c.z}, {0, -1, 0}, 10), result));
        EXPECT_EQ(result.curve, c.curve);
        // The polyline breaks at x 1 and x 2, so x 1.25 is a quarter into its second third: (1 +
        // 0.25) / 3, about 0.417.
        EXPECT_NEAR(result.parameter, 1.0f / 3.0f + 0.25f / 3.0f, 1e-5f);
        EXPECT_NEAR(result.point.x, 1.25f, 1e-5f);
        // Measured along the segment, from y 5 down to the curve at y 0, not sideways between the
        // two.
        EXPECT_NEAR(result.distance, 5.0f, 1e-3f);
        EXPECT_NEAR(result.normal.z, c.normalZ, 1e-5f);
        EXPECT_EQ(result.object, &surface);
    }
    CurvePointResult none;
    EXPECT_FALSE(surface.FindNearestCurvePoint(node, nullptr, SegmentFrom({1.25f, 5, 0.5f}, {0, -1, 0}, 10), none))
        << "0.5 from either curve is out of reach";
}

/// Random bumpy patches on random heights, twice: the grid's candidates and every patch give the
/// same hits and contacts for random segments and spheres.
TEST(SurfaceGrid, TheGridsCandidatesGiveTheHitsOfEveryPatch)
{
    std::mt19937 random(118);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 4; ++round) {
        Surface_Z plain;
        Surface_Z gridded;
        for (Surface_Z* s : {&plain, &gridded}) {
            // Seeded anew for each surface, so both draw the same sequence and hold the same forty
            // patches in a round.
            std::mt19937 shapes(static_cast<uint32_t>(round));
            std::uniform_real_distribution<float> at(0.0f, 1.0f);
            SurfaceBuilder build(*s);
            for (int i = 0; i < 40; ++i)
                build.AddPatch(at(shapes) * 30, at(shapes) * 6, at(shapes) * 20, 1 + at(shapes) * 4, at(shapes) * 2 - 1);
        }
        auto grid = std::make_unique<SurfaceCellGrid>();
        // Built once all the patches are in, since the grid has to cover them; ownership then
        // passes to the surface. The plain one gets no grid and serves as the reference.
        ASSERT_TRUE(CellGrid_Build(gridded, *grid));
        gridded.SetCellGrid(std::move(grid));
        NodePools pools;
        Node_Z node;
        node.SetWorldMatrix(Mat4x4::Identity());
        for (int i = 0; i < 200; ++i) {
            // The ranges reach beyond the area of the patches, so some shapes start outside the
            // grid.
            const Vec3f origin(unit(random) * 40 - 5, unit(random) * 12 - 3, unit(random) * 30 - 5);
            const Vec3f direction(unit(random) - 0.5f, unit(random) - 0.5f, unit(random) - 0.5f);
            const Segment segment = SegmentFrom(origin, direction, unit(random) * 30, unit(random));
            const Sphere sphere{origin, unit(random) * 3};
            // Query 0 casts the segment, 1 sweeps it with its radius, 2 collects the contacts of
            // the sphere.
            for (int query = 0; query < 3; ++query) {
                SCOPED_TRACE(testing::Message() << "round " << round << " shape " << i << " query " << query);
                MoveHit hits[2];
                ContactList lists[2];
                for (int k = 0; k < 2; ++k) {
                    Surface_Z& s = k == 0 ? plain : gridded;
                    hits[k].Reset();
                    SeadHitReport report;
                    // Both outputs are connected for each query, so that one set of comparisons
                    // below serves all three.
                    report.nearest = &hits[k];
                    report.contacts = &lists[k];
                    // The cast gives both branches of the conditional a common type, as a Sphere
                    // pointer and a Segment pointer have none.
                    const ObjectTestArgs args{&node, nullptr, query == 2 ? static_cast<const void*>(&sphere) : &segment,
                                              &report, {7, 0, 0, 0}};
                    if (query == 0)
                        s.Collide(args);
                    else if (query == 1)
                        s.CollideQueryA(args);
                    else
                        s.CollideBox(args);
                }
                EXPECT_EQ(hits[0].valid, hits[1].valid);
                // A sphere that starts touching two patches meets both at 0: either may answer.
                if (hits[0].ray.distance > 0.0f) {
                    EXPECT_EQ(hits[0].ray.primitiveIndex, hits[1].ray.primitiveIndex);
                }
                EXPECT_FLOAT_EQ(hits[0].ray.distance, hits[1].ray.distance);
                // Asserted rather than expected, because sums over lists of different length would
                // say nothing.
                ASSERT_EQ(lists[0].count, lists[1].count);
                // The grid hands its candidates in cell order: the same contacts, in another order.
                float sums[2] = {};
                // A sum does not depend on the order of the contacts, apart from rounding, which
                // the tolerance below absorbs.
                for (int k = 0; k < 2; ++k)
                    for (int32_t c = 0; c < lists[k].count; ++c)
                        sums[k] += lists[k].contacts[c].depth + lists[k].contacts[c].position.x;
                EXPECT_NEAR(sums[0], sums[1], 1e-3f);
            }
        }
    }
}

} // namespace
