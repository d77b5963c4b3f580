/*
 * Sets up and resets the mover, places it, and passes reads, placements and ground probes on to an
 * optional proxy mover. When a proxy is set it is placed first, and this mover then takes the
 * position the proxy reports, so the two agree. A carried object is moved last, from that final
 * position. ExcludeFromCollision and RestoreCollision work as a pair on the proxy's node, with
 * node bit 15 remembering between them whether it was queryable.
 */
#include "engine/physics/LodMove_Z.h"

#include "engine/maths/Sphere.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

#include <cmath>

namespace {

constexpr uint32_t kLodKeepQueryable = 0x8000;   // node bit 15: the node takes part in collision again

/// The defaults that Init and Reinit share.
void SetLodDefaults(LodMove_Z& mover)
{
    for (Vec3f& v : mover.corrections)
        v = Vec3f();
    mover.downDirection = Vec3f(0.0f, -1.0f, 0.0f);
    mover.state = 0;
    mover.timeConstant = 0.1f;
    mover.lodBytes[0] = 1;
    mover.lodBytes[1] = 1;
}

} // namespace

void LodMove_Z::Init()
{
    ObjectThrow_Z::Init();
    moveFlags |= kLodInitFlags;
    SetLodDefaults(*this);
    carryBones[0] = 17;
    carryBones[1] = 5;
    carryBones[2] = 6;
}

void LodMove_Z::Reinit()
{
    timeConstant = 0.1f;
    // The carried object and the proxy are let go before the base reset, so nothing that runs
    // afterwards is forwarded to the old proxy.
    Carry(Handle_Z());
    SetProxy(Handle_Z());
    // Bit 2 belongs to the object, not to its last life.
    const uint32_t keep = moveFlags & kFlagPickWhileHeld;
    ObjectThrow_Z::Reinit();
    moveFlags |= keep;
    SetLodDefaults(*this);
}

ObjectMove_Z* LodMove_Z::ProxyMover() const
{
    // The handle is resolved anew on each call; a handle that gives nothing, or something other
    // than an ObjectMove_Z, yields null and the mover acts for itself.
    return dynamic_cast<ObjectMove_Z*>(proxy.Get());
}

void LodMove_Z::SetProxy(Handle_Z mover)
{
    proxy = mover;
    // The offset is zeroed first, so clearing the proxy, or naming one without a node or object,
    // leaves no offset of an earlier proxy behind.
    proxyOffset = Vec3f();
    const ObjectMove_Z* other = ProxyMover();
    const Node_Z* node = other != nullptr ? other->GetNode() : nullptr;
    if (node != nullptr && node->object != nullptr)
        proxyOffset = Vec3f(node->object->bounds[0], node->object->bounds[1], node->object->bounds[2]);
}

void LodMove_Z::ExcludeFromCollision(float dt)
{
    ObjectThrow_Z::ExcludeFromCollision(dt);
    ObjectMove_Z* other = ProxyMover();
    Node_Z* node = other != nullptr ? other->GetNode() : nullptr;
    if (node == nullptr)
        return;
    // Bit 15 is set only if the node was queryable, so RestoreCollision does not switch on a node
    // that was already out of collision.
    if ((node->flags & Node_Z::kQueryable) != 0)
        node->flags |= kLodKeepQueryable;
    node->flags &= ~Node_Z::kQueryable;
}

void LodMove_Z::RestoreCollision(SeadQuery& query)
{
    ObjectThrow_Z::RestoreCollision(query);
    ObjectMove_Z* other = ProxyMover();
    Node_Z* node = other != nullptr ? other->GetNode() : nullptr;
    if (node == nullptr)
        return;
    if ((node->flags & kLodKeepQueryable) != 0)
        node->flags |= Node_Z::kQueryable;
    node->flags &= ~kLodKeepQueryable;
}

void LodMove_Z::RunCollisionQuery(SeadQuery& query, float dt)
{
    if (auto* held = dynamic_cast<ObjectMove_Z*>(carried.Get())) {
        const uint32_t saved = held->moveFlags & 0x30;   // its saved ground-probe bits 4 and 5
        if (saved != 0) {
            // The held object's saved bits are turned into live probe flags for this one call:
            // 0x10 asks for kFlagProbeWanted, 0x20 for kFlagGroundMarks, 0x30 for both. Both live
            // flags are cleared afterwards, whichever was set.
            const uint32_t probe = ((saved & 0x10) != 0 ? kFlagProbeWanted : 0u) |
                                   ((saved & 0x20) != 0 ? kFlagGroundMarks : 0u);
            held->moveFlags |= probe;
            held->RunCollisionQuery(query, dt);
            held->moveFlags &= ~(kFlagProbeWanted | kFlagGroundMarks);
        }
    }
    if (ObjectMove_Z* other = ProxyMover()) {
        other->RunCollisionQuery(query, dt);
        // The proxy's node becomes queryable again once its own probe is done. Bit 15 stays set
        // here; RestoreCollision clears it.
        if (Node_Z* node = other->GetNode(); node != nullptr && (node->flags & kLodKeepQueryable) != 0)
            node->flags |= Node_Z::kQueryable;
        return;
    }
    ObjectThrow_Z::RunCollisionQuery(query, dt);
}

