/*
 * Turns the events in a time window of a node animation into effects and messages.
 * FireNodeAnimEvents collects the records and ApplyNodeAnimEvent carries out each by its code; its
 * result decides whether the record also goes to the owner agent and the script link. Visibility
 * and light changes do not depend on the use, while sounds and material animations need Play. The
 * start state works on a private list and sends no messages; otherwise records go into the
 * animation manager's list, and messages carry their index there.
 */
#include "engine/world/NodeAnimEvents.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/geometry/Particles_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/kernel/SoundTrack.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/MoverAgentLink.h"
#include "engine/scene/Node_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/HFog_Z.h"
#include "engine/world/Light_Z.h"
#include "engine/world/NodeAnimAgentLink.h"
#include "engine/world/Omni_Z.h"

namespace {

enum NodeAnimEventCode : int32_t {
    kEventLightOn = 19,
    kEventLightOff = 20,
    kEventHide = 21,
    kEventShow = 22,
    kEventFirstParticles = 23,
    kEventLastParticles = 26,
    kEventPlaySound = 36,
    kEventStopSound = 37,
    kEventHideOther = 38,
    kEventShowOther = 39,
    kEventPlayOwnerAnim = 40,
    kEventPlayMaterialAnim = 41,
    kEventStepMaterialAnim = 42,
};

constexpr uint32_t kObjectLit = 0x400000;
constexpr uint32_t kSoundChance = 0x80;
constexpr uint32_t kRootLightsSwitched = 0x20;
constexpr float kSoundChanceLimit = 0.5f;
constexpr int32_t kStartStateEvents = 64;
constexpr float kLoopingSoundFade = 1.0f;
constexpr float kDefaultSoundFade = -1.0f;

// Fog keeps the state in its enabled field, lights and omnis in bit 0x400000 of their flags. For a
// Light_Z, the next bind copies those flags into the light data. Any other object returns before
// the root is touched.
void SwitchNodeLight(Node_Z& node, bool on)
{
    Object_Z* object = node.object;
    if (auto* fog = dynamic_cast<HFog_Z*>(object)) {
        fog->enabled = on ? 1 : 0;
    } else if (dynamic_cast<Light_Z*>(object) || dynamic_cast<Omni_Z*>(object)) {
        object->flags = on ? object->flags | kObjectLit : object->flags & ~kObjectLit;
    } else {
        return;
    }
    // The topmost node, possibly this one, gets the bit, so a test of the root alone tells that a
    // light was switched below it.
    Node_Z* root = &node;
    while (root->parent)
        root = root->parent;
    root->flags |= kRootLightsSwitched;
}

void HideAnimNode(Node_Z& node)
{
    // Keeps UnlinkSeads from running again on a node that is already hidden.
    if (node.flags & Node_Z::kHidden)
        return;
    node.flags |= Node_Z::kHidden;
    node.UnlinkSeads();
}

void ShowAnimNode(Node_Z& node)
{
    node.flags &= ~Node_Z::kHidden;
    node.LinkSeads(false);
}

/// A particle system with a looping emitter keeps its events even while particle events are
/// gated (fast forwards and jumps): a live effect must not lose its starts.
bool HasLiveEmitter(const Object_Z* object)
{
    const auto* particles = dynamic_cast<const Particles_Z*>(object);
    if (particles == nullptr)
        return false;
    for (const ParticleEmitter& emitter : particles->emitters)
        if (emitter.flags & ParticleEmitter::kLoop)
            return true;
    return false;
}

/// Looping sounds stop with a fade of one second, the others with the manager's default. The
/// sound's looping bit reaches the engine through the track the platform manager plays it on.
float StopFadeOf(const SoundManager_Z& sounds, Handle_Z sound, Handle_Z node)
{
    // A track counts only without a sub-object, matching the null that the events pass to
    // PlaySound. The first match decides: a looping track gives 1.0, another gives -1.0, as does
    // finding none.
    for (int i = 0; i < SoundManager_Z::kTrackCount; ++i) {
        const SoundTrack& track = sounds.Track(i);
        if (track.inUse && track.sound == sound && track.node == node && track.subObject == nullptr)
            return (track.flags & SoundTrackFlag::kLooping) ? kLoopingSoundFade : kDefaultSoundFade;
    }
    return kDefaultSoundFade;
}

bool HasOwnerAgent(const Node_Z& node)
{
    MoverAgentLink* agents = ObjectMove_Z::agentLink;
    return agents && node.ownerHandle && agents->IsAgent(node.ownerHandle);
}

void PostNodeAnimEvent(Handle_Z owner, const FiredEventRecord& record, Handle_Z sender, int32_t index)
{
    MoverAgentLink* agents = ObjectMove_Z::agentLink;
    // The index travels as a float, which holds whole numbers exactly up to 16,777,216. An owner
    // that is no agent gets nothing.
    if (agents && owner && agents->IsAgent(owner))
        agents->Post(owner, record.code, sender, static_cast<float>(index));
}

/// Applies one fired record; false when it is skipped entirely (no message).
bool ApplyNodeAnimEvent(AnimFrame_Z& animation, Node_Z& node, const FiredEventRecord& record, NodeAnimEventUse use,
                        uint32_t mode)
{
    const bool play = use == NodeAnimEventUse::Play;
    const bool particles = node.object && node.object->type == static_cast<uint16_t>(ObjectType::Particles);
    // Particle effects belong to the node's particle agent; in a gated mode nothing of the
    // window reaches it unless the system has a live emitter.
    if (particles && (mode & AnimationManager_Z::kModeParticleGate) && !HasLiveEmitter(node.object))
        return false;
    switch (record.code) {
    case NodeAnimAgentLink::kResetParticleAgent:
    case NodeAnimAgentLink::kStartParticles:
    case NodeAnimAgentLink::kParticleCommand:
    case NodeAnimAgentLink::kResetEmitters:
        if (particles && NodeAnimAgentLink::current && HasOwnerAgent(node))
            NodeAnimAgentLink::current->ParticleEvent(node.ownerHandle, record.code);
        // The particle event above is sent under any use, but only Play lets the record go on to
        // the messages.
        return play;
    case kEventPlayOwnerAnim:
        if (play && NodeAnimAgentLink::current && node.ownerHandle)
            NodeAnimAgentLink::current->PlayOwnerAnim(node.ownerHandle, Handle_Z(record.a));
        return play;
    case kEventLightOn:
    case kEventLightOff:
        SwitchNodeLight(node, record.code == kEventLightOn);
        return true;
    case kEventHide:
        HideAnimNode(node);
        return true;
    case kEventShow:
        ShowAnimNode(node);
        return true;
    case kEventHideOther:
    case kEventShowOther:
        // Word a is the other node's handle. If it gives no Node_Z nothing changes, yet the record
        // still counts as applied and is announced.
        if (auto* other = dynamic_cast<Node_Z*>(Handle_Z(record.a).Get())) {
            if (record.code == kEventHideOther)
                HideAnimNode(*other);
            else
                ShowAnimNode(*other);
        }
        return true;
    case kEventPlaySound:
    case kEventStopSound: {
        // A sound event dropped here is dropped entirely: returning false also withholds the owner
        // message and the script notice.
        if (!play || (mode & AnimationManager_Z::kModeNoSounds) || gData.soundManager == nullptr)
            return false;
        if (record.code == kEventStopSound) {
            const Handle_Z sound(record.a);
            gData.soundManager->StopSound(sound, node.GetHandle(), nullptr,
                                          StopFadeOf(*gData.soundManager, sound, node.GetHandle()));
            return true;
        }
        // With bit 0x80 in b, a draw above 0.5 cancels the event: 0.5 plays, 0.7 does not. Stop
        // events have returned by now and never draw.
        if ((record.b & kSoundChance) && RandomF() > kSoundChanceLimit)
            return false;
        gData.soundManager->PlaySound(Handle_Z(record.a), record.b, node.GetHandle(), nullptr);
        // Addresses the sound by the same sound and node as the start just above, with c as the
        // volume.
        gData.soundManager->SetTrackVolume(Handle_Z(record.a), node.GetHandle(), nullptr, record.c);
        return true;
    }
    case kEventPlayMaterialAnim:
    case kEventStepMaterialAnim:
        if (!play)
            return false;
        if (auto* material = dynamic_cast<MaterialAnim_Z*>(Handle_Z(record.a).Get())) {
            // Time of the event counted from the animation's previousTime: with previousTime 2.0
            // and an event at 2.25, the material receives 0.25.
            const float at = record.time - animation.data.previousTime;
            if (record.code == kEventPlayMaterialAnim)
                material->Play(at);
            else
                material->StepAndPause(at);
        }
        return true;
    default:
        // A code without an effect here still reaches the owner and the script during Play, so it
        // can serve as a pure message.
        return play;
    }
}

} // namespace

