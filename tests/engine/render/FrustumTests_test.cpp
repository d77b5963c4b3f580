/*
 * Checks sphere and box culling against a simple camera, the planes taken from an orthographic
 * projection, and the corners of a depth slice. The sphere and box tests return whether the shape
 * is at least partly inside and report through a bit mask which kinds of plane cut it. Shapes are
 * placed just inside, across or beyond a plane, so a wrong sign or offset changes the result.
 */
#include "engine/render/FrustumTests.h"
#include "engine/render/ViewVolume.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A camera at the origin looking down +z with 45-degree half angles, near 1, far 100.
ViewVolume Camera()
{
    ViewVolume volume;
    // Both half-angle tangents are 1, so the view is as wide to each side as it is deep. The
    // culling far of -1 selects the far distance of 100.
    BuildFrustum(volume, Mat4x4::Identity(), 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 100.0f, -1.0f);
    return volume;
}

} // namespace

TEST(FrustumSphere, WorldPlanesGiveClipBits)
{
    const ViewVolume v = Camera();
    struct Case {
        Sphere sphere;
        bool inside;
        uint32_t bits;
    };
    const float side = 0.70710678f;     // the left plane's normal is (side, 0, side)
    // The distance to the left plane is side * (x + z). At x = -50 - 1 / side it is -1, exactly
    // minus the radius, and touching still counts as inside. At x = -60 it is about -7.07, so the
    // sphere is out. The far plane at 100 is reported with the side bit here.
    const Case cases[] = {
        {{{0.0f, 0.0f, 50.0f}, 1.0f}, true, 0},
        {{{0.0f, 0.0f, 1.5f}, 1.0f}, true, kClipNear},
        {{{0.0f, 0.0f, -0.5f}, 1.0f}, false, 0},
        {{{0.0f, 0.0f, 99.5f}, 1.0f}, true, kClipSide},
        {{{-50.0f - 1.0f / side, 0.0f, 50.0f}, 1.0f}, true, kClipSide},
        {{{-60.0f, 0.0f, 50.0f}, 1.0f}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sphere.centre.x << "," << c.sphere.centre.z);
        // The 99 makes sure the function writes the mask itself, even when no plane cuts the
        // sphere.
        uint32_t bits = 99;
        EXPECT_EQ(SphereInFrustum(v.Main().worldPlanes, c.sphere, bits), c.inside);
        if (c.inside) {
            EXPECT_EQ(bits, c.bits);
        }
    }
}

TEST(FrustumSphere, ViewSpaceSphereAgainstTheNearPlane)
{
    const ViewVolume v = Camera();
    uint32_t bits = 0;
    EXPECT_TRUE(IsSphereInFrustum(v, {{0.0f, 0.0f, 1.5f}, 1.0f}, bits));
    EXPECT_EQ(bits & kClipNear, kClipNear);
    EXPECT_FALSE(IsSphereInFrustum(v, {{0.0f, 0.0f, -0.5f}, 1.0f}, bits));
    EXPECT_TRUE(IsSphereInFrustum(v, {{0.0f, 0.0f, 99.5f}, 1.0f}, bits));
    EXPECT_EQ(bits & 0x4u, 0x4u);
}

TEST(FrustumSphere, TransformScalesTheRadiusByTheFirstRow)
{
    Mat4x4 m = Mat4x4::Identity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = 2.0f;
    m.SetTranslation({1.0f, 2.0f, 3.0f});
    Sphere out;
    TransformSphere(m, {{1.0f, 0.0f, 0.0f}, 1.5f}, out);
    // The radius takes the scale but not the translation: 1.5 * 2 = 3, while the centre's x
    // becomes 1 * 2 + 1 = 3.
    EXPECT_FLOAT_EQ(out.radius, 3.0f);
    EXPECT_FLOAT_EQ(out.centre.x, 3.0f);
    EXPECT_FLOAT_EQ(out.centre.z, 3.0f);
}

