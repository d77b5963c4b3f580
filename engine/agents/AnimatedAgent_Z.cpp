/*
 * Ties an agent to a player that animates its node and to a mixer that takes animation requests
 * for that player. Binding a node can create both by class name and looks up the animation bank by
 * the name key of the node's object. Entering a world starts animation 0 and registers agent, node
 * and player with the world's lists; leaving takes them out again. Animation keys become handles
 * through the bank, then requests that the mixer starts or queues. Player and mixer may be
 * missing, so they are resolved at each use and a null result skips the work.
 */
#include "engine/agents/AnimatedAgent_Z.h"

#include "engine/agents/AgentGameLists.h"
#include "engine/anim/AnimPlayerLink.h"
#include "engine/anim/SequenceMixerLink.h"
#include "engine/scene/UserDefine_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/anim/AnimationManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"


namespace {

// Objects of this type carry a user define (keyword text) as their data.
constexpr uint16_t kAnimUserDefineType = 5;
// The activation distances read from a user define; only the first is used.
constexpr int32_t kActivationValues = 64;
// Display bits that a node entering a world loses.
constexpr uint32_t kNodeBitsClearedOnEntry = 0x420000;

Node_Z* AnimNodeOf(Handle_Z handle)
{
    return dynamic_cast<Node_Z*>(handle.Get());
}

// Fields not set here keep AnimRequest's defaults; callers change single ones, such as loop or
// value, before passing the request on.
AnimRequest RequestFor(Handle_Z animation)
{
    AnimRequest request;
    request.animation = animation;
    return request;
}

} // namespace

AnimatedAgent_Z::AnimatedAgent_Z()
{
    // The default 0x4480 contains 0x80 but not 0x100, so unless the flags change, SetNode asks for
    // a PlayAnim_Z and not the blending player.
    flags |= kDefaultFlags;
}

void AnimatedAgent_Z::Init()
{
    ApplyBehaviorSets(0);
    // Cleared after the behaviour sets are applied, so a link set during that step does not
    // survive.
    SetAnimLink(Handle_Z());
}

bool AnimatedAgent_Z::Mark()
{
    if (!Agent_Z::Mark())
        return false;
    if (ClassManager_Z* classes = gData.classManager) {
        classes->MarkObjectOfHandle(node);
        classes->MarkObjectOfHandle(player);
        classes->MarkObjectOfHandle(sequence);
    }
    return true;
}

AnimPlayerLink* AnimatedAgent_Z::Player() const
{
    return dynamic_cast<AnimPlayerLink*>(player.Get());
}

SequenceMixerLink* AnimatedAgent_Z::Mixer() const
{
    return dynamic_cast<SequenceMixerLink*>(sequence.Get());
}

void AnimatedAgent_Z::Sleep()
{
    if (flags & kFlagKeepAwake)
        return;
    if (AnimPlayerLink* target = Player())
        target->Deactivate();
}

void AnimatedAgent_Z::WakeUp()
{
    if (flags & AgentFlags::NoAutoWake)
        return;
    if (AnimPlayerLink* target = Player())
        target->Activate();
}

// StopAnim has to come before PlayAnim(0); in the reverse order it would hit the default animation
// just started. Without a player no animation is started again.
void AnimatedAgent_Z::Reset()
{
    FlushMessages(true);
    ResetBehaviors(keepKeys);
    flags &= ~static_cast<uint32_t>(AgentFlags::Busy);
    ApplyBehaviorSets(0);
    SetAnimLink(Handle_Z());
    StopAnim();
    if (AnimPlayerLink* target = Player()) {
        target->ResetPlayer();
        PlayAnim(0);
    }
}

