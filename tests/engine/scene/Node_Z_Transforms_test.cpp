/*
 * Checks the transform calculations of a node directly, without going through Update. Local values
 * are written straight into the fields, then the root matrix is computed before the child matrix,
 * because a child composes with the world values its parent already holds. The last test goes the
 * other way and brings query shapes from world space into a node's own space.
 */
#include "engine/scene/Node_Z.h"

#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

namespace {

const Quat kQuarterTurnZ = Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), 1.5707964f);

class NodeTransforms : public SceneTest {
protected:
    Node_Z& root = MakeNode("root");
    Node_Z& child = MakeNode("child");

    // Writes the fields without marking the node as changed, so the test must call the matching
    // Compute method itself.
    void SetLocal(Node_Z& node, const Vec3f& position, const Quat& rotation, float scale)
    {
        node.localPosition = position;
        node.localRotation = rotation;
        node.localScale = scale;
    }
};

} // namespace

TEST_F(NodeTransforms, AChildComposesScaleAndPositionWithItsParent)
{
    SetLocal(root, Vec3f(), Quat(), 3.0f);
    root.ComputeRootMatrix();
    SetLocal(child, Vec3f(1.0f, 0.0f, 0.0f), Quat(), 2.0f);
    child.ComputeChildMatrix(root);
    // Scales multiply, 3 · 2 = 6, and the child's offset is scaled by the parent alone, 1 · 3 = 3.
    EXPECT_FLOAT_EQ(child.worldScale, 6.0f);
    EXPECT_FLOAT_EQ(child.invWorldScale, 1.0f / 6.0f);
    const Mat4x4& world = child.GetWorldMatrix();
    EXPECT_FLOAT_EQ(world.m[0][0], 6.0f);
    EXPECT_FLOAT_EQ(world.m[3][0], 3.0f);
    EXPECT_FLOAT_EQ(world.m[3][1], 0.0f);
    EXPECT_FLOAT_EQ(world.m[3][2], 0.0f);
    EXPECT_FLOAT_EQ(world.m[3][3], 1.0f);
    // The new world matrix makes an earlier inverse invalid; the flag records that it has to be
    // rebuilt.
    EXPECT_NE(child.GetFlags() & Node_Z::kInverseStale, 0u);
}

TEST_F(NodeTransforms, TheWorldRotationAgreesWithTheWorldMatrix)
{
    // Scales stay at 1 so that the world rows are a pure rotation. The two turns use different
    // axes, so multiplying them in the wrong order would show.
    SetLocal(root, Vec3f(5.0f, 0.0f, 0.0f), kQuarterTurnZ, 1.0f);
    root.ComputeRootMatrix();
    const Quat tilt = Quat::FromAxisAngle(Vec3f(1.0f, 0.0f, 0.0f), 0.5f);
    SetLocal(child, Vec3f(0.0f, 1.0f, 0.0f), tilt, 1.0f);
    // The slot has to exist before the matrix is computed, since computing fills the rotation
    // matrix only for nodes that have one.
    child.EnsureRotationMatrix();
    child.ComputeChildMatrix(root);
    Mat4x4 fromRotation = Mat4x4::Identity();
    fromRotation.FromQuat(child.worldRotation);
    for (int row = 0; row < 3; ++row)
        ExpectNear(child.GetWorldMatrix().Row(row), fromRotation.Row(row));
    for (int row = 0; row < 3; ++row)
        ExpectNear(child.GetRotationMatrix()->Row(row), fromRotation.Row(row));
}

TEST_F(NodeTransforms, ANodeWithoutARotationMatrixGetsNoCopy)
{
    ASSERT_EQ(child.GetRotationMatrix(), nullptr);
    SetLocal(child, Vec3f(), kQuarterTurnZ, 1.0f);
    child.ComputeRootMatrix();
    // Computing must not take a slot on its own; the world rotation is still updated.
    EXPECT_EQ(child.GetRotationMatrix(), nullptr);
    ExpectNear(child.worldRotation, kQuarterTurnZ);
}

TEST_F(NodeTransforms, QueryShapesShrinkAndTurnIntoTheNodesSpace)
{
    SetLocal(child, Vec3f(10.0f, 0.0f, 0.0f), kQuarterTurnZ, 2.0f);
    child.ComputeRootMatrix();
    // The offset from the node is (0, 4, 0). Divided by scale 2 and turned back a quarter turn it
    // becomes (2, 0, 0), and the radius 6 becomes 3.
    NodeQueryShape world{Vec3f(10.0f, 4.0f, 0.0f), 6.0f, Vec3f(0.0f, 1.0f, 0.0f), 8.0f};

    NodeQueryShape sphere;
    child.SphereToLocal(world, sphere);
    EXPECT_FLOAT_EQ(sphere.length, 3.0f);
    ExpectNear(sphere.point, Vec3f(2.0f, 0.0f, 0.0f));

    NodeQueryShape ray;
    child.RayToLocal(world, ray);
    // A direction is turned but not scaled, so it keeps length 1; the ray's length is divided by
    // the scale.
    ExpectNear(ray.direction, Vec3f(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(ray.length, 3.0f);

    NodeQueryShape segment;
    child.SegmentToLocal(world, segment);
    // The second length shrinks like the first: 8 / 2 = 4.
    EXPECT_FLOAT_EQ(segment.secondLength, 4.0f);
    ExpectNear(segment.point, sphere.point);
}
