/*
 * Common base of the animation players: it ties a player to a target node, that node's skeleton, a
 * sequence and optional secondary dynamics. These are held as handles and resolved on use, so a
 * missing object turns a call into a no-op or a null result. The channel, layer and hold methods
 * here do nothing and answer 0 or false, while PlayByKey, GatherTime and PostToOwner do real work
 * on the shared state.
 */
#include "engine/anim/BasePlayAnim_Z.h"

#include "engine/anim/DynamicAnim2_Z.h"
#include "engine/anim/SequenceAnim_Z.h"
#include "engine/anim/Skel_Z.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "engine/physics/ObjectMove_Z.h"

void BasePlayAnim_Z::Init()
{
    Manipulator_Z::Init();
    accumulatedTime = 0.0f;
    updatePeriod = 0.0f;
    spareFlag = 0;
    // The group is set only when it differs, so a repeated Init does not enter the same group
    // again.
    if (GetGroup() != kGroupAnimPlayers)
        SetGroup(kGroupAnimPlayers);
    // Comes last, after the timing fields are cleared; it resets the pose and the dynamics if they
    // are present.
    Reinit();
}

bool BasePlayAnim_Z::Mark()
{
    if (!Manipulator_Z::Mark())
        return false;
    // The dynamics and the sequence are marked through their raw handles, whatever their type, and
    // only when the base mark answers true.
    if (BaseObject_Z* object = dynamics.Get())
        object->Mark();
    if (BaseObject_Z* object = sequence.Get())
        object->Mark();
    return true;
}

void BasePlayAnim_Z::Reinit()
{
    if (Skel_Z* skel = GetSkeleton())
        skel->ResetPose();
    if (DynamicAnim2_Z* secondary = Dynamics())
        secondary->Reinit();
}

// The cast gives null both for an unset handle and for an object of another type, which is why
// each forwarding method tests the result.
DynamicAnim2_Z* BasePlayAnim_Z::Dynamics() const
{
    return dynamic_cast<DynamicAnim2_Z*>(dynamics.Get());
}

void BasePlayAnim_Z::Activated()
{
    if (DynamicAnim2_Z* secondary = Dynamics())
        secondary->Activate();
}

void BasePlayAnim_Z::Deactivated()
{
    if (DynamicAnim2_Z* secondary = Dynamics())
        secondary->Deactivate();
}

void BasePlayAnim_Z::AddDynamicsCone(const Vec3f& position, const Vec3f& direction, float strength, float cosInner,
                                     float cosOuter, float startDistance, float fullDistance)
{
    if (DynamicAnim2_Z* secondary = Dynamics())
        secondary->AddConeEmitter(position, direction, strength, cosInner, cosOuter, startDistance, fullDistance);
}

void BasePlayAnim_Z::AddDynamicsSphere(const float sphere[4], float strength)
{
    // Pushes from movers reach a little beyond the sphere they give.
    constexpr float kSphereReach = 1.3f;
    if (DynamicAnim2_Z* secondary = Dynamics())
        secondary->AddSphereEmitter(sphere, strength, kSphereReach);
}

void BasePlayAnim_Z::SetDynamicsCollisionNormal(const Vec3f& normal)
{
    if (DynamicAnim2_Z* secondary = Dynamics())
        secondary->SetCollisionNormal(normal);
}

void BasePlayAnim_Z::Update(float)
{
}

Skel_Z* BasePlayAnim_Z::GetSkeleton() const
{
    return dynamic_cast<Skel_Z*>(skeleton.Get());
}

SequenceAnim_Z* BasePlayAnim_Z::GetSequence() const
{
    return dynamic_cast<SequenceAnim_Z*>(sequence.Get());
}