// The base call comes first because the bank lookup and the activation text read the node member
// it binds. A node without kNodeAnimated gets no new player, and the handles already held stay;
// the bind at the end then hands the new node to whichever player the agent has.
void AnimatedAgent_Z::SetNode(Handle_Z nodeHandle)
{
    Agent_Z::SetNode(nodeHandle);
    Node_Z* target = AnimNodeOf(nodeHandle);
    ClassManager_Z* classes = gData.classManager;
    if (target && classes && (flags & kFlagMakesPlayer) && (target->GetFlags() & kNodeAnimated)) {
        target->BindSkeletons();
        player = classes->NewObjectAutoName((flags & kFlagBlendPlayer) ? "PlayBlendAnim_Z" : "PlayAnim_Z");
        sequence = classes->NewObjectAutoName("SequenceMixAnim_Z");
        if (SequenceMixerLink* mixer = Mixer()) {
            mixer->AttachPlayer(player);
            mixer->SetAgent(GetHandle());
        }
    }
    animBank = LookUpBank();
    ReadActivationText();
    if (AnimPlayerLink* bound = Player())
        bound->BindNode(nodeHandle);
}

int32_t AnimatedAgent_Z::LookUpBank() const
{
    const Node_Z* target = AnimNodeOf(node);
    const AnimationManager_Z* manager = gData.animationManager;
    if (!target || !target->object || !manager)
        return -1;
    return manager->FindBank(target->object->GetNameKey());
}

void AnimatedAgent_Z::ReadActivationText()
{
    const Node_Z* target = AnimNodeOf(node);
    if (!target || !target->object || target->object->type != kAnimUserDefineType)
        return;
    const auto* text = dynamic_cast<const UserDefine_Z*>(target->object->datas.Get());
    if (!text)
        return;
    int32_t distances[kActivationValues];
    // The first value is stored squared, so 30 becomes 900. When none is read the earlier value
    // stays, at first 1600, the square of 40.
    if (text->ReadDistActive(distances, kActivationValues) > 0) {
        const float distance = static_cast<float>(distances[0]);
        activationDistanceSq = distance * distance;
    }
}

void AnimatedAgent_Z::AddToWorld(Handle_Z worldHandle)
{
    Agent_Z::AddToWorld(worldHandle);
    PlayAnim(0);
    if (Node_Z* target = AnimNodeOf(node))
        target->flags &= ~kNodeBitsClearedOnEntry;
    // A world that is not an AgentGameLists still gets the animation and node flag changes above,
    // but the agent is not registered with it.
    auto* entered = dynamic_cast<AgentGameLists*>(worldHandle.Get());
    if (entered == nullptr)
        return;
    if (Player())
        entered->AddAgentObject(player);
    // The game's clipped lists put the agent to sleep while no camera sees its node.
    entered->RegisterAgent(GetHandle());
    if (AnimNodeOf(node) != nullptr)
        entered->AddGameNode(node);
}

void AnimatedAgent_Z::RemoveFromWorld()
{
    // The lists are left first: the base call below unbinds node and world, and both are needed
    // here to find the lists and name the entries.
    if (auto* left = dynamic_cast<AgentGameLists*>(world.Get())) {
        if (Player())
            left->RemoveAgentObject(player);
        left->RemoveGameObject(node);
        left->UnregisterAgent(GetHandle());
    }
    Agent_Z::RemoveFromWorld();
    sequence = Handle_Z();
    player = Handle_Z();
}

// RemoveFromWorld empties all three handles, so copies are taken before it and put back after; the
// world stays unbound. The node must be back before ReleaseNodeParams, which works on it.
void AnimatedAgent_Z::RemoveFromWorldKeepNode()
{
    const Handle_Z keptNode = node;
    const Handle_Z keptPlayer = player;
    const Handle_Z keptSequence = sequence;
    RemoveFromWorld();
    node = keptNode;
    player = keptPlayer;
    sequence = keptSequence;
    ReleaseNodeParams();
}

bool AnimatedAgent_Z::GetAnimLink(Handle_Z& out) const
{
    out = animLink;
    return static_cast<bool>(animLink);
}

void AnimatedAgent_Z::SetAnimLink(Handle_Z handle)
{
    animLink = handle;
}

void AnimatedAgent_Z::OnAnimEvent(int32_t)
{
}

