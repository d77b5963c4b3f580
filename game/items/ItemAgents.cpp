/*
 * Implements the shared behaviour of physics items on top of their rigid body, plus the start
 * flags of the helicopter prop. The body and the node are looked up by cast on each use and may be
 * absent, in which case the step that needs them is skipped. Reset prepares body and node for
 * play, while the sleep and hide helpers move an item out of play and back, keeping agent flags
 * and node visibility in step.
 */
#include "game/items/ItemAgents.h"

#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/items/PhysicObj_G.h"

#include <vector>

namespace {

// The flags the engine's animated and level-of-detail agents start with.
constexpr uint32_t kAnimatedFlags = 0x4480;
constexpr uint32_t kHelicoClearedFlags = 0x19;
// A node object whose resource carries attach nodes.
constexpr uint32_t kAttachableResource = 0x400000;

Node_Z* NodeOfHandle(Handle_Z handle)
{
    // Null for an empty handle or an object that is no node, so callers must test the result.
    return dynamic_cast<Node_Z*>(handle.Get());
}

} // namespace

IT_DYNBASE_G::IT_DYNBASE_G()
{
    // The flags are set, not added: the level-of-detail agent's mover bit goes.
    flags &= ~LodAgent_Z::kFlagMakesLodMove;
    flags |= kDefaultFlags;
}

void IT_DYNBASE_G::Init()
{
    Throwable_Z::Init();
    hitCount = 0;
    activationDistanceSq = kItemActivationDistanceSq;
}

PhysicObj_G* IT_DYNBASE_G::Body() const
{
    return dynamic_cast<PhysicObj_G*>(GetMove().Get());
}

void IT_DYNBASE_G::Reset()
{
    Throwable_Z::Reset();
    ReadParameters();
    if (PhysicObj_G* body = Body())
        body->Reinit();
    // Read again: the Reinit put back what the body's own defaults are.
    ReadItemParameters();
    if (Node_Z* own = NodeOfHandle(GetNode())) {
        for (float& factor : own->extraFactors)
            factor = 1.0f;
        own->flags |= Node_Z::kQueryable;
    }
    activationDistanceSq = kItemActivationDistanceSq;
}

void IT_DYNBASE_G::AddToWorld(Handle_Z worldHandle)
{
    PhysAgent_Z::AddToWorld(worldHandle);
    // Tested after the base entry, so the flag is set only when the body really has a world by
    // then.
    if (const PhysicObj_G* body = Body(); body != nullptr && body->world != nullptr)
        SetFlags(kBodyOwnerFlag);
    if (Node_Z* own = NodeOfHandle(GetNode()))
        own->flags |= kItemNodeFlag;
}

void IT_DYNBASE_G::RemoveFromWorld()
{
    PhysAgent_Z::RemoveFromWorld();
}

void IT_DYNBASE_G::ResetMover()
{
    if (PhysicObj_G* body = Body())
        body->ResetHook();
}

void IT_DYNBASE_G::Restart()
{
    if (PhysicObj_G* body = Body()) {
        body->Reinit();
        body->RestartHook();
    }
}

bool IT_DYNBASE_G::HasExploded() const
{
    const PhysicObj_G* body = Body();
    return body != nullptr && body->destroyed != 0;
}

// Awake and asleep exclude each other: each helper clears one flag before it sets the other.
void IT_DYNBASE_G::SleepItem()
{
    ClearFlags(kAwakeFlag);
    SetFlags(kAsleepFlag);
    Sleep();
}

void IT_DYNBASE_G::WakeItem()
{
    ClearFlags(kAsleepFlag);
    SetFlags(kAwakeFlag);
    WakeUp();
}

void IT_DYNBASE_G::HideUntilReleased(uint8_t& hidden)
{
    // A repeated call stops here, so the item is put to sleep and its node hidden just once until
    // a release clears the marker.
    if (hidden != 0)
        return;
    SleepItem();
    if (Node_Z* own = NodeOfHandle(GetNode()))
        own->Hide(false);
    hidden = 1;
}

void IT_DYNBASE_G::ReleaseFromHiding(uint8_t& hidden)
{
    WakeItem();
    if (Node_Z* own = NodeOfHandle(GetNode()))
        own->LinkSeads(false);
    hidden = 0;
}

// Gives a world-space position and leaves out unchanged on failure. With one attach node, index 1
// with fallBack yields that node's position plus 1 along local z; index 2 without it fails until
// there are three.
bool IT_DYNBASE_G::AttachNodePoint(int32_t index, bool fallBack, Vec3f& out) const
{
    const Node_Z* own = NodeOfHandle(GetNode());
    if (own == nullptr || own->object == nullptr || (own->object->flags & kAttachableResource) == 0)
        return false;
    // The attach object's children are its attach nodes, in order.
    Handle_Z attach;
    const Node_Z* list = GetLinkB(attach) ? NodeOfHandle(attach) : nullptr;
    std::vector<const Node_Z*> nodes;
    for (const Node_Z* child = list != nullptr ? list->firstChild : nullptr; child != nullptr; child = child->nextSibling)
        nodes.push_back(child);
    Vec3f local;
    if (static_cast<int32_t>(nodes.size()) > index)
        local = nodes[static_cast<size_t>(index)]->localPosition;
    else if (fallBack && !nodes.empty())
        local = nodes.front()->localPosition + Vec3f(0.0f, 0.0f, 1.0f);
    else
        return false;
    // The child's position is taken as local to the item's own node; the attach object's own
    // transform is not applied.
    out = Mat4x4::TransformPoint(local, own->GetWorldMatrix());
    return true;
}

bool IT_DYNBASE_G::GetAttachPoint(Vec3f& out) const
{
    return AttachNodePoint(1, true, out);
}

bool IT_DYNBASE_G::GetAttachDirection(Vec3f& out) const
{
    // No fallback here: a made-up point would pass for a real one, so the caller gets false
    // instead.
    return AttachNodePoint(2, false, out);
}

IT_Helico::IT_Helico()
{
    flags |= kAnimatedFlags;
    // 0x19 shares no bit with 0x4480, so the flags just added survive.
    flags &= ~kHelicoClearedFlags;
}
