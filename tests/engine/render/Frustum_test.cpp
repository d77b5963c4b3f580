/*
 * Checks the full view volume record with its three frusta, and the sphere, cone and line tests
 * that work with it or beside it. FrustumCamera builds the shared camera; small predicates return
 * whether one edge case holds, and a table runs them by name. The later tests compare corners,
 * bounds and plane copies with worked numbers, then move the near and far planes of a built
 * volume. The culling far differs from the far distance, so mixing them up shows.
 */
#include "engine/render/Frustum.h"
#include "engine/render/FrustumTests.h"
#include "engine/render/ViewVolume.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kNear = 1.0f;
constexpr float kFar = 200.0f;
constexpr float kCullingFar = 100.0f;

// An eye at (10, 2, 0) looking down +z, half-angle tangents 0.75 and 0.5.
ViewVolume FrustumCamera(float cullingFar = kCullingFar)
{
    Mat4x4 m = Mat4x4::Identity();
    m.SetTranslation({10.0f, 2.0f, 0.0f});
    ViewVolume v;
    // The tangents 0.25 and 0.125 shape the second frustum, while 0.75 and 0.5 shape the main and
    // the whole one.
    BuildFrustum(v, m, 0.75f, 0.5f, 0.25f, 0.125f, kNear, kFar, cullingFar);
    return v;
}

bool ViewSphereInside(float z, uint32_t expectFlags)
{
    uint32_t flags = 0;
    const bool in = IsSphereInFrustum(FrustumCamera(), {{0.0f, 0.0f, z}, 1.0f}, flags);
    // The expected bits must be set, but further bits are allowed.
    return in && (flags & expectFlags) == expectFlags;
}

bool ViewSphereOutside(float z)
{
    uint32_t flags = 0;
    return !IsSphereInFrustum(FrustumCamera(), {{0.0f, 0.0f, z}, 1.0f}, flags);
}

// A sphere whose distance to the left plane is exactly minus its radius.
bool TouchingTheLeftPlaneIsInsideWithFlag2()
{
    const ViewVolume v = FrustumCamera();
    const Plane& left = v.Main().viewPlanes[Frustum::kLeft];
    const Vec3f c(-40.0f, 0.0f, 50.0f);
    // The offset d is left out because a side plane in view space goes through the eye and its d
    // holds an inverse length instead. The normal is (0.8, 0, 0.6), so r = -(-32 + 30) = 2. Taking
    // r from the plane itself keeps rounding from spoiling the exact touch.
    const float r = -(left.a * c.x + left.b * c.y + left.c * c.z);
    uint32_t flags = 0;
    return r > 0.0f && IsSphereInFrustum(v, {c, r}, flags) && flags == kClipSide;
}

bool NegativeCullingFarTakesTheFar()
{
    const ViewVolume v = FrustumCamera(-1.0f);
    return v.cullingFar == kFar && v.Main().farBuilt == kFar;
}

bool ScaleTwoDoublesTheRadius()
{
    Mat4x4 m = Mat4x4::Identity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = 2.0f;
    Sphere out;
    TransformSphere(m, {{1.0f, 1.0f, 1.0f}, 1.5f}, out);
    return out.radius == 3.0f && out.centre.x == 2.0f;
}

bool NoConeRecordHoldsNoPoint()
{
    ConeRecord cone;
    cone.centre = {0.0f, 0.0f, 0.0f};
    cone.axis = {0.0f, 0.0f, 1.0f};
    // A cosine of -1 admits every direction, so the rejection can come only from minAxial. The
    // point at 20000 lies beyond the 10001 that marks a missing cone, so a plain distance
    // comparison would let it in.
    cone.cosHalfAngle = -1.0f;
    cone.minAxial = ConeRecord::kNoCone;
    return !PointInSpotCone({0.0f, 0.0f, 20000.0f}, cone) && !PointInSpotCone({0.0f, 0.0f, 5.0f}, cone);
}

bool ParallelLinesGiveThePointToLineDistance()
{
    const Line3 a{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // The shift of 5 along the shared direction does not count, which leaves sqrt(3 * 3 + 4 * 4) =
    // 5. Parallel directions have a zero cross product, so the formula for skew lines cannot serve
    // here.
    const Line3 b{{5.0f, 3.0f, 4.0f}, {1.0f, 0.0f, 0.0f}};
    return std::fabs(LineDistance(a, b) - 5.0f) < 1e-5f;
}

// A projection of a box 4 wide, 2 high and 10 deep: matrix-built planes come left, right, top,
// bottom, near, far, recognised by the sign of their normals.
bool MatrixBuiltPlanesComeLeftRightTopBottomNearFar()
{
    Mat4x4 projection = Mat4x4::Identity();
    projection.m[0][0] = 0.5f;
    // Depth grows with z here, from 0 at the eye to 1 at z = 10, so the near normal points along
    // +z and the far normal along -z.
    projection.m[2][2] = 0.1f;
    Frustum f;
    BuildFrustumFromMatrix(Mat4x4::Identity(), projection, f);
    const Plane* p = f.worldPlanes;
    return p[0].a > 0.9f && p[1].a < -0.9f && p[2].b < -0.9f && p[3].b > 0.9f && p[4].c > 0.9f && p[5].c < -0.9f &&
           f.viewPlanes[2].b == -1.0f && f.viewPlanes[3].b == 1.0f;
}

} // namespace

