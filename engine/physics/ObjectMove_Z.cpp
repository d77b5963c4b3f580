/*
 * Supplies the default behaviour that derived movers build on: binding a scene node, predicting
 * and placing its position, saving and restoring its place in the tree, and telling the owner
 * about hits and stops. The node is held by handle and resolved at each use, so most methods
 * quietly do nothing when it is gone. In a plain step StartMove computes the target, and MoveToPos
 * passes it through PlaceAt to SetPosition, each of which a derived mover can replace. Messages
 * leave through PostTo.
 */
#include "engine/physics/ObjectMove_Z.h"

#include "engine/collision/ContactList.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"

MoverAgentLink* ObjectMove_Z::agentLink = nullptr;

namespace {

constexpr uint32_t kMoveLockedNode = 0x80000;   // bit 19: driven by a cut-scene, never re-parented

Node_Z* MoveNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

} // namespace

// Drops the node binding along with the motion state, so SetOwner or SetNode has to follow before
// the mover can move anything. Reinit, by contrast, keeps the node.
void ObjectMove_Z::Init()
{
    Manipulator_Z::Init();
    velocity = Vec3f();
    acceleration = Vec3f();
    heightAboveGround = -1.0f;
    moveFlags = kInitFlags;
    moveFlagsHigh = 0;
    ownCategories[0] = ownCategories[1] = 0;
    nodeHandle = Handle_Z();
    stoodOn = Handle_Z();
    partner = Handle_Z();
    if (GetGroup() != kGroupMovers)
        SetGroup(kGroupMovers);
    surfaceRotationDelta = Quat();
    periods[0] = periods[1] = 0;
    phases[0] = phases[1] = 0;
}

void ObjectMove_Z::Reinit()
{
    // Comes first because it puts the node back under its saved parent with its saved transform;
    // the rest only resets this object's own state.
    RestoreNodeState();
    velocity = Vec3f();
    acceleration = Vec3f();
    stoodOn = Handle_Z();
    partner = Handle_Z();
    heightAboveGround = -1.0f;
    // Bits 2 and 3, the latter being the player flag, survive the reset: 0x2008 becomes 0x3c008.
    moveFlags = (moveFlags & 0xc) | kInitFlags;
    moveFlagsHigh = 0;
    ownCategories[0] = ownCategories[1] = 0;
    touchCount = 0;
    surfaceRotationDelta = Quat();
}

void ObjectMove_Z::Update(float)
{
    velocity = Vec3f();
}

bool ObjectMove_Z::Mark()
{
    if (!Manipulator_Z::Mark())
        return false;
    // Of the handles kept here, only the moved node is marked; the surface, partner and touch-list
    // handles are not.
    if (BaseObject_Z* node = nodeHandle.Get())
        node->Mark();
    return true;
}

Node_Z* ObjectMove_Z::GetNode() const
{
    return MoveNodeOf(nodeHandle);
}

NodeWorld* ObjectMove_Z::GetQueryWorld() const
{
    const Node_Z* node = GetNode();
    return node != nullptr ? NodeWorld::Get(node->worldIndex) : nullptr;
}

bool ObjectMove_Z::RunsThisFrame(uint32_t period, uint32_t phase, uint32_t frame)
{
    // Testing for period 0 first avoids a division by zero and means every frame. Period 4 with
    // phase 1 runs on frames 1, 5 and 9; a phase not below its period never runs.
    return period == 0 || frame % period == phase;
}

void ObjectMove_Z::MoveToPos(SeadQuery&, const Vec3f& position, Vec3f& target, Vec3f&, Vec3f& result, float dt)
{
    // The result is the requested target, whether or not a node was there to be placed.
    result = target;
    PlaceAt(position, target, nullptr, dt, 0);
}

void ObjectMove_Z::PlaceAt(const Vec3f&, const Vec3f& target, const Vec3f*, float, int32_t flag)
{
    SetPosition(target, flag);
}

void ObjectMove_Z::SetPosition(const Vec3f& position, int32_t)
{
    if (Node_Z* node = GetNode())
        node->SetPosition(position);
}