Handle_Z AnimatedAgent_Z::FindAnim(int32_t key) const
{
    const AnimationManager_Z* manager = gData.animationManager;
    return manager ? manager->FindAnim(animBank, key) : Handle_Z();
}

// With a mixer the animation goes through a request; without one the player is driven directly and
// argument has no effect. The other play and queue methods have no such fallback and do nothing
// without a mixer.
void AnimatedAgent_Z::PlayAnim(int32_t key, int32_t argument)
{
    const Handle_Z animation = FindAnim(key);
    if (Mixer()) {
        StartAnimOnPlayer(RequestFor(animation), argument);
        return;
    }
    if (AnimPlayerLink* target = Player())
        target->Play(animation, 0.0f, true);
}

void AnimatedAgent_Z::PlayAnimOnce(int32_t key, int32_t argument)
{
    AnimRequest request = RequestFor(FindAnim(key));
    request.loop = 0;
    StartAnimOnPlayer(request, argument);
}

// Takes a ready handle, so the agent's bank is not consulted.
void AnimatedAgent_Z::PlayMsgAnim(Handle_Z animation)
{
    AnimRequest request = RequestFor(animation);
    request.channel = AnimRequest::kMessageChannel;
    StartAnimOnPlayer(request, 0);
}

void AnimatedAgent_Z::PlayAnimEx(int32_t key, float value, int32_t argument, float factor)
{
    AnimRequest request = RequestFor(FindAnim(key));
    request.value = value;
    request.factor = factor;
    StartAnimOnPlayer(request, argument);
}

void AnimatedAgent_Z::QueueAnim(int32_t key)
{
    if (SequenceMixerLink* mixer = Mixer())
        mixer->QueueRequest(RequestFor(FindAnim(key)));
}

void AnimatedAgent_Z::QueueAnimTimed(int32_t key, float time)
{
    AnimRequest request = RequestFor(FindAnim(key));
    request.event = AnimRequest::kTimedEvent;
    request.time = time;
    if (SequenceMixerLink* mixer = Mixer())
        mixer->QueueRequest(request);
}

void AnimatedAgent_Z::QueueAnimAt(int32_t key)
{
    if (SequenceMixerLink* mixer = Mixer())
        mixer->QueueRequestAt(RequestFor(FindAnim(key)));
}

void AnimatedAgent_Z::QueueAnimAtEx(int32_t key, float value, int32_t, float factor)
{
    AnimRequest request = RequestFor(FindAnim(key));
    request.value = value;
    request.factor = factor;
    if (SequenceMixerLink* mixer = Mixer())
        mixer->QueueRequestAt(request);
}

void AnimatedAgent_Z::StartAnimOnPlayer(const AnimRequest& request, int32_t argument)
{
    if (SequenceMixerLink* mixer = Mixer())
        mixer->StartRequest(request, argument);
}

void AnimatedAgent_Z::StopAnim()
{
    if (SequenceMixerLink* mixer = Mixer())
        mixer->StopAll();
}

// Goes to the player itself, past the mixer, so it also works when the agent has just a player.
void AnimatedAgent_Z::SetPlayerSpeed(float speed, int32_t argument)
{
    if (AnimPlayerLink* target = Player())
        target->SetSpeed(speed, argument);
}

void AnimatedAgent_Z::SetPlayerTime(float time, int32_t argument)
{
    if (AnimPlayerLink* target = Player())
        target->SetTime(time, argument);
}

Handle_Z AnimatedAgent_Z::GetAnimBankHandle() const
{
    AnimationManager_Z* manager = gData.animationManager;
    const Node_Z* target = AnimNodeOf(node);
    if (!manager || !target || !target->object)
        return Handle_Z();
    // The bank is found again from the object's name key instead of through animBank, so the
    // answer follows the object the node has now.
    const AnimationManager_Z::AnimBank* bank = manager->GetBank(manager->FindBank(target->object->GetNameKey()));
    return bank ? bank->resource : Handle_Z();
}
