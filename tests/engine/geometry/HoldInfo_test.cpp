/*
 * Asks meshes and surfaces for the edge or wire nearest a hit point and checks that its length,
 * the position along it and its two ends come back in world space. The fixture builds five objects
 * in local space, two of them with something to hold and three without. One table drives them all
 * through GetHoldInfo with the same translation by 10 along x, so expected ends are the local ones
 * moved by that amount.
 */
#include "engine/geometry/Mesh_Z.h"
#include "engine/geometry/Surface_Z.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

/// A mesh with two ledges, (0, 0, 0)-(4, 0, 0) and (0, 2, 0)-(0, 2, 6), and a surface with one
/// straight wire (0, 0, 0)-(3, 0, 0) whose controls sit at its thirds; both placed at (10, 0, 0).
class HoldInfoTest : public ::testing::Test {
protected:
    Mesh_Z ledges;
    Mesh_Z bare;
    Surface_Z wired;
    Surface_Z unwired;
    Surface_Z brokenWire;
    Mat4x4 placed = Mat4x4::Identity();

    HoldInfoTest()
    {
        placed.SetTranslation(Vec3f(10.0f, 0.0f, 0.0f));
        // Packed coordinates count 1024 to the unit: 4096 is 4, 2048 is 2 and 6144 is 6.
        ledges.packedPoints.Add(QuantizedPoint{0, 0, 0});
        ledges.packedPoints.Add(QuantizedPoint{4096, 0, 0});
        ledges.packedPoints.Add(QuantizedPoint{0, 2048, 0});
        ledges.packedPoints.Add(QuantizedPoint{0, 2048, 6144});
        AddEdge(0, 1);
        AddEdge(2, 3);

        for (float x : {0.0f, 1.0f, 2.0f, 3.0f})
            wired.points.Add(Vec3f(x, 0.0f, 0.0f));
        // The edge lists its two end points first, 0 and 3, then the controls 1 and 2.
        wired.corners.Add(SurfaceEdge{0, 3, 1, 2});
        SurfaceCurve wire{};
        // Added while its edge is still 0, the only corner entry there is; the change to 5 below
        // is meant for brokenWire alone.
        wired.wireCurves.Add(wire);
        wire.edge = 5;   // names no edge: skipped
        brokenWire.wireCurves.Add(wire);
    }
    void AddEdge(uint16_t a, uint16_t b)
    {
        CollisionEdge edge{};
        edge.pointA = a;
        edge.pointB = b;
        ledges.edges.Add(edge);
    }
};

struct HoldCase {
    const char* what;
    int object;   // 0 ledges, 1 bare mesh, 2 wired, 3 unwired, 4 broken wire
    Vec3f hit;
    float t;
    float a1;
    float a2;
    Vec3f first;
    Vec3f second;
};

} // namespace

TEST_F(HoldInfoTest, TheNearestEdgeOrWireAnswersInWorldSpace)
{
    const Vec3f hit(12.0f, 5.0f, 5.0f);
    // Where an edge is found, a1 is its length and a2 is t times that length: 0.25 * 4 = 1 for the
    // first ledge and 0.5 * 6 = 3 for the second, although that hit lies at z = 5. With nothing to
    // hold, both are 1e10 and both ends repeat the hit point.
    const HoldCase cases[] = {
        {"mesh: the first ledge", 0, {11.0f, 0.1f, 0.0f}, 0.25f, 4.0f, 1.0f, {10.0f, 0.0f, 0.0f}, {14.0f, 0.0f, 0.0f}},
        {"mesh: the second ledge", 0, {10.0f, 2.0f, 5.0f}, 0.5f, 6.0f, 3.0f, {10.0f, 2.0f, 0.0f}, {10.0f, 2.0f, 6.0f}},
        {"mesh: no edges", 1, hit, 0.5f, 1e10f, 1e10f, hit, hit},
        {"surface: the wire", 2, {11.0f, 0.0f, 0.2f}, 1.0f / 3.0f, 3.0f, 1.0f, {10.0f, 0.0f, 0.0f}, {13.0f, 0.0f, 0.0f}},
        {"surface: no wires", 3, hit, 0.5f, 1e10f, 1e10f, hit, hit},
        {"surface: a wire naming no edge", 4, hit, 0.5f, 1e10f, 1e10f, hit, hit},
    };
    // The order must match the numbers in HoldCase::object.
    NodeObject_Z* objects[] = {&ledges, &bare, &wired, &unwired, &brokenWire};
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.what);
        NodeObject_Z::HoldInfo info;
        // Filled with ones so that the final check proves the call cleared the flags.
        info.flags = 0xFF;
        objects[c.object]->GetHoldInfo(placed, c.t, c.hit, info);
        // The tolerance scales with the expected value, as a1 and a2 range from 1 to 1e10.
        EXPECT_NEAR(info.a1, c.a1, 1e-3f * c.a1);
        EXPECT_NEAR(info.a2, c.a2, 1e-3f * c.a2);
        ExpectNear(info.first, c.first, 1e-4f);
        ExpectNear(info.second, c.second, 1e-4f);
        EXPECT_EQ(info.flags, 0u);
    }
}