void ObjectMove_Z::SetPositionRotation(const Vec3f& position, const Quat& rotation)
{
    if (Node_Z* node = GetNode())
        node->SetPositionRotation(position, rotation, node->worldScale);
}

void ObjectMove_Z::StartMove(const Vec3f& position, Vec3f& target, Vec3f& facing, float dt)
{
    moveFlags &= ~kStepResults;
    // Keeps bits 32 to 38, so hanging and thrown carry over from step to step, while the
    // follow-rotation and ground-found bits must be set anew.
    moveFlagsHigh &= 0x7f;   // every high bit from 39 up
    // Velocity alone counts here: 2 units per second over 0.05 s puts the target 0.1 ahead.
    // Acceleration has to be integrated into the velocity elsewhere.
    target = position + velocity * dt;
    const Node_Z* node = GetNode();
    facing = Quat::RotateVector(node != nullptr ? node->worldRotation : Quat(), Vec3f(0.0f, 0.0f, 1.0f));
}

void ObjectMove_Z::TeleportTo(const Vec3f& position, const Quat& rotation)
{
    Node_Z* node = GetNode();
    if (node == nullptr)
        return;
    node->SetPositionRotation(position, rotation, node->worldScale);
    node->Update();
}

void ObjectMove_Z::CollideIfEnabled(SeadQuery&, const Vec3f&)
{
    if ((moveFlags & kFlagTestCollision) != 0)
        TestCollision(0);
}

void ObjectMove_Z::TestCollision(int32_t)
{
    Sphere sphere;
    if (QueryContacts(sphere, kSphereCollect, 0)) {
        const int32_t kindCollect = kSphereCollect;
        // The record is the address of a local, so an override must not keep the pointer after it
        // returns.
        OnCollision(&kindCollect, 0);
    }
}

void ObjectMove_Z::OnCollision(const void*, int32_t) {}

int32_t ObjectMove_Z::SetCollisionParams(const uint32_t (&block)[8])
{
    for (int i = 0; i < 8; ++i)
        collisionParams[i] = block[i];
    return 0;
}

bool ObjectMove_Z::CanCollide(const MoveHit&, const Vec3f&)
{
    return true;
}

bool ObjectMove_Z::OnImpact(const MoveHit& hit, const Vec3f&, int32_t)
{
    NotifyOwnerHit(hit.node, hit.ray.point, hit.surfaceLow, hit.surfaceHigh, 0);
    return true;
}

bool ObjectMove_Z::OnTouch(const Contact& touch, const Vec3f&)
{
    // A touch record names no node: the owner hears of it as of a hit on nothing.
    NotifyOwnerHit(nullptr, touch.position, touch.material[0], touch.material[1], 0);
    return true;
}

// Bit 3 of the low surface word silences the message. The node, the point and the other arguments
// matter only to overrides.
void ObjectMove_Z::NotifyOwnerHit(Node_Z*, const Vec3f&, uint32_t low, uint32_t, int32_t)
{
    if ((low & 0x8) == 0)
        PostTo(owner, 73, owner, kNoValue);
}

float ObjectMove_Z::GetProbeDistance() { return 4.0f; }
float ObjectMove_Z::GetLimitValue() { return 0.000001f; }
void ObjectMove_Z::SetSecondaryLimit(float) {}
void ObjectMove_Z::SetLimitValue(float) {}
void ObjectMove_Z::ClearLimitValue() {}

// When the handle does not resolve, the previous owner and saved state stay as they were; only the
// node handle changes.
void ObjectMove_Z::SetOwner(const Handle_Z* ownerNode)
{
    nodeHandle = ownerNode != nullptr ? *ownerNode : Handle_Z();
    if (const Node_Z* node = GetNode()) {
        owner = node->ownerHandle;
        SaveNodeState();
    }
}

Handle_Z* ObjectMove_Z::GetNodeHandle()
{
    return &nodeHandle;
}

// Without a node this gives the origin, which looks the same as a mover standing there, so callers
// that care must check GetNode first.
Vec3f ObjectMove_Z::GetWorldPosition()
{
    const Node_Z* node = GetNode();
    return node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f();
}

