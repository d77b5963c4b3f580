/*
 * Checks the triangle record and the sphere tests that read it. Setting the vertices derives the
 * edge products, normals, plane, centroid and bounding radius once, and the contact, broad and hit
 * tests then work from those stored values, so a moved triangle has to be set up again. Contact
 * and hit records are both input and output: a new result replaces the stored one only when it is
 * deeper or nearer. Most cases use one right triangle in the plane y = 0, small enough to work out
 * by hand.
 */
#include "engine/collision/ColTriangle.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The right triangle (0,0,0), (1,0,0), (0,0,1): its front faces -y.
ColTriangle RightColTriangle()
{
    ColTriangle t;
    SetColTriangleVertices(t, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1});
    return t;
}

} // namespace

TEST(ColTriangle, RightTriangleSetUp)
{
    // With e1 = (1, 0, 0) and e2 = (0, 0, 1) from the first vertex, a = e1·e1 = 1, b = e1·e2 = 0
    // and c = e2·e2 = 1. The determinant is ac - b² = 1 and the third edge's squared length is a +
    // c - 2b = 2.
    const ColTriangle t = RightColTriangle();
    EXPECT_FLOAT_EQ(t.a, 1.0f);
    EXPECT_FLOAT_EQ(t.b, 0.0f);
    EXPECT_FLOAT_EQ(t.c, 1.0f);
    EXPECT_FLOAT_EQ(t.inverseB, 0.0f) << "a term not above 0 has a zero reciprocal";
    EXPECT_FLOAT_EQ(t.determinant, 1.0f);
    EXPECT_FLOAT_EQ(t.thirdEdge, 2.0f);
    EXPECT_FLOAT_EQ(t.inverseThirdEdge, 0.5f);
    ExpectNear(t.rawNormal.Xyz(), {0, -1, 0});
    ExpectNear(t.planeNormal.Xyz(), {0, -1, 0});
    ExpectNear(t.backNormal.Xyz(), {0, 1, 0});
    EXPECT_FLOAT_EQ(t.planeOffset, 0.0f);
    ExpectNear(t.centroid.Xyz(), {1.0f / 3.0f, 0, 1.0f / 3.0f});
    // From the centroid (1/3, 0, 1/3) the farthest vertices are (1, 0, 0) and (0, 0, 1), at
    // offsets of 2/3 and 1/3.
    EXPECT_NEAR(t.boundingRadius, std::sqrt(5.0f) / 3.0f, 1e-6f);
    EXPECT_FLOAT_EQ(t.twiceArea, 1.0f);
    EXPECT_EQ(t.disabled, 0);
    // The edge normals lie in the plane and point into the triangle.
    ExpectNear(t.edgeNormal1.Xyz(), {0, 0, 1});
    ExpectNear(t.edgeNormal2.Xyz(), {1, 0, 0});
    const float half = std::sqrt(0.5f);
    ExpectNear(t.edgeNormal3.Xyz(), {-half, 0, -half});
    // The w of an edge normal is minus its dot product with a point on the edge: (1, 0, 0) gives
    // -half, so w is +half, and n·p + w is positive inside. planeOffset has the opposite sign and
    // is n·p itself.
    EXPECT_NEAR(t.edgeNormal3.w, half, 1e-6f);
}

TEST(ColTriangle, CollinearVerticesDisableTheTriangle)
{
    ColTriangle t;
    // The edges (1, 1, 1) and (3, 3, 3) give a = 3, b = 9, c = 27, so ac - b² = 81 - 81 = 0. The
    // reciprocals become 0 instead of dividing by that.
    SetColTriangleVertices(t, {0, 0, 0, 1}, {1, 1, 1, 1}, {3, 3, 3, 1});
    EXPECT_EQ(t.disabled, 1);
    EXPECT_FLOAT_EQ(t.inverseTwiceArea, 0.0f);
    EXPECT_FLOAT_EQ(t.inverseDeterminant, 0.0f);

    // Neither the interior nor the broad test finds a contact on it.
    PhysContact contact;
    EXPECT_FALSE(CollideSphereTriangle(Sphere{{1, 1, 1}, 1}, t, contact, true));
}

TEST(ColTriangle, SphereAboveTheInteriorGetsItsDepthAndDeepestPoint)
{
    const ColTriangle t = RightColTriangle();
    PhysContact contact;
    // The centre is 0.5 in front of the plane, so the depth is 1 - 0.5. The contact point is the
    // sphere's deepest point, centre - normal × radius, which lies past the plane at y = +0.5 and
    // not on the triangle.
    ASSERT_TRUE(CollideSphereTriangle(Sphere{{0.25f, -0.5f, 0.25f}, 1}, t, contact, false));
    EXPECT_FLOAT_EQ(contact.depth, 0.5f);
    ExpectNear(contact.normal.Xyz(), {0, -1, 0});
    ExpectNear(contact.point.Xyz(), {0.25f, 0.5f, 0.25f});

    // A shallower second contact leaves the record as it was.
    const PhysContact before = contact;
    // At 0.8 from the plane this sphere is 0.2 deep, less than the recorded 0.5, so the call
    // returns false although the two overlap.
    EXPECT_FALSE(SphereTriangleContact(t, Sphere{{0.25f, -0.8f, 0.25f}, 1}, contact, false));
    EXPECT_FLOAT_EQ(contact.depth, before.depth);
    ExpectNear(contact.point.Xyz(), before.point.Xyz());
}

