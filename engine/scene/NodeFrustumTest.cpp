/*
 * Culls a node by its bounding sphere and prepares the draw context for it.
 */
#include "engine/scene/NodeFrustumTest.h"

#include "engine/render/DrawContext.h"
#include "engine/render/FrustumTests.h"
#include "engine/scene/Node_Z.h"

bool ObjectInFrustum(Node_Z& node, const Plane (&planes)[6], DrawContext& context)
{
    uint32_t clipBits = 0;
    // Nothing in the context is written before this test passes, so a refused node leaves the
    // previous node's values there.
    if (!SphereInFrustum(planes, node.bounds, clipBits) || node.worldMatrix == nullptr)
        return false;
    context.clipBits = clipBits;
    context.currentNode = &node;
    context.worldViewMatrix = Mat4x4::Mul(node.GetWorldMatrix(), context.viewMatrix);
    context.viewSphere.centre = Mat4x4::TransformPoint(node.bounds.centre, context.viewMatrix);
    // The radius is copied unscaled, which relies on a view matrix without scale.
    context.viewSphere.radius = node.bounds.radius;
    return true;
}