TEST(FrustumCases, SphereConeAndLineEdges)
{
    // Captureless lambdas convert to plain function pointers, so cases with arguments fit in the
    // same table as the named predicates.
    struct Case {
        const char* what;
        bool (*holds)();
    };
    const Case cases[] = {
        {"radius 1, 0.5 beyond the near plane: inside, flag 1", [] { return ViewSphereInside(kNear + 0.5f, kClipNear); }},
        {"radius 1, 1.5 before the near plane: outside", [] { return ViewSphereOutside(kNear - 1.5f); }},
        {"touching a side plane from outside: inside, flag 2", &TouchingTheLeftPlaneIsInsideWithFlag2},
        {"culling far -1 takes the far distance", &NegativeCullingFarTakesTheFar},
        {"a matrix scaled by 2 doubles the radius", &ScaleTwoDoublesTheRadius},
        {"a cone record at 10001 holds no point", &NoConeRecordHoldsNoPoint},
        {"parallel lines: point-to-line distance", &ParallelLinesGiveThePointToLineDistance},
        {"matrix-built planes: left, right, top, bottom, near, far", &MatrixBuiltPlanesComeLeftRightTopBottomNearFar},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds()) << c.what;
}

TEST(FrustumRecord, ThreeFrustaWithTheirCornersAndBounds)
{
    const ViewVolume v = FrustumCamera();
    const Frustum& main = v.frusta[ViewVolume::kMain];
    const Frustum& whole = v.frusta[ViewVolume::kWhole];
    EXPECT_FLOAT_EQ(main.farBuilt, kCullingFar);
    EXPECT_FLOAT_EQ(whole.farBuilt, kFar);
    // The second frustum also ends at the culling far: 10 + 0.25 * 100 = 35.
    EXPECT_FLOAT_EQ(v.frusta[ViewVolume::kSecond].corners[7].x, 10.0f + 0.25f * kCullingFar);
    // Far corner of (-a, b) at the culling far from the eye (10, 2, 0).
    EXPECT_FLOAT_EQ(main.corners[4].x, 10.0f - 75.0f);
    EXPECT_FLOAT_EQ(main.corners[4].y, 2.0f + 50.0f);
    EXPECT_FLOAT_EQ(main.corners[4].z, kCullingFar);
    EXPECT_FLOAT_EQ(main.farHalfWidth, 75.0f);
    EXPECT_FLOAT_EQ(main.farHalfHeight, 50.0f);
    // The box is in world space, so the eye is included: 10 - 75 = -65 and 2 + 50 = 52.
    EXPECT_FLOAT_EQ(main.boxMin.x, -65.0f);
    EXPECT_FLOAT_EQ(main.boxMax.y, 52.0f);
    EXPECT_FLOAT_EQ(main.groundMinZ, kNear);
    EXPECT_FLOAT_EQ(main.groundMaxZ, kCullingFar);
    // The bounding sphere has to hold all corners; the factor 1.0001 allows for rounding.
    for (const Vec3f& c : main.corners)
        EXPECT_LE((c - main.sphereCentre).LengthSq(), main.sphereRadiusSq * 1.0001f);
    // The side planes hold the inverse length of the unnormalised normal (2b, 0, 2ab) = (1, 0, 0.75).
    EXPECT_NEAR(main.viewPlanes[Frustum::kLeft].d, 0.8f, 1e-6f);
    // The transposed block repeats the planes: the x row of planes 0 to 2, the distances of 3 to 5.
    EXPECT_EQ(main.transposedPlanes[0].y, main.worldPlanes[1].a);
    // World planes are grouped in threes: entries 4 to 7 hold a, b, c and d of planes 3 to 5, so
    // plane 5 is the third component of entry 7.
    EXPECT_EQ(main.transposedPlanes[7].z, main.worldPlanes[5].d);
    // The view normals are grouped in fours instead, so plane 3 is the w of the first group.
    EXPECT_EQ(main.transposedViewNormals[2].w, main.viewPlanes[3].c);
    EXPECT_FLOAT_EQ(main.worldPlanes[Frustum::kFar].d, -kCullingFar);
    EXPECT_FLOAT_EQ(v.up.y, 1.0f);
}

