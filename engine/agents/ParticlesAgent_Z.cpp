/*
 * Drives a particle emitter from an agent: Init creates it, SetNode targets it at the agent's
 * node, and sleeping or waking stops or restarts it. AttachTo records an object and possibly a
 * bone, and Replace copies their current placement onto the agent's own node. The node therefore
 * follows only as often as Replace is called. Emitter and nodes are resolved from handles at each
 * use, so a missing one skips the step that needs it.
 */
#include "engine/agents/ParticlesAgent_Z.h"

#include "engine/agents/AgentGameLists.h"
#include "engine/agents/SkeletonLink.h"
#include "engine/anim/Skel_Z.h"
#include "engine/geometry/SuperSpray_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

namespace {

Node_Z* ParticleNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

// Part flag of the parts whose effects keep running while their agent sleeps.
constexpr uint32_t kPartKeepsEmitterAwake = 0x100;

// Looks through the parts of the skeleton that serves as the node object's data. One flagged part
// is enough; a node without an object, or whose data is not a skeleton, gives false.
bool ParticleNodeHasAwakePart(const Node_Z& target)
{
    const auto* skeleton = target.object ? dynamic_cast<const Skel_Z*>(target.object->datas.Get()) : nullptr;
    if (!skeleton)
        return false;
    for (const Handle_Z handle : skeleton->parts)
        if (const auto* part = dynamic_cast<const Object_Z*>(handle.Get()); part && (part->flags & kPartKeepsEmitterAwake))
            return true;
    return false;
}

} // namespace

ParticlesAgent_Z::ParticlesAgent_Z()
{
    flags |= kFlagMakesEmitter;
}

SuperSpray_Z* ParticlesAgent_Z::Emitter() const
{
    return dynamic_cast<SuperSpray_Z*>(emitter.Get());
}

Node_Z* ParticlesAgent_Z::OwnNode() const
{
    return ParticleNodeOf(node);
}

void ParticlesAgent_Z::Init()
{
    ApplyBehaviorSets(0);
    if (!(flags & kFlagMakesEmitter))
        return;
    if (ClassManager_Z* classes = gData.classManager)
        emitter = classes->NewObjectAutoName("SuperSpray_Z");
}

bool ParticlesAgent_Z::Mark()
{
    if (!Agent_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager)
        classes->MarkObjectOfHandle(emitter);
    return true;
}

void ParticlesAgent_Z::Sleep()
{
    // Either flag alone keeps the emitter active, so both must be clear for Sleep to reach it.
    if (flags & (kFlagAttachedByMatrix | kFlagStaysAwake))
        return;
    if (SuperSpray_Z* spray = Emitter())
        spray->Deactivate();
}

void ParticlesAgent_Z::WakeUp()
{
    if (flags & AgentFlags::NoAutoWake)
        return;
    if (SuperSpray_Z* spray = Emitter())
        spray->Activate();
}

void ParticlesAgent_Z::Reset()
{
    Agent_Z::Reset();
    if (SuperSpray_Z* spray = Emitter()) {
        spray->Reset();
        // Resetting also leaves the emitter inactive, so nothing runs until WakeUp activates it
        // again.
        spray->Deactivate();
    }
}

void ParticlesAgent_Z::SetNode(Handle_Z nodeHandle)
{
    Agent_Z::SetNode(nodeHandle);
    if (Node_Z* target = OwnNode()) {
        target->BindSkeletons();
        if (SuperSpray_Z* spray = Emitter())
            spray->SetTarget(nodeHandle);
        if (ParticleNodeHasAwakePart(*target))
            flags |= kFlagStaysAwake;
    }
    // Runs even when the handle is not a node, so a newly bound agent starts with its emitter
    // reset and inactive.
    Reset();
}

// The agent joins the game's drawn agents: the clipped lists wake it while a camera sees its
// node and put it to sleep otherwise, which starts and stops its emitter.
void ParticlesAgent_Z::AddToWorld(Handle_Z worldHandle)
{
    Agent_Z::AddToWorld(worldHandle);
    auto* entered = dynamic_cast<AgentGameLists*>(worldHandle.Get());
    if (entered == nullptr)
        return;
    if (Emitter())
        entered->AddAgentObject(emitter);
    entered->AddDrawObject(GetHandle());
}

void ParticlesAgent_Z::RemoveFromWorld()
{
    // The world handle is copied before the base removal because the lists are looked up after it.
    const Handle_Z left = world;
    Agent_Z::RemoveFromWorld();
    auto* lists = dynamic_cast<AgentGameLists*>(left.Get());
    if (lists == nullptr)
        return;
    if (Emitter())
        lists->RemoveAgentObject(emitter);
    lists->RemoveDrawObject(GetHandle());
}

