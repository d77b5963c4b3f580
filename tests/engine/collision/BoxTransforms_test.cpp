/*
 * Checks how oriented boxes are carried through matrices with uniform, per-row and separately
 * passed scales, and how one box's range is expressed inside another. Boxes on the world axes and
 * a quarter turn about y keep the expected values exact. The radius gets special attention, since
 * one path scales the stored value and another works it out from the new half extents.
 */
#include "engine/collision/BoxTransforms.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

OrientedBox UnitAxesBox(const Vec3f& centre, const Vec3f& halfExtents)
{
    OrientedBox box;
    MakeOrientedBox(box, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, centre, halfExtents);
    return box;
}

// A quarter turn about y, scaled per row, then moved.
Mat4x4 TurnScaleMove(const Vec3f& scale, const Vec3f& move)
{
    // The turn takes x to -z and z to +x.
    return BuildMat4x4FromQuatScaleTrans(Quat::FromAxisAngle({0, 1, 0}, 1.5707964f), scale, move);
}

} // namespace

TEST(BoxTransforms, UniformScaleKeepsUnitAxesAndScalesExtentsAndRadius)
{
    const OrientedBox box = UnitAxesBox({1, 0, 0}, {1, 2, 3});
    OrientedBox out;
    ComposeScaledMatrix(out, TurnScaleMove({2, 2, 2}, {10, 0, 0}), box);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out.Axis(i).Length(), 1.0f, 1e-6f);
    ExpectNear(out.Axis(0), {0, 0, -1});
    // The centre (1, 0, 0) is doubled, turned to (0, 0, -2) and only then moved by 10 along x.
    ExpectNear(out.Centre(), {10, 0, -2});
    ExpectNear(out.halfExtents, {2, 4, 6});
    EXPECT_FLOAT_EQ(out.radius, 2.0f * box.radius);

    // The radius is scaled, not recomputed: a box with a stale radius keeps it stale.
    OrientedBox stale = box;
    stale.radius = 1.0f;
    ComposeScaledMatrix(out, TurnScaleMove({2, 2, 2}, {}), stale);
    EXPECT_FLOAT_EQ(out.radius, 2.0f);
}

TEST(BoxTransforms, PerRowScaleRecomputesTheRadius)
{
    OrientedBox box = UnitAxesBox({0, 0, 0}, {1, 1, 1});
    // A wrong radius on purpose: the result must be sqrt(9 + 16 + 144) = 13, with no trace of the
    // 100.
    box.radius = 100.0f;
    OrientedBox out;
    TransformOrientedBoxNonUniform(out, TurnScaleMove({3, 4, 12}, {0, 1, 0}), box);
    ExpectNear(out.halfExtents, {3, 4, 12});
    EXPECT_FLOAT_EQ(out.radius, 13.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out.Axis(i).Length(), 1.0f, 1e-6f);
    ExpectNear(out.Centre(), {0, 1, 0});
}

TEST(BoxTransforms, ScaledTransformAppliesBothFactors)
{
    const OrientedBox box = UnitAxesBox({1, 0, 0}, {1, 2, 2});
    OrientedBox out;
    // The 0.5 shrinks the half extents and takes the radius from 3 to 1.5, while the 2 stretches
    // the axes. The centre lands where the turn alone would put it.
    TransformOrientedBoxScaled(out, TurnScaleMove({1, 1, 1}, {0, 0, 0}), box, 0.5f, 2.0f);
    ExpectNear(out.Axis(0), {0, 0, -2});
    ExpectNear(out.Centre(), {0, 0, -1});
    ExpectNear(out.halfExtents, {0.5f, 1, 1});
    EXPECT_FLOAT_EQ(out.radius, 1.5f);

    OrientedBox inPlace = box;
    TransformOrientedBoxInPlace(inPlace, TurnScaleMove({1, 1, 1}, {0, 0, 0}), 0.5f, 2.0f);
    ExpectNear(inPlace.Axis(2), out.Axis(2));
    ExpectNear(inPlace.Centre(), out.Centre());
}

TEST(BoxTransforms, RangeInBoxMapsOntoTheUnitCube)
{
    // a: 4 × 2 × 2 around (10, 0, 0), turned a quarter about y (its X runs along world -z).
    OrientedBox a;
    MakeOrientedBox(a, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {10, 0, 0}, {2, 1, 1});
    Vec3f low;
    Vec3f high;
    // A box measured against itself fills the whole range from 0 to 1.
    BoxRangeInBox(a, a, low, high);
    ExpectNear(low, {0, 0, 0});
    ExpectNear(high, {1, 1, 1});

    // A unit cube at world (10, 0, -1) spans a's local x from 0.5 to 1.5 of a's -2 to 2.
    BoxRangeInBox(a, UnitAxesBox({10, 0, -1}, {0.5f, 0.5f, 0.5f}), low, high);
    // In x, (0.5 + 2) / 4 = 0.625 and (1.5 + 2) / 4 = 0.875; in y and z, (-0.5 + 1) / 2 = 0.25.
    ExpectNear(low, {0.625f, 0.25f, 0.25f});
    ExpectNear(high, {0.875f, 0.75f, 0.75f});
}
