/*
 * Checks a moving sphere against boxes, spheres, points, quads, triangles, strips and edges. The
 * sweep is a segment that also carries the radius, and a hit gives the distance travelled by the
 * centre, the contact normal and, where checked, the centre's position at contact. The RayHit goes
 * in as well as out: a nearer stored contact blocks a new one, except for a sphere contact at the
 * start. Several cases fix which side, end or direction of a shape counts.
 */
#include "engine/collision/SphereSweeps.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A sphere of radius r moving from a towards b.
Segment MovingSphere(const Vec3f& a, const Vec3f& b, float r)
{
    Segment s;
    Segment_Init(s, a, b);
    // The radius is set separately because Segment_Init takes just the end points.
    s.radius = r;
    return s;
}

OrientedBox SweepCube()
{
    OrientedBox box;
    MakeOrientedBox(box, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {1, 1, 1});
    return box;
}

// The unit square at y = 0, front facing +Y.
struct SweepFloor {
    // The corner order gives the +y front. The first three corners form the half where x <= z,
    // which the triangle checks rely on.
    Vec3f q[4] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
};

} // namespace

TEST(SphereSweeps, BoxFaceIsHitAtItsDistanceLessTheRadius)
{
    RayHit hit;
    // The centre travels 5 - 1 - 0.5 = 3.5 and stops at x = 1.5. That centre position, not the
    // spot on the face at x = 1, is the reported point.
    ASSERT_TRUE(SweepSphereBox(MovingSphere({5, 0.2f, -0.3f}, {-5, 0.2f, -0.3f}, 0.5f), SweepCube(), hit));
    EXPECT_FLOAT_EQ(hit.distance, 3.5f);
    ExpectNear(hit.normal, {1, 0, 0});
    ExpectNear(hit.point, {1.5f, 0.2f, -0.3f});
}

TEST(SphereSweeps, BoxCornerIsHitAlongTheDiagonal)
{
    RayHit hit;
    // The path leads straight at the corner (1, 1, 1), so the whole radius comes off the 4·√3 to
    // it.
    ASSERT_TRUE(SweepSphereBox(MovingSphere({5, 5, 5}, {-5, -5, -5}, 0.5f), SweepCube(), hit));
    const float toCorner = 4.0f * std::sqrt(3.0f);
    EXPECT_NEAR(hit.distance, toCorner - 0.5f, 1e-4f);
    const float third = 1.0f / std::sqrt(3.0f);
    ExpectNear(hit.normal, {third, third, third}, 1e-4f);
}

TEST(SphereSweeps, BoxEdgeIsHitWhenItComesFirst)
{
    // Aimed at the edge x = 1, y = 1 from the direction between its two faces.
    RayHit hit;
    // The edge is 3·√2 ≈ 4.24 from the start, so contact comes at about 3.74. The normal splits
    // evenly between the two faces.
    ASSERT_TRUE(SweepSphereBox(MovingSphere({4, 4, 0.5f}, {-4, -4, 0.5f}, 0.5f), SweepCube(), hit));
    const float half = std::sqrt(0.5f);
    ExpectNear(hit.normal, {half, half, 0}, 1e-4f);
    EXPECT_NEAR(hit.distance, 3.0f * std::sqrt(2.0f) - 0.5f, 1e-4f);
}

TEST(SphereSweeps, SphereBehindTheStartIsNeverHitEvenWhenOverlapping)
{
    const Sphere ball{{0, 0, 0}, 1.0f};
    RayHit behind;
    // The radii sum to 1.5 and the centres are 0.5 apart, so they overlap, but the ball's centre
    // lies behind the motion.
    EXPECT_FALSE(SweepSphereSphere(MovingSphere({0.5f, 0, 0}, {5, 0, 0}, 0.5f), ball, behind));

    RayHit ahead;
    ahead.distance = -1.0f;       // a start contact is stored whatever was there
    // Here the overlapping ball lies ahead, so contact is immediate: distance 0, the point at the
    // start and the normal from the ball's centre towards it.
    ASSERT_TRUE(SweepSphereSphere(MovingSphere({-0.5f, 0, 0}, {5, 0, 0}, 0.5f), ball, ahead));
    EXPECT_FLOAT_EQ(ahead.distance, 0.0f);
    ExpectNear(ahead.normal, {-1, 0, 0});
    ExpectNear(ahead.point, {-0.5f, 0, 0});

    RayHit crossing;
    // Contact comes when the centres are 1 + 0.5 apart, at x = -1.5, after 3.5 units.
    ASSERT_TRUE(SweepSphereSphere(MovingSphere({-5, 0, 0}, {5, 0, 0}, 0.5f), ball, crossing));
    EXPECT_FLOAT_EQ(crossing.distance, 3.5f);
    ExpectNear(crossing.normal, {-1, 0, 0});
}

