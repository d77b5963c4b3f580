/*
 * Checks box against triangle contacts, which are made in two steps: an axis search records its
 * best axis in shared state, then a clip turns that axis into points and depths. The search
 * therefore has to run before the clip, unless a test fills in the axis itself, as the edge test
 * does. BoxTrianglePair supplies the box, triangle and output buffers for both steps.
 */
#include "engine/collision/BoxTriangleAxes.h"
#include "engine/collision/BoxTriangleContacts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The workspace holds pointers to this object's own members, so a pair is built in place and not
// copied.
struct BoxTrianglePair {
    OrientedBoxFrame box;
    ColTriangle triangle;
    Vec4f points[256];
    float depths[256];
    BoxTriangleWorkspace work;

    BoxTrianglePair(const OrientedBoxFrame& b, const Vec3f& v0, const Vec3f& v1, const Vec3f& v2) : box(b)
    {
        SetColTriangleVertices(triangle, Vec4f(v0, 1.0f), Vec4f(v1, 1.0f), Vec4f(v2, 1.0f));
        work.box = &box;
        work.triangle = &triangle;
        work.points = points;
        work.depths = depths;
    }
    // -1 means the search found the shapes apart; 0 means they passed the search but the clip left
    // no contact.
    int32_t Run() { return TestBoxTriangleAxes(work) ? ClipBoxTriangle(work) : -1; }
};

OrientedBoxFrame Box(const Vec3f& x, const Vec3f& y, const Vec3f& z, const Vec3f& centre, const Vec3f& half)
{
    OrientedBoxFrame box;
    MakeOrientedBoxFrame(box, x, y, z, centre, half);
    return box;
}

} // namespace

TEST(BoxTriangleContacts, ABoxFlatOnALargeTriangleTouchesAtItsFourBottomCorners)
{
    // The box's bottom is at 0.4375 - 0.5 = -0.0625 and the triangle lies in y = 0. The footprint,
    // 0 to 1 in x and z, is well inside the triangle, so no corner is cut off.
    BoxTrianglePair pair(Box(Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(0.5f, 0.4375f, 0.5f), Vec3f(0.5f, 0.5f, 0.5f)),
                         Vec3f(-8, 0, -8), Vec3f(-8, 0, 24), Vec3f(24, 0, -8));
    ASSERT_EQ(pair.Run(), 4);
    EXPECT_EQ(GetBoxTriangleBestAxis().code, 1);
    EXPECT_NEAR(pair.work.normal.y, -1.0f, 1e-6f) << "from the box towards the triangle";
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(pair.depths[i], 0.0625f, 1e-6f);
        // The points sit on the box's corners, not on the triangle's plane.
        EXPECT_NEAR(pair.points[i].y, -0.0625f, 1e-6f);
        EXPECT_NEAR(std::fabs(pair.points[i].x - 0.5f), 0.5f, 1e-5f);
        EXPECT_NEAR(std::fabs(pair.points[i].z - 0.5f), 0.5f, 1e-5f);
    }
}