// True means the node is now under its saved parent, even if nothing had to change. False means
// that the node or the saved parent no longer resolves.
bool ObjectMove_Z::RelinkParent()
{
    Node_Z* saved = MoveNodeOf(savedParent);
    Node_Z* node = GetNode();
    if (saved == nullptr || node == nullptr)
        return false;
    if (node->parent != saved) {
        Node_Z::AttachTo(nodeHandle, *saved, true);
    }
    return true;
}

void ObjectMove_Z::RestoreNodeState()
{
    velocity = Vec3f();
    // The saved transform is local to the saved parent, so the parent has to be right before the
    // values are written; otherwise they would place the node relative to the wrong one. Success
    // also guarantees that GetNode below is not null.
    if (!RelinkParent())
        return;
    Node_Z* node = GetNode();
    node->SetLocalPosition(savedPosition);
    node->SetLocalRotation(savedRotation);
    node->SetLocalScale(savedScale);
    node->Invalidate();
    node->Update();
}

void ObjectMove_Z::SaveNodeState()
{
    const Node_Z* node = GetNode();
    if (node == nullptr)
        return;
    // Local values are stored together with the parent they refer to, as a matching set for
    // RestoreNodeState.
    savedPosition = node->localPosition;
    savedRotation = node->localRotation;
    savedScale = node->localScale;
    savedParent = node->parent != nullptr ? node->parent->GetHandle() : Handle_Z();
}

void ObjectMove_Z::AttachNodeTo(Handle_Z handle, Node_Z& parent, bool refresh)
{
    Node_Z* node = MoveNodeOf(handle);
    if (node == nullptr || (node->flags & kMoveLockedNode) != 0)
        return;
    Node_Z::AttachTo(handle, parent, true);
    if (refresh)
        node->Update();
}

void ObjectMove_Z::DropToRoot()
{
    Node_Z* node = GetNode();
    if (node != nullptr) {
        // A node that is its own root is left alone, as it cannot be attached to itself.
        if (Node_Z* root = MoveNodeOf(node->GetRoot()); root != nullptr && root != node)
            AttachNodeTo(nodeHandle, *root, true);
    }
    // Set whatever happened above, so a locked or already detached node gets the falling
    // acceleration too.
    acceleration = Vec3f(0.0f, -9.8f, 0.0f);
}

void ObjectMove_Z::NotifyStopped()
{
    // Posted before the bit is cleared, so a throw is reported once and further calls only stop
    // the mover. The sender is this mover itself, unlike message 73, which names the owner.
    if ((moveFlagsHigh & kHighThrown) != 0)
        PostTo(owner, 69, GetHandle(), kNoValue);
    moveFlagsHigh &= ~kHighThrown;
    velocity = Vec3f();
    acceleration = Vec3f();
}

// The world handle passed in is ignored; the world comes from the moved node.
void ObjectMove_Z::CollideWithObjectsMasked(Handle_Z, int32_t repeat)
{
    if (NodeWorld* world = GetQueryWorld())
        CollideWithObjects(*world, repeat);
}

// Returns only the translation of the node's world matrix, not the matrix.
Vec3f ObjectMove_Z::GetNodeMatrix()
{
    return GetWorldPosition();
}

void ObjectMove_Z::PrepareWorldStep(Handle_Z, float) {}

void ObjectMove_Z::CollideLinkedObjects(SeadQuery&) {}

void ObjectMove_Z::SetCameraAgent(const Handle_Z*) {}

// A message is dropped without notice when there is no link, the key is 0 or the receiver is not a
// known agent, so callers need no checks of their own.
void ObjectMove_Z::PostTo(Handle_Z agent, int32_t key, Handle_Z sender, float value) const
{
    if (agentLink != nullptr && key != 0 && agentLink->IsAgent(agent))
        agentLink->Post(agent, key, sender, value);
}

bool ObjectMove_Z::AgentExists(Handle_Z agent) const
{
    return agentLink != nullptr && agentLink->IsAgent(agent);
}