TEST(SphereSweeps, SphereNeedsTheContactBeforeTheEndButAPointAcceptsTheEnd)
{
    // The contact falls exactly at the end of the sweep.
    const Segment sweep = MovingSphere({-4, 0, 0}, {-1, 0, 0}, 0.5f);
    RayHit sphereHit;
    // The radii sum to 1, so contact is at x = -1 after 3 units, the sweep's full length, and is
    // refused.
    EXPECT_FALSE(SweepSphereSphere(sweep, Sphere{{0, 0, 0}, 0.5f}, sphereHit));
    RayHit pointHit;
    // The point is reached at x = -0.5 after 3.5 units, again the full length, but here it is
    // accepted.
    ASSERT_TRUE(SweepSpherePoint(MovingSphere({-4, 0, 0}, {-0.5f, 0, 0}, 0.5f), {0, 0, 0}, pointHit));
    EXPECT_FLOAT_EQ(pointHit.distance, 3.5f);
}

TEST(SphereSweeps, QuadAndTriangleAreHitOnlyFromTheFront)
{
    const SweepFloor floor;
    struct Case {
        const char* what;
        Vec3f from, to;
        bool hits;
        float distance;
    };
    // Coming down from y = 2, the sphere touches when its centre is at y = 0.5, after 1.5 units;
    // the sweep that stops at y = 1 never gets there. A start at y = 0.3 is already within the
    // radius of the plane, so the distance is 0, provided the centre is over the quad.
    const Case cases[] = {
        {"coming down on the front", {0.5f, 2, 0.5f}, {0.5f, -3, 0.5f}, true, 1.5f},
        {"moving away from the front", {0.5f, 2, 0.5f}, {0.5f, 7, 0.5f}, false, 0},
        {"starting behind, moving up", {0.5f, -2, 0.5f}, {0.5f, 3, 0.5f}, false, 0},
        {"starting behind, moving further down", {0.5f, -2, 0.5f}, {0.5f, -7, 0.5f}, false, 0},
        {"within r of the plane, inside the edges", {0.5f, 0.3f, 0.5f}, {0.5f, -3, 0.5f}, true, 0},
        {"within r of the plane, outside the edges", {2, 0.3f, 0.5f}, {2, -3, 0.5f}, false, 0},
        {"passing beside the quad", {1.5f, 2, 0.5f}, {1.5f, -3, 0.5f}, false, 0},
        {"stopping short", {0.5f, 2, 0.5f}, {0.5f, 1, 0.5f}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Segment sweep = MovingSphere(c.from, c.to, 0.5f);
        RayHit quadHit;
        EXPECT_EQ(SweepSphereQuad(sweep, floor.q, quadHit), c.hits);
        RayHit triangleHit;
        // The triangle covers the half where x <= z. The hitting cases lie on its diagonal, x = z
        // = 0.5, so they also show that a point on that side counts as inside.
        EXPECT_EQ(SweepSphereTriangle(sweep, floor.q[0], floor.q[1], floor.q[2], triangleHit), c.hits && c.from.x <= c.from.z);
        if (c.hits) {
            EXPECT_FLOAT_EQ(quadHit.distance, c.distance);
            ExpectNear(quadHit.normal, {0, 1, 0});
        }
    }
}

TEST(SphereSweeps, PackedTriangleIsUnpackedInUnitsOf1024)
{
    const ShortTriangle packed{{{0, 0, 0}, {0, 0, 1024}, {1024, 0, 1024}}};
    RayHit hit;
    // Unpacked, the corners match the floor's first triangle, and (0.25, 0.5) is inside it because
    // x <= z.
    ASSERT_TRUE(SweepSphereShortTriangle(MovingSphere({0.25f, 2, 0.5f}, {0.25f, -3, 0.5f}, 0.5f), packed, hit));
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);
}

TEST(SphereSweeps, StripIsHitFromBothSidesAndTurnedRoundFromBehind)
{
    const Vec3f extrude(0, 1, 0);
    Vec3f a(0, 0, 0);
    Vec3f b(1, 0, 0);
    RayHit front;
    // The strip runs on past the extrusion vector: the sphere hits at y = 5 although the vector is
    // 1 long.
    ASSERT_TRUE(SweepSphereStrip(MovingSphere({0.5f, 5, 2}, {0.5f, 5, -3}, 0.5f), a, b, extrude, front));
    EXPECT_FLOAT_EQ(front.distance, 1.5f);
    ExpectNear(front.normal, {0, 0, 1});
    ExpectNear(a, {0, 0, 0});
    ExpectNear(b, {1, 0, 0});

    RayHit back;
    // A hit from behind swaps a and b in the caller's variables, so that the edge's direction
    // agrees with the reported normal. The calls below therefore start with the ends exchanged.
    ASSERT_TRUE(SweepSphereStrip(MovingSphere({0.5f, 5, -2}, {0.5f, 5, 3}, 0.5f), a, b, extrude, back));
    EXPECT_FLOAT_EQ(back.distance, 1.5f);
    ExpectNear(back.normal, {0, 0, -1});
    ExpectNear(a, {1, 0, 0});
    ExpectNear(b, {0, 0, 0});

    RayHit below;
    // The strip begins at its base, so a centre at y = -1 passes below it.
    EXPECT_FALSE(SweepSphereStrip(MovingSphere({0.5f, -1, 2}, {0.5f, -1, -3}, 0.5f), a, b, extrude, below));
    RayHit beside;
    EXPECT_FALSE(SweepSphereStrip(MovingSphere({1.5f, 5, 2}, {1.5f, 5, -3}, 0.5f), a, b, extrude, beside));
}