TEST(BoxTriangleContacts, AnEdgeContactNeedsTheClosestPointsOnBothEdgeSegments)
{
    // The chosen axis: the box's z edges against the triangle's second edge (from v0 along +x),
    // pointing down; the box edge used is its lower -x edge.
    const struct {
        // The box edge is at x - 0.5 and the triangle edge runs from 0 to 2: 0.5 meets it, while
        // -1 and 2.5 miss its ends. With z = 0.8 the box edge spans 0.3 to 1.3 and misses the
        // triangle edge at z = 0.
        float x;
        float z;
        int32_t contacts;
    } cases[] = {{1.0f, 0.0f, 1}, {-0.5f, 0.0f, 0}, {3.0f, 0.0f, 0}, {1.0f, 0.8f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        BoxTrianglePair pair(Box(Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(c.x, 0.49f, c.z), Vec3f(0.5f, 0.5f, 0.5f)),
                             Vec3f(0, 0, 0), Vec3f(0, 0, -3), Vec3f(2, 0, 0));
        BoxTriangleBestAxis& best = GetBoxTriangleBestAxis();
        // Edge codes start at 5 and go up by 3 per box axis and 1 per triangle edge, so this is
        // 12. Writing the axis here skips the search, which might choose another one.
        best.code = 5 + 3 * 2 + 1;
        best.depth = 0.01f;
        best.direction = Vec3f(0, -1, 0);
        ASSERT_EQ(ClipBoxTriangle(pair.work), c.contacts);
        if (c.contacts == 1) {
            EXPECT_NEAR(pair.points[0].x, c.x - 0.5f, 1e-5f);
            // Halfway between the box edge at -0.01 and the triangle edge at 0.
            EXPECT_NEAR(pair.points[0].y, -0.005f, 1e-5f);
            EXPECT_NEAR(pair.depths[0], 0.01f, 1e-6f);
        }
    }
}

TEST(BoxTriangleContacts, AnEdgeAxisParallelToATriangleEdgeNeverWins)
{
    // The box's z axis runs along the triangle's first edge: that pair gives no axis.
    BoxTrianglePair pair(Box(Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(0.2f, 0.45f, 1.0f), Vec3f(0.5f, 0.5f, 0.5f)),
                         Vec3f(0, 0, 0), Vec3f(0, 0, 3), Vec3f(3, 0, 0));
    ASSERT_TRUE(TestBoxTriangleAxes(pair.work));
    EXPECT_NE(GetBoxTriangleBestAxis().code, 5 + 3 * 2 + 0);
    // Codes below 5 belong to the triangle's normal and the box's faces.
    EXPECT_LE(GetBoxTriangleBestAxis().code, 4);
}

TEST(BoxTriangleContacts, EveryTestStartsAfreshSoAZeroAreaTriangleMeetsNoStaleAxis)
{
    BoxTrianglePair flat(Box(Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(0, 0.4375f, 0), Vec3f(0.5f, 0.5f, 0.5f)),
                         Vec3f(-8, 0, -8), Vec3f(-8, 0, 24), Vec3f(24, 0, -8));
    ASSERT_EQ(flat.Run(), 4);
    // The three vertices are on one line, so there is no normal to test. Code 1 could then only be
    // left over from the flat triangle.
    BoxTrianglePair degenerate(flat.box, Vec3f(0, 0, 0), Vec3f(0.1f, 0, 0), Vec3f(0.2f, 0, 0));
    if (TestBoxTriangleAxes(degenerate.work)) {
        EXPECT_NE(GetBoxTriangleBestAxis().code, 1) << "the flat triangle's axis is gone";
    }
}

TEST(BoxTriangleContacts, ATriangleCuttingABoxFaceIsClippedToTheFace)
{
    // A small triangle pushed 0.1 into the box's top face from above, tilted so the face wins.
    BoxTrianglePair pair(Box(Vec3f(1, 0, 0), Vec3f(0, 1, 0), Vec3f(0, 0, 1), Vec3f(0, 0, 0), Vec3f(1, 1, 1)),
                         Vec3f(-0.2f, 0.9f, -0.2f), Vec3f(0.0f, 3.0f, 0.3f), Vec3f(0.3f, 3.0f, -0.2f));
    const int32_t n = pair.Run();
    ASSERT_GE(n, 1);
    EXPECT_EQ(GetBoxTriangleBestAxis().code, 3);
    EXPECT_NEAR(pair.work.normal.y, 1.0f, 1e-6f);
    // Clipping may yield several points of differing depth. Only the deepest is known: the lowest
    // vertex, at y = 0.9 under the face at y = 1.
    float deepest = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        EXPECT_LE(pair.points[i].y, 1.0f + 1e-5f) << "inside the face";
        deepest = std::fmax(deepest, pair.depths[i]);
    }
    EXPECT_NEAR(deepest, 0.1f, 1e-5f);
}
