/*
 * Provides the plain mover, which places its node at the target without collision. StartMove
 * proposes the current position as target, and MoveToPos writes the target to the node if it
 * differs. The collision steps between them are empty here, and the node is looked up through
 * nodeHandle at each use.
 */
#include "engine/scene/ObjectMove_Z.h"

#include "engine/scene/Node_Z.h"

namespace {

Node_Z* NodeOf(Handle_Z handle)
{
    // Gives null when the handle's object is not a Node_Z, so callers test the result.
    return dynamic_cast<Node_Z*>(handle.Get());
}

} // namespace

void ObjectMove_Z::Update(float)
{
}

bool ObjectMove_Z::Mark()
{
    // When the base class answers false, the node is not marked from here either.
    if (!Manipulator_Z::Mark())
        return false;
    if (BaseObject_Z* node = nodeHandle.Get())
        node->Mark();
    return true;
}

Handle_Z* ObjectMove_Z::GetNodeHandle()
{
    return &nodeHandle;
}

Vec3f ObjectMove_Z::GetNodeMatrix()
{
    const Node_Z* node = NodeOf(nodeHandle);
    // Without a node the position is the zero vector.
    return node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f();
}

void ObjectMove_Z::StartMove(const Vec3f& position, Vec3f& target, Vec3f& speed, float)
{
    target = position;
    speed = Vec3f();
}

void ObjectMove_Z::PrepareWorldStep(Handle_Z, float)
{
}

void ObjectMove_Z::CollideWithObjectsMasked(Handle_Z, int32_t)
{
}

void ObjectMove_Z::CollideIfEnabled(SeadQuery&, const Vec3f&)
{
}

void ObjectMove_Z::MoveWithCollision(SeadQuery&, const Vec3f&, Vec3f&, Vec3f&, Vec3f&, float)
{
}

void ObjectMove_Z::MoveToPos(SeadQuery&, const Vec3f& position, Vec3f& target, Vec3f&, Vec3f& result, float)
{
    // The result is set even when there is no node to move.
    result = target;
    Node_Z* node = NodeOf(nodeHandle);
    // A target equal to the position leaves the node untouched, as after the base StartMove. From
    // (0,0,0) to (0,0,2) the squared length is 4, so the node moves.
    if (node != nullptr && (target - position).LengthSq() > 0.0f)
        node->SetPosition(target);
}

void ObjectMove_Z::RunCollisionQuery(SeadQuery&, float)
{
}

void ObjectMove_Z::CollideLinkedObjects(SeadQuery&)
{
}

void ObjectMove_Z::TeleportTo(const Vec3f& position, const Quat& rotation)
{
    if (Node_Z* node = NodeOf(nodeHandle))
        node->SetRotation(position, rotation);
}

void ObjectMove_Z::SetOwner(const Handle_Z* ownerNode)
{
    // A null pointer clears the owner.
    owner = ownerNode != nullptr ? *ownerNode : Handle_Z();
}

void ObjectMove_Z::SetCameraAgent(const Handle_Z*)
{
}