TEST(SphereSweeps, EdgeIsHitWithinItsEndsAndAHalfEdgeHasNoUpperEnd)
{
    const Vec3f start(0, 0, -1);
    const Vec3f along(0, 0, 1);
    RayHit middle;
    // The edge starts at z = -1 and is 2 long, ending at z = 1. The sphere meets its middle after
    // 5 - 0.5 units.
    ASSERT_TRUE(SweepSphereEdge(MovingSphere({5, 0, 0}, {-5, 0, 0}, 0.5f), start, along, 2, middle));
    EXPECT_FLOAT_EQ(middle.distance, 4.5f);
    ExpectNear(middle.normal, {1, 0, 0});

    RayHit pastEnd;
    EXPECT_FALSE(SweepSphereEdge(MovingSphere({5, 0, 3}, {-5, 0, 3}, 0.5f), start, along, 2, pastEnd));
    RayHit halfEdge;
    // The sweep at z = 3, which passed beyond the full edge, does hit the half edge.
    ASSERT_TRUE(SweepSphereHalfEdge(MovingSphere({5, 0, 3}, {-5, 0, 3}, 0.5f), start, along, 4, halfEdge));
    EXPECT_FLOAT_EQ(halfEdge.distance, 4.5f);
    RayHit beforeStart;
    // The start still bounds a half edge: z = -3 lies before z = -1.
    EXPECT_FALSE(SweepSphereHalfEdge(MovingSphere({5, 0, -3}, {-5, 0, -3}, 0.5f), start, along, 4, beforeStart));

    RayHit points;
    // This form takes the edge's two end points in place of a start, a direction and a length.
    ASSERT_TRUE(SweepSphereEdgePoints(MovingSphere({0, 5, 0}, {0, -5, 0}, 0.5f), {0, 0, -1}, {0, 0, 1}, points));
    EXPECT_FLOAT_EQ(points.distance, 4.5f);
    ExpectNear(points.normal, {0, 1, 0});
}

TEST(SphereSweeps, SweepAlongItsEdgeFindsNothing)
{
    RayHit hit;
    // The sphere passes 0.2 from the edge, well within its radius, yet a path parallel to the edge
    // gives no hit.
    EXPECT_FALSE(SweepSphereEdge(MovingSphere({0.2f, 0, -3}, {0.2f, 0, 3}, 0.5f), {0, 0, -1}, {0, 0, 1}, 2, hit));
    // The distance still has its starting value, so the failed sweep wrote nothing there.
    EXPECT_FLOAT_EQ(hit.distance, 1e10f);
}

TEST(SphereSweeps, NearerStoredContactIsNeverOverwritten)
{
    const Segment down = MovingSphere({0.5f, 2, 0.5f}, {0.5f, -3, 0.5f}, 0.5f);
    const SweepFloor floor;
    RayHit stored;
    stored.distance = 1.0f;
    // A recognisable normal, so a partial write by a refused sweep would show up.
    stored.normal = {7, 7, 7};
    // The contacts tried here lie at 1.5 for the quad, triangle and point, 2 for the sphere and
    // 3.5 for the box, all beyond the stored 1.0.
    EXPECT_FALSE(SweepSphereQuad(down, floor.q, stored));
    EXPECT_FALSE(SweepSphereTriangle(down, floor.q[0], floor.q[1], floor.q[2], stored));
    EXPECT_FALSE(SweepSphereSphere(down, Sphere{{0.5f, -1, 0.5f}, 0.5f}, stored));
    EXPECT_FALSE(SweepSpherePoint(down, {0.5f, 0, 0.5f}, stored));
    EXPECT_FALSE(SweepSphereBox(MovingSphere({5, 0, 0}, {-5, 0, 0}, 0.5f), SweepCube(), stored));
    EXPECT_FLOAT_EQ(stored.distance, 1.0f);
    ExpectNear(stored.normal, {7, 7, 7});

    // An equally near contact does replace it.
    stored.distance = 1.5f;
    // The sweep reaches the floor at exactly 1.5. Ties go to the new contact here, unlike in the
    // ray test against an oriented box, so with equal contacts the order of calls decides which
    // one remains.
    EXPECT_TRUE(SweepSphereQuad(down, floor.q, stored));
    ExpectNear(stored.normal, {0, 1, 0});
}
