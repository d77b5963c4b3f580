#include "engine/scene/Node_Z.h"

Mat4x4 Node_Z::LocalMatrix() const
{
    Mat4x4 local = Mat4x4::Identity();
    local.FromQuat(localRotation);
    for (int row = 0; row < 3; ++row)
        local.SetRow(row, local.Row(row) * localScale);
    local.SetTranslation(localPosition);
    return local;
}

// The kernel's quaternion product applies its right operand first, as the row-vector matrix
// product applies its left one: the parent's rotation goes on the left to match local × parent.
void Node_Z::ComputeChildMatrix(const Node_Z& parentNode)
{
    Mat4x4::MulTo(*worldMatrix, LocalMatrix(), *parentNode.worldMatrix);
    worldRotation = Quat::Mul(parentNode.worldRotation, localRotation);
    worldScale = parentNode.worldScale * localScale;
    FinishWorldTransform();
}

void Node_Z::ComputeRootMatrix()
{
    *worldMatrix = LocalMatrix();
    worldRotation = localRotation;
    worldScale = localScale;
    FinishWorldTransform();
}

void Node_Z::FinishWorldTransform()
{
    invWorldScale = 1.0f / worldScale;
    if (rotationMatrix != nullptr)
        RefreshRotationMatrix();
    flags |= kInverseStale;
}

void Node_Z::SphereToLocal(const NodeQueryShape& world, NodeQueryShape& local)
{
    // Without a frame pool slot the inverse is computed on the spot.
    const Mat4x4* inverse = GetInverseWorldMatrix();
    const Mat4x4 computed = inverse != nullptr ? *inverse : Mat4x4::Invert(*worldMatrix);
    local.point = Mat4x4::TransformPoint(world.point, computed);
    local.length = world.length * invWorldScale;
}

void Node_Z::RayToLocal(const NodeQueryShape& world, NodeQueryShape& local)
{
    SphereToLocal(world, local);
    local.direction = Quat::InvRotateVector(worldRotation, world.direction);
}

void Node_Z::SegmentToLocal(const NodeQueryShape& world, NodeQueryShape& local)
{
    RayToLocal(world, local);
    local.secondLength = world.secondLength * invWorldScale;
}