NodeAnimAgentLink* NodeAnimAgentLink::current = nullptr;

void FireNodeAnimEvents(AnimFrame_Z& animation, float from, float to, NodeAnimEventUse use)
{
    AnimationManager_Z* manager = gData.animationManager;
    Node_Z* node = animation.GetTargetNode();
    if (manager == nullptr || node == nullptr || animation.data.events.empty())
        return;
    FiredEventRecord firer;
    firer.node = animation.target;
    if (use == NodeAnimEventUse::StartState) {
        // The start state reads its events from a list of its own, never past its 64 records.
        FiredEventList startList(kStartStateEvents);
        EventTrack_Collect(animation.data.events, from, to, animation.data.duration, startList, firer);
        // The result is ignored, so nothing is posted. Since the use is not Play, sounds, owner
        // animations and material animations do not start either.
        for (int32_t i = 0; i < startList.GetCount(); ++i)
            ApplyNodeAnimEvent(animation, *node, startList[i], use, manager->GetMode());
        return;
    }
    FiredEventList& list = manager->WriteList();
    // The list may already hold records of earlier calls, which must not be applied again. If it
    // holds 5 and this window adds 2, first is 5 and the loop handles 5 and 6.
    const int32_t first = EventTrack_Collect(animation.data.events, from, to, animation.data.duration, list, firer);
    for (int32_t i = first; i < list.GetCount(); ++i) {
        const FiredEventRecord& record = list[i];
        if (!ApplyNodeAnimEvent(animation, *node, record, use, manager->GetMode()))
            continue;
        PostNodeAnimEvent(node->ownerHandle, record, animation.GetHandle(), i);
        // The owner of the other node is told as well, with the same index. A record that names
        // the target node itself is not posted a second time.
        if (record.code == kEventHideOther || record.code == kEventShowOther)
            if (auto* other = dynamic_cast<Node_Z*>(Handle_Z(record.a).Get()); other && other != node)
                PostNodeAnimEvent(other->ownerHandle, record, animation.GetHandle(), i);
        // Needs no owner agent, unlike the posts above, but a record skipped by ApplyNodeAnimEvent
        // does not get this far.
        if (NodeAnimAgentLink::current)
            NodeAnimAgentLink::current->NotifyScript(record.code, i, node->GetHandle());
    }
}