bool LodMove_Z::OnImpact(const MoveHit& hit, const Vec3f& position, int32_t flag)
{
    // The base handles the hit first and its answer is returned unchanged; the normal written
    // below therefore replaces any that the base call left.
    const bool accepted = ObjectThrow_Z::OnImpact(hit, position, flag);
    if ((hit.surfaceLow & 0x8) != 0) {
        moveFlagsHigh |= kHighLandedHard;
        contactNormal = Vec3f(0.0f, 1.0f, 0.0f);
        if (hit.node != nullptr && AgentExists(hit.node->ownerHandle))
            PostTo(owner, 80, hit.node->ownerHandle, kNoValue);
    }
    if ((hit.surfaceLow & 0x20) != 0 && hit.node != nullptr && agentLink != nullptr)
        agentLink->StartNodeAnimOf(hit.node->GetHandle());
    return accepted;
}

void LodMove_Z::TestCollision(int32_t)
{
    Sphere collect;
    if (QueryContacts(collect, kSphereCollect, 0))
        OnCollision(&collect, 0);
}

Vec3f LodMove_Z::GetWorldPosition()
{
    if (ObjectMove_Z* other = ProxyMover())
        return other->GetWorldPosition();
    return ObjectThrow_Z::GetWorldPosition();
}

void LodMove_Z::SetPosition(const Vec3f& position, int32_t flag)
{
    ObjectMove_Z* other = ProxyMover();
    Vec3f placed = position;
    if (other != nullptr) {
        other->SetPosition(position, flag);
        // The proxy's node is updated before its position is read back, as that position, not the
        // requested one, places this mover.
        if (Node_Z* proxyNode = other->GetNode())
            proxyNode->Update();
        placed = other->GetWorldPosition();
    }
    ObjectThrow_Z::SetPosition(placed, flag);
    if (carried.Get() != nullptr) {
        const Node_Z* node = GetNode();
        UpdateCarried(placed, node != nullptr ? node->worldRotation : Quat());
    }
}

void LodMove_Z::SetPositionRotation(const Vec3f& position, const Quat& rotation)
{
    ObjectMove_Z* other = ProxyMover();
    Vec3f placed = position;
    if (other != nullptr) {
        other->SetPositionRotation(position, rotation);
        if (Node_Z* proxyNode = other->GetNode())
            proxyNode->Update();
        placed = other->GetWorldPosition();
    }
    ObjectThrow_Z::SetPositionRotation(placed, rotation);
    // The carried object gets the rotation just asked for, whereas SetPosition has none to pass
    // and reads it from the node.
    if (carried.Get() != nullptr)
        UpdateCarried(placed, rotation);
}

void LodMove_Z::PlaceAt(const Vec3f& position, const Vec3f& target, const Vec3f* direction, float dt, int32_t flag)
{
    // The order of the cases decides: a thrown mover is placed by the base even if it also has a
    // carrier, and a carried one ignores target.
    if ((moveFlagsHigh & kHighThrown) != 0) {
        ObjectThrow_Z::PlaceAt(position, target, direction, dt, flag);
        return;
    }
    if (carrier.Get() != nullptr) {
        SetPosition(position, flag);
        return;
    }
    const Node_Z* node = GetNode();
    // The mask test holds when bit 13 is set and bit 28 is clear: flags 0x2000 match, 0x10002000
    // do not.
    if (node == nullptr || (node->flags & kNodeBaseMoveMask) == kNodeBaseMove || direction == nullptr) {
        SetPosition(target, flag);
        return;
    }
    // direction is used as a point, not a vector: the yaw is that of the line from target to it,
    // measured from +Z about +Y. With target at the origin and direction (1, 0, 0) it is atan2(1,
    // 0), about 1.571.
    const float yaw = std::atan2(direction->x - target.x, direction->z - target.z);
    SetPositionRotation(target, Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), yaw));
}

int32_t LodMove_Z::GetLodIndex() { return -1; }
void LodMove_Z::LodHookA() {}
void LodMove_Z::LodHookB() {}
void LodMove_Z::LodHookC() {}
void LodMove_Z::GetGroundVelocity(Vec3f& out) { out = Vec3f(); }
void LodMove_Z::GetPlatformVelocity(Vec3f& out) { out = Vec3f(); }
// Hands out the field itself, so a write through the reference does not pass through SetState.
uint32_t& LodMove_Z::GetStateRef() { return state; }
void LodMove_Z::SetState(uint32_t value) { state = value; }
float LodMove_Z::GetHangOffset() { return 0.2f; }
float LodMove_Z::GetHangDrop() { return -0.05f; }
float LodMove_Z::GetHangReach() { return 0.25f; }
float LodMove_Z::GetHangSpare() { return 0.2f; }
float LodMove_Z::GetHangCheckDistance() { return 0.2f; }

void LodMove_Z::ReinitAndPlace(const Vec3f& position)
{
    // Reinit comes before the teleport, so the proxy is already cleared and is not moved along to
    // the new place.
    Reinit();
    const Node_Z* node = GetNode();
    TeleportTo(position, node != nullptr ? node->worldRotation : Quat());
    if (agentLink != nullptr && AgentExists(owner))
        agentLink->ResetAgent(owner);
}

Quat LodMove_Z::DownRotation() const
{
    // With the default down direction both vectors are the same, and offsets turned by the result
    // stay as they are.
    return Quat::FromTwoVectors(Vec3f(0.0f, -1.0f, 0.0f), downDirection);
}