// True means that the skeleton changed. False covers an unresolved node, a node without a
// skeleton, and the skeleton already in use; in the last two cases the target is the new node all
// the same and the skeleton handle is not touched.
bool BasePlayAnim_Z::SetTarget(Handle_Z node)
{
    target = node;
    const auto* resolved = dynamic_cast<Node_Z*>(node.Get());
    if (resolved == nullptr) {
        // An unresolved node clears both handles, so GetSkeleton cannot go on answering the
        // previous target's skeleton.
        target = Handle_Z();
        skeleton = Handle_Z();
        return false;
    }
    // A skinned object's node carries its skeleton as its data (the skin binding); an unbound
    // skin offers its object's.
    auto* skel = dynamic_cast<Skel_Z*>(resolved->datas);
    if (skel == nullptr && resolved->object && resolved->object->type == static_cast<uint16_t>(ObjectType::Skin))
        skel = dynamic_cast<Skel_Z*>(resolved->object->datas.Get());
    if (skel == nullptr || skel->GetHandle() == skeleton)
        return false;
    skeleton = skel->GetHandle();
    return true;
}

// Stores the sequence without checking its type; GetSequence answers null if the handle leads to
// something else.
void BasePlayAnim_Z::SetSecondTarget(Handle_Z newSequence)
{
    sequence = newSequence;
}

void BasePlayAnim_Z::PlayOnChannel(const PlayRequest&, int32_t)
{
}

// Packs the arguments into a request, leaves its other fields at their defaults, and passes it to
// PlayOnChannel.
void BasePlayAnim_Z::PlayByKey(Handle_Z animation, int32_t channel, bool blendedStart, float startTime)
{
    PlayRequest request;
    request.animation = animation;
    request.blendedStart = blendedStart ? 1 : 0;
    request.startTime = startTime;
    PlayOnChannel(request, channel);
}

bool BasePlayAnim_Z::SetAllChannels(float)
{
    return false;
}

bool BasePlayAnim_Z::IsPlaying(Handle_Z) const
{
    return false;
}

float BasePlayAnim_Z::GetChannelTime(int32_t) const
{
    return 0.0f;
}

void BasePlayAnim_Z::SetChannelSpeed(float, int32_t)
{
}

float BasePlayAnim_Z::GetChannelSpeed(int32_t) const
{
    return 0.0f;
}

void BasePlayAnim_Z::StopChannel(int32_t)
{
}

void BasePlayAnim_Z::SetChannelBlendTime(float, int32_t)
{
}

float BasePlayAnim_Z::GetLayerWeight(int32_t) const
{
    return 0.0f;
}

void BasePlayAnim_Z::SetLayerWeight(float, int32_t)
{
}

void BasePlayAnim_Z::MuteLayerEvents(uint8_t, int32_t)
{
}

float BasePlayAnim_Z::GetHoldWeight() const
{
    return 0.0f;
}

void BasePlayAnim_Z::SetHoldWeight(float)
{
}

bool BasePlayAnim_Z::SetBoneOverride(int32_t, const Quat&, const Vec3f&, const Vec3f&, float)
{
    return false;
}

// Lets a player update less often than it is called. With a period of 0.1 and calls of 0.04, the
// sums 0.04 and 0.08 return false and leave step alone; the third gives step 0.12. The whole sum
// is handed over and nothing is carried on, so no time is lost. With a period of 0, each call with
// a dt of 0 or more passes.
bool BasePlayAnim_Z::GatherTime(float dt, float& step)
{
    accumulatedTime += dt;
    if (accumulatedTime < updatePeriod)
        return false;
    step = accumulatedTime;
    accumulatedTime = 0.0f;
    return true;
}

void BasePlayAnim_Z::PostToOwner(int32_t key, float value) const
{
    const auto* node = dynamic_cast<Node_Z*>(target.Get());
    MoverAgentLink* agents = ObjectMove_Z::agentLink;
    // The message is dropped unless the target resolves, an agent link is set and the node's owner
    // is an agent. The player's own handle goes along with the key and value.
    if (node && agents && node->ownerHandle && agents->IsAgent(node->ownerHandle))
        agents->Post(node->ownerHandle, key, GetHandle(), value);
}