TEST(FrustumPlanes, OrthographicBoxPlanesFromViewAndProjection)
{
    // A box 4 wide, 2 high and 10 deep in front of a view at the origin, depth 1 at the eye.
    Mat4x4 projection = Mat4x4::Identity();
    projection.m[0][0] = 0.5f;
    projection.m[1][1] = 1.0f;
    // Depth is 1 - 0.1 * z, so it falls from 1 at the eye to 0 at z = 10.
    projection.m[2][2] = -0.1f;
    projection.m[3][2] = 1.0f;
    Plane planes[6];
    BuildFrustumPlanes(Mat4x4::Identity(), projection, planes);
    uint32_t bits = 0;
    EXPECT_TRUE(SphereInFrustum(planes, {{0.0f, 0.0f, 5.0f}, 0.1f}, bits));
    EXPECT_EQ(bits, 0u);
    EXPECT_FALSE(SphereInFrustum(planes, {{2.5f, 0.0f, 5.0f}, 0.1f}, bits));
    EXPECT_FALSE(SphereInFrustum(planes, {{0.0f, -1.5f, 5.0f}, 0.1f}, bits));
    EXPECT_FALSE(SphereInFrustum(planes, {{0.0f, 0.0f, 10.5f}, 0.1f}, bits));
    EXPECT_FALSE(SphereInFrustum(planes, {{0.0f, 0.0f, -0.5f}, 0.1f}, bits));
    EXPECT_TRUE(SphereInFrustum(planes, {{0.0f, 0.0f, 10.0f}, 0.1f}, bits));
    EXPECT_EQ(bits, kClipNear) << "depth 0 is the near plane of this reversed depth";
}

TEST(FrustumBox, BoxOutsideASideIsRejected)
{
    const ViewVolume v = Camera();
    ViewBox box;
    box.axes[0] = {1.0f, 0.0f, 0.0f};
    box.axes[1] = {0.0f, 1.0f, 0.0f};
    box.axes[2] = {0.0f, 0.0f, 1.0f};
    box.halfSizes[0] = box.halfSizes[1] = box.halfSizes[2] = 1.0f;
    uint32_t bits = 0;
    box.centre = {0.0f, 0.0f, 50.0f};
    EXPECT_TRUE(BoxInFrustum(box, v, bits));
    EXPECT_EQ(bits, 0u);
    // The centre is about 7.07 outside the left plane, and the box reaches only 0.707 + 0.707 =
    // 1.41 along that normal.
    box.centre = {-60.0f, 0.0f, 50.0f};
    EXPECT_FALSE(BoxInFrustum(box, v, bits));
    // The box spans z from -0.5 to 1.5 and so straddles the near plane at 1.
    box.centre = {0.0f, 0.0f, 0.5f};
    EXPECT_TRUE(BoxInFrustum(box, v, bits));
    EXPECT_EQ(bits & kClipNear, kClipNear);
    box.centre = {0.0f, 0.0f, 200.0f};
    EXPECT_FALSE(BoxInFrustum(box, v, bits));
}

TEST(FrustumCorners, SliceCornersAreRelativeToTheEye)
{
    Mat4x4 m = Mat4x4::Identity();
    m.SetTranslation({100.0f, 0.0f, 0.0f});
    Vec3f corners[8];
    BuildFrustumCorners(m, 0.5f, 0.25f, 2.0f, 10.0f, corners);
    // The eye's x of 100 does not show up in the corners. Corner 0 is on the near side, with x =
    // -0.5 * 2 and y = 0.25 * 2; corner 6 is the opposite one at distance 10, with x = 0.5 * 10
    // and y = -0.25 * 10.
    EXPECT_FLOAT_EQ(corners[0].x, -1.0f);
    EXPECT_FLOAT_EQ(corners[0].y, 0.5f);
    EXPECT_FLOAT_EQ(corners[0].z, 2.0f);
    EXPECT_FLOAT_EQ(corners[6].x, 5.0f);
    EXPECT_FLOAT_EQ(corners[6].y, -2.5f);
    EXPECT_FLOAT_EQ(corners[6].z, 10.0f);
}