TEST(FrustumRecord, NearAndFarMoveWithTheDistances)
{
    ViewVolume v = FrustumCamera();
    // With near 3 and far 50, the sphere at z = 60 is now out and the one at 3.5 is cut by the
    // near plane. With the built distances of 1 and 100, both would be wholly inside.
    SetFrustumPlaneDistances(v, v.eye, 3.0f, 50.0f);
    uint32_t flags = 0;
    EXPECT_FALSE(SphereClipWorldFrustum(v, {{10.0f, 2.0f, 60.0f}, 1.0f}, flags));
    EXPECT_TRUE(SphereClipWorldFrustum(v, {{10.0f, 2.0f, 3.5f}, 1.0f}, flags));
    EXPECT_EQ(flags, kClipNear);
    EXPECT_TRUE(SphereClipWorldFrustum(v, {{10.0f, 2.0f, 49.5f}, 1.0f}, flags));
    // This test reports a cut by the far plane as kClipSide, unlike ClipSphereToFrustum below.
    EXPECT_EQ(flags, kClipSide);
}

TEST(FrustumSphere, ClipSphereWritesTheViewSphere)
{
    const ViewVolume v = FrustumCamera();
    Mat4x4 toView = Mat4x4::Identity();
    // The translation is the negated eye position, which brings world points into view space.
    toView.SetTranslation({-10.0f, -2.0f, 0.0f});
    Sphere view;
    uint32_t flags = 0;
    // The last argument scales the radius to 2, so the sphere at depth 99 reaches 101 and crosses
    // the culling far of 100. At 110 it begins at 108 and is out.
    EXPECT_TRUE(ClipSphereToFrustum(v, view, flags, toView, {{10.0f, 2.0f, 99.0f}, 1.0f}, 2.0f));
    EXPECT_FLOAT_EQ(view.centre.z, 99.0f);
    EXPECT_FLOAT_EQ(view.radius, 2.0f);
    EXPECT_EQ(flags, kClipFar);
    EXPECT_FALSE(ClipSphereToFrustum(v, view, flags, toView, {{10.0f, 2.0f, 110.0f}, 1.0f}, 2.0f));
}

TEST(FrustumSphere, SphereAxisScalesWithTheRotatedAxis)
{
    Mat4x4 m = Mat4x4::Identity();
    m.m[0][0] = 0.0f;
    m.m[0][1] = 3.0f;      // x goes to 3 y
    m.SetTranslation({1.0f, 0.0f, 0.0f});
    SphereAxis out;
    // The centre (1, 0, 0) goes to (0, 3, 0) and is then moved to (1, 3, 0). The axis comes back
    // at unit length, and its stretch of 3 goes into the sizes: radius 2 * 3 and length 4 * 3.
    TransformSphereAxis(m, out, {{1.0f, 0.0f, 0.0f}, 2.0f, {1.0f, 0.0f, 0.0f}, 4.0f});
    EXPECT_FLOAT_EQ(out.centre.x, 1.0f);
    EXPECT_FLOAT_EQ(out.centre.y, 3.0f);
    EXPECT_FLOAT_EQ(out.axis.y, 1.0f);
    EXPECT_FLOAT_EQ(out.radius, 6.0f);
    EXPECT_FLOAT_EQ(out.length, 12.0f);
}

TEST(FrustumCone, PointsInsideTheAngleAndPastTheLeastDistance)
{
    ConeRecord cone;
    cone.centre = {0.0f, 0.0f, 0.0f};
    cone.axis = {0.0f, 0.0f, 1.0f};
    cone.minAxial = 1.0f;
    cone.cosHalfAngle = 0.70710678f;
    struct Case { Vec3f point; bool inside; };
    // The half angle is 45 degrees: (4, 5) lies about 39 degrees off the axis and is in, (6, 5)
    // about 50 degrees and is out. The point at 0.5 is on the axis but short of minAxial.
    const Case cases[] = {
        {{0.0f, 0.0f, 5.0f}, true}, {{4.0f, 0.0f, 5.0f}, true}, {{6.0f, 0.0f, 5.0f}, false},
        {{0.0f, 0.0f, 0.5f}, false}, {{0.0f, 0.0f, -5.0f}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PointInSpotCone(c.point, cone), c.inside) << c.point.x << "," << c.point.z;
}

TEST(FrustumLines, SkewLinesGiveASignedDistance)
{
    const Line3 a{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    // The sign tells on which side the second line passes: the cross product of x and y points
    // along +z, so an offset of 3 gives 3 and an offset of -3 gives -3.
    EXPECT_FLOAT_EQ(LineDistance(a, {{0.0f, 0.0f, 3.0f}, {0.0f, 1.0f, 0.0f}}), 3.0f);
    EXPECT_FLOAT_EQ(LineDistance(a, {{0.0f, 0.0f, -3.0f}, {0.0f, 1.0f, 0.0f}}), -3.0f);
}