void ParticlesAgent_Z::RemoveFromWorldKeepNode()
{
    // The emitter is reset and the attachment dropped while the agent is still in its world; the
    // node handle is then carried across the removal.
    Reset();
    attachedObject = Handle_Z();
    attachedSkeleton = Handle_Z();
    const Handle_Z keptNode = node;
    RemoveFromWorld();
    node = keptNode;
    ReleaseNodeParams();
}

void ParticlesAgent_Z::StartParticles()
{
    // Activation comes before Start. With NoAutoWake set, WakeUp does nothing, but the emitter is
    // still started and the node still placed.
    WakeUp();
    if (SuperSpray_Z* spray = Emitter())
        spray->Start();
    Replace();
}

void ParticlesAgent_Z::ResetParticles()
{
    WakeUp();
    if (SuperSpray_Z* spray = Emitter())
        spray->Reset();
    Replace();
}

void ParticlesAgent_Z::StopEmitter()
{
    if (SuperSpray_Z* spray = Emitter())
        spray->Stop();
}

bool ParticlesAgent_Z::IsEmitterIdle() const
{
    return Emitter() == nullptr || emitterAttached == 0;
}

void ParticlesAgent_Z::AttachTo(Handle_Z skeletonOwner, Handle_Z object, int32_t bone)
{
    // Detaching leaves the node where it was last placed, since Replace returns at once without an
    // attached object.
    if (!object.Get()) {
        attachedObject = Handle_Z();
        emitterAttached = 0;
        return;
    }
    emitterAttached = 1;
    attachedObject = object;
    // Cleared first so that a rejected bone falls back to the object itself. With 10 bones, bone
    // 12 fails the range test, the skeleton handle stays empty and Replace uses the object's own
    // position and rotation.
    attachedSkeleton = Handle_Z();
    const auto* skeleton = dynamic_cast<const SkeletonLink*>(skeletonOwner.Get());
    if (skeleton && bone >= 0 && bone < skeleton->GetBoneCount() && skeleton->HasBone(bone)) {
        attachedSkeleton = skeletonOwner;
        boneIndex = bone;
    }
    Replace();
}

void ParticlesAgent_Z::AttachToMatrix(Handle_Z object)
{
    flags |= kFlagAttachedByMatrix;
    // The position is copied once and the object is not stored in attachedObject, so its later
    // movement is not followed. Its rotation is not used.
    if (const Node_Z* target = ParticleNodeOf(object))
        PlaceAtPoint(target->GetWorldMatrix().Translation());
    WakeUp();
    if (SuperSpray_Z* spray = Emitter())
        spray->Start();
    Replace();
}

void ParticlesAgent_Z::Replace()
{
    const Node_Z* target = ParticleNodeOf(attachedObject);
    if (!target)
        return;
    const auto* skeleton = dynamic_cast<const SkeletonLink*>(attachedSkeleton.Get());
    // The range is tested again because the skeleton is resolved anew at each call and boneIndex
    // dates from an earlier AttachTo.
    if (skeleton && boneIndex >= 0 && boneIndex < skeleton->GetBoneCount()) {
        // Carries the bone into world space through the target's matrix. The two products take
        // their operands in opposite orders: the matrix product has the bone first, the quaternion
        // product the target first.
        const Mat4x4 bone = Mat4x4::Mul(skeleton->GetBoneMatrix(boneIndex), target->GetWorldMatrix());
        PlaceAt(bone.Translation(), Quat::Mul(target->worldRotation, skeleton->GetBoneRotation(boneIndex)));
        return;
    }
    PlaceAt(target->GetWorldMatrix().Translation(), target->worldRotation);
}

void ParticlesAgent_Z::PlaceAt(const Vec3f& position, const Quat& rotation)
{
    if (Node_Z* own = OwnNode()) {
        own->SetRotation(position, rotation);
        own->Update();
    }
}

void ParticlesAgent_Z::PlaceAtPoint(const Vec3f& position)
{
    if (Node_Z* own = OwnNode()) {
        own->SetPosition(position);
        own->Update();
    }
}

std::array<NameKey_Z, ParticlesAgent_Z::kPresetCount>& ParticlesAgent_Z::PresetKeys()
{
    // Zeroed on the first call and then shared by all callers, who can change it through the
    // returned reference.
    static std::array<NameKey_Z, kPresetCount> keys{};
    return keys;
}

uint8_t ParticlesAgent_Z::FindPresetIndex(const char* name)
{
    // A null name searches for key 0, which also marks a slot not filled yet. With slots 0 to 2
    // filled and the rest 0, it returns 3; with no zero key left, it returns 255. Among duplicate
    // keys the lowest index wins.
    const NameKey_Z key = name ? NameKeyOf(name) : 0;
    const auto& keys = PresetKeys();
    for (int i = 0; i < kPresetCount; ++i) {
        if (keys[static_cast<size_t>(i)] == key)
            return static_cast<uint8_t>(i);
    }
    return kNoPreset;
}
