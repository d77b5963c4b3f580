/*
 * Lets movers reach agents through plain handles: each call resolves its handle, checks the
 * agent's class where it matters and passes the request on. A handle that does not lead to a
 * suitable agent is no error; the call then does nothing or gives a neutral answer such as false,
 * a null handle or 2. The object holds no state of its own, so the calls need no order among
 * themselves.
 */
#include "engine/agents/AgentMoverLink.h"

#include "engine/agents/Agent_Z.h"
#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/anim/BasePlayAnim_Z.h"
#include "engine/agents/MovingAgent_Z.h"
#include "engine/agents/VolumeAgent_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/AnimFrame_Z.h"
#include "engine/world/World_Z.h"

namespace {

// Gives null when the object is not an agent, so callers test one pointer for both a missing
// object and one of another class.
Agent_Z* LinkedAgentOf(Handle_Z handle)
{
    return dynamic_cast<Agent_Z*>(handle.Get());
}

/// The agents' links hand a word through a handle-sized slot: the word goes in and whatever
/// the agent leaves there comes back.
template <class Ask>
bool AskLink(Handle_Z agent, uint32_t& word, Ask&& ask)
{
    const Agent_Z* target = LinkedAgentOf(agent);
    if (target == nullptr)
        return false;
    // The slot starts with the caller's word, so an agent that answers true without writing leaves
    // the word as it was. On false the word is not touched.
    Handle_Z slot(word);
    if (!ask(*target, slot))
        return false;
    word = slot.Value();
    return true;
}

} // namespace

bool AgentMoverLink::IsAgent(Handle_Z agent)
{
    return LinkedAgentOf(agent) != nullptr;
}

void AgentMoverLink::Post(Handle_Z agent, int32_t key, Handle_Z sender, float value)
{
    if (Agent_Z* target = LinkedAgentOf(agent))
        target->PostMsg(key, sender, value);
}

void AgentMoverLink::ResetAgent(Handle_Z agent)
{
    if (Agent_Z* target = LinkedAgentOf(agent))
        target->Reset();
}

int32_t AgentMoverLink::QueryContactMode(Handle_Z agent, Handle_Z other, int32_t kind)
{
    Agent_Z* target = LinkedAgentOf(agent);
    // Without an agent the answer is 2, the same as Agent_Z's own default. The other object
    // travels as its raw handle value.
    return target != nullptr ? target->QueryContactMode(static_cast<int32_t>(other.Value()), kind, 0) : 2;
}

bool AgentMoverLink::HasMover(Handle_Z agent)
{
    // Casting a null agent gives null again, so one test covers both no agent and an agent that
    // does not move.
    const auto* moving = dynamic_cast<const MovingAgent_Z*>(LinkedAgentOf(agent));
    return moving != nullptr && (moving->GetFlags() & MovingAgent_Z::kFlagHasMove) != 0;
}

Handle_Z AgentMoverLink::MoverOf(Handle_Z agent)
{
    const auto* moving = dynamic_cast<const MovingAgent_Z*>(LinkedAgentOf(agent));
    // Unlike HasMover this does not look at kFlagHasMove; it returns whatever handle the agent
    // holds.
    return moving != nullptr ? moving->GetMove() : Handle_Z();
}

bool AgentMoverLink::PushAgentDynamics(Handle_Z agent, const Sphere& sphere, float strength)
{
    const Agent_Z* target = LinkedAgentOf(agent);
    // This flag alone decides the result. Once it is set the call answers true, even when no
    // player is found and no sphere is added.
    if (target == nullptr || (target->GetFlags() & AnimatedAgent_Z::kFlagMakesPlayer) == 0)
        return false;
    const auto* animated = dynamic_cast<const AnimatedAgent_Z*>(target);
    auto* player = animated != nullptr ? dynamic_cast<BasePlayAnim_Z*>(animated->GetPlayer().Get()) : nullptr;
    if (player != nullptr) {
        // Packed as centre x, y, z and then the radius.
        const float source[4] = {sphere.centre.x, sphere.centre.y, sphere.centre.z, sphere.radius};
        player->AddDynamicsSphere(source, strength);
    }
    return true;
}

void AgentMoverLink::CallVolumeHook(Handle_Z volumeAgent, VolumeHook hook, Handle_Z moverAgent)
{
    auto* volume = dynamic_cast<VolumeAgent_Z*>(LinkedAgentOf(volumeAgent));
    if (volume == nullptr)
        return;
    // Hook names and volume methods differ: Stay ends in OnReenter and ObjectEvent in OnInside.
    switch (hook) {
    case VolumeHook::Enter:
        volume->OnEnter(moverAgent);
        break;
    case VolumeHook::Stay:
        // The mover's forced pass: the agent was placed inside again.
        volume->OnReenter(moverAgent);
        break;
    case VolumeHook::Leave:
        volume->OnLeave(moverAgent);
        break;
    case VolumeHook::ObjectEvent:
        // The mover's pass over a volume it is still inside.
        volume->OnInside(moverAgent);
        break;
    }
}

void AgentMoverLink::StartNodeAnimOf(Handle_Z node)
{
    const auto* target = dynamic_cast<const Node_Z*>(node.Get());
    // The world is looked up from the node's own index, so a node whose index leads to no World_Z
    // starts nothing.
    auto* world = target != nullptr ? dynamic_cast<World_Z*>(NodeWorld::Get(target->worldIndex)) : nullptr;
    if (world != nullptr)
        World_StartNodeAnimOf(*world, node);
}

bool AgentMoverLink::GetActionSymbol(Handle_Z agent, bool enter, int32_t& symbol)
{
    const Agent_Z* target = LinkedAgentOf(agent);
    if (target == nullptr)
        return false;
    // Symbol A belongs to entering, B to leaving. Agent_Z's own versions answer false and leave
    // symbol unchanged.
    return enter ? target->GetActionSymbolA(symbol) : target->GetActionSymbolB(symbol);
}

bool AgentMoverLink::GetLinkA(Handle_Z agent, uint32_t& word)
{
    return AskLink(agent, word, [](const Agent_Z& a, Handle_Z& slot) { return a.GetLinkA(slot); });
}

bool AgentMoverLink::GetLinkB(Handle_Z agent, uint32_t& word)
{
    return AskLink(agent, word, [](const Agent_Z& a, Handle_Z& slot) { return a.GetLinkB(slot); });
}

void AgentMoverLink::HandDrawExtra(Handle_Z agent, DrawContext& context, Handle_Z extraData)
{
    // Agent_Z's own TakeDrawExtra ignores the data.
    if (Agent_Z* target = LinkedAgentOf(agent))
        target->TakeDrawExtra(context, extraData);
}
