/*
 * Passes node animation events on to the agents: particle commands to a particle agent, an
 * animation to its owner's player, and script events to the script manager. Each target is looked
 * up anew for every event, and the event is dropped when the target is absent or of another class.
 */
#include "engine/agents/AgentNodeAnimLink.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/anim/AnimPlayerLink.h"
#include "engine/anim/AnimRequest.h"
#include "engine/agents/AnimatedAgent_Z.h"
#include "engine/agents/ParticlesAgent_Z.h"

void AgentNodeAnimLink::ParticleEvent(Handle_Z owner, int32_t code)
{
    auto* agent = dynamic_cast<ParticlesAgent_Z*>(owner.Get());
    if (agent == nullptr)
        return;
    switch (code) {
    case kResetParticleAgent:
        agent->Reset();
        break;
    case kStartParticles:
        agent->StartParticles();
        break;
    case kResetEmitters:
        agent->ResetParticles();
        break;
    default:
        // The particle system keeps no command of its own yet: the owner still gets the message.
        break;
    }
}

void AgentNodeAnimLink::PlayOwnerAnim(Handle_Z owner, Handle_Z animation)
{
    const auto* agent = dynamic_cast<AnimatedAgent_Z*>(owner.Get());
    if (agent == nullptr)
        return;
    // The agent plays nothing itself; its player must offer AnimPlayerLink, otherwise the request
    // ends here.
    if (auto* player = dynamic_cast<AnimPlayerLink*>(agent->GetPlayer().Get()))
        player->Play(animation, AnimRequest::kBlendTime, false);
}

void AgentNodeAnimLink::NotifyScript(int32_t code, int32_t index, Handle_Z node)
{
    if (ABC_ScriptManager* scripts = ABC_ScriptManager::Instance())
        scripts->OnAnimEvent(code, index, node);
}