TEST(ColTriangle, ClosestPointFollowsTheRegionOfTheCentre)
{
    const ColTriangle t = RightColTriangle();
    struct Case {
        const char* what;
        Vec3f centre;
        Vec3f closest;
    };
    // One row for each region outside the triangle: three vertices and three edges. The centres
    // lie on both sides of the plane, and the normal runs from the closest point to the centre,
    // not along the face normal. For the third edge the offset is (0.3, -0.1, 0.3), length 0.436,
    // so the depth is 0.564.
    const Case cases[] = {
        {"beyond v0", {-0.3f, -0.1f, -0.4f}, {0, 0, 0}},
        {"beyond v1", {1.4f, 0.2f, -0.3f}, {1, 0, 0}},
        {"beyond v2", {-0.2f, 0.1f, 1.5f}, {0, 0, 1}},
        {"beside edge e1", {0.5f, -0.2f, -0.3f}, {0.5f, 0, 0}},
        {"beside edge e2", {-0.3f, 0.2f, 0.5f}, {0, 0, 0.5f}},
        {"beside the third edge", {0.8f, -0.1f, 0.8f}, {0.5f, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new record for each case, because a deeper contact left from an earlier row would
        // reject a shallower one.
        PhysContact contact;
        ASSERT_TRUE(SphereTriangleContact(t, Sphere{c.centre, 1}, contact, false));
        const Vec3f toCentre = c.centre - c.closest;
        EXPECT_NEAR(contact.depth, 1.0f - toCentre.Length(), 1e-5f);
        ExpectNear(contact.normal.Xyz(), toCentre / toCentre.Length());
    }
}

TEST(ColTriangle, BroadTestRejectsFarPlanesAndFarBounds)
{
    const ColTriangle t = RightColTriangle();
    PhysContact contact;
    EXPECT_FALSE(CollideSphereTriangle(Sphere{{0.25f, 1.0f, 0.25f}, 1}, t, contact, true)) << "plane exactly r away";
    EXPECT_TRUE(CollideSphereTriangle(Sphere{{0.25f, 0.9f, 0.25f}, 1}, t, contact, true)) << "the back side counts";
    // The centre lies in the triangle's plane, so the plane distance passes. It is 3.77 from the
    // centroid, more than 1 + 0.745, and the bounding radius rejects it.
    EXPECT_FALSE(CollideSphereTriangle(Sphere{{3, 0, 3}, 1}, t, contact, true));
}

TEST(ColTriangle, HitTakesTheContactAsADistanceFromTheCentre)
{
    const ColTriangle t = RightColTriangle();
    RayHit hit;
    // The distance going in is the limit to beat: the hit at 0.5 beats 10 here, but not the 0.2
    // used below.
    hit.distance = 10.0f;
    ASSERT_TRUE(SphereTriangleHit(t, Sphere{{0.25f, -0.5f, 0.25f}, 1}, hit));
    EXPECT_FLOAT_EQ(hit.distance, 0.5f);
    ExpectNear(hit.normal, {0, -1, 0});

    RayHit nearer;
    nearer.distance = 0.2f;
    EXPECT_FALSE(SphereTriangleHit(t, Sphere{{0.25f, -0.5f, 0.25f}, 1}, nearer));
    EXPECT_FLOAT_EQ(nearer.distance, 0.2f);
}

TEST(ColTriangle, TransformMovesTheVerticesAndSetsUpAgain)
{
    Mat4x4 shift = Mat4x4::Identity();
    shift.SetTranslation({0, 2, 0});
    ColTriangle moved;
    CopyTransformedColTriangle(moved, RightColTriangle(), shift);
    // The vertices now lie at y = 2 and the normal is still (0, -1, 0), so n·p = -2.
    EXPECT_FLOAT_EQ(moved.planeOffset, -2.0f);
    ExpectNear(moved.centroid.Xyz(), {1.0f / 3.0f, 2, 1.0f / 3.0f});

    ColTriangle copy;
    CopyColTriangle(copy, moved);
    TransformColTriangle(copy, shift);
    Vec4f v[3];
    GetColTriangleVertices(copy, v);
    ExpectNear(v[2].Xyz(), {0, 4, 1});
    // This overload applies the matrix to the vertices it hands out: the copy already stands at y
    // = 4, and the shift adds 2 more.
    GetColTriangleVertices(copy, shift, v);
    ExpectNear(v[1].Xyz(), {1, 6, 0});
}
