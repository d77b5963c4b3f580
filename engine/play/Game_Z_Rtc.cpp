/*
 * Keeps the game's cut-scene agents in rtcAgents, where they are created, found by name, played,
 * shut and queried. AddRtcAgent fills the list and ShutRtc empties it, taking each agent out of
 * the game through RemoveAgentHandle as well. Playing tells all the game's agent lists which
 * viewport was used.
 */
#include "engine/play/Game_Z.h"

#include "engine/agents/ABC_ScriptManager.h"
#include "engine/agents/RtcAgent_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "engine/world/RtcPlayer_Z.h"

namespace {

RtcAgent_Z* RtcAgentOf(Handle_Z handle)
{
    return dynamic_cast<RtcAgent_Z*>(handle.Get());
}

bool RtcAgentPlaying(Handle_Z handle)
{
    const RtcAgent_Z* agent = RtcAgentOf(handle);
    const RtcPlayer_Z* player = agent ? agent->Player() : nullptr;
    return player && player->IsActive();
}

} // namespace

Handle_Z Game_Z::AddRtcAgent(NameKey_Z agentClass, Handle_Z rtc)
{
    ABC_ScriptManager* scripts = ABC_ScriptManager::Instance();
    if (scripts == nullptr)
        return Handle_Z();
    Handle_Z made;
    // A key that tests false falls back to the RtcAgent_Z class. Whatever class is named, the cast
    // below accepts only an agent derived from RtcAgent_Z.
    scripts->NewAgent(agentClass ? agentClass : NameKeyOf("RtcAgent_Z"), nullptr, made);
    RtcAgent_Z* agent = RtcAgentOf(made);
    if (agent == nullptr)
        return Handle_Z();
    rtcAgents.Add(made);
    // The cut-scene is set before the agent enters the world, so it is already there when
    // AddToWorld runs.
    agent->rtc = rtc;
    agent->AddToWorld(GetHandle());
    return made;
}

Handle_Z Game_Z::FindRtcAgent(NameKey_Z name) const
{
    // If several agents share a name, the one with the lowest index wins.
    for (const Handle_Z& handle : rtcAgents)
        if (const RtcAgent_Z* agent = RtcAgentOf(handle); agent && agent->IsNamed(name))
            return handle;
    return Handle_Z();
}

void Game_Z::PlayRtc(NameKey_Z name, int32_t offset)
{
    // With first view 2, offset 1 plays in viewport 3 and a negative offset in 2. A first view of
    // -1 with offset 0 gives -1, which is raised to 0.
    int32_t viewport = offset >= 0 ? GetFirstView() + offset : GetFirstView();
    if (viewport < 0)
        viewport = 0;
    const Handle_Z found = FindRtcAgent(name);
    RtcAgent_Z* agent = RtcAgentOf(found);
    if (agent == nullptr)
        return;
    agent->Play(viewport);
    PostToAll(RtcAgent_Z::kMsgRtcStarted, found, static_cast<float>(viewport));
}

void Game_Z::ShutRtc(NameKey_Z name)
{
    const bool all = name == NameKeyOf("");
    // Going backwards lets RemoveAt drop entry i without disturbing those still to be visited, and
    // testing before the decrement keeps the unsigned index from wrapping on an empty list.
    for (uint32_t i = rtcAgents.GetCount(); i-- > 0;) {
        const Handle_Z handle = rtcAgents[i];
        RtcAgent_Z* agent = RtcAgentOf(handle);
        // Entries whose agent no longer resolves are dropped when all is set, but a call for one
        // name skips them.
        if (!all && (agent == nullptr || !agent->IsNamed(name)))
            continue;
        if (agent) {
            agent->Shut();
            RemoveAgentHandle(handle, false);
        }
        rtcAgents.RemoveAt(i);
    }
}

bool Game_Z::IsRtcPlaying(NameKey_Z name) const
{
    if (name != NameKeyOf(""))
        return RtcAgentPlaying(FindRtcAgent(name));
    for (const Handle_Z& handle : rtcAgents)
        if (RtcAgentPlaying(handle))
            return true;
    return false;
}

bool Game_Z::IsRtcActive(int32_t index) const
{
    // The bound is tested before the element is read, so an index past the end gives false. A
    // negative index asks about all agents instead.
    if (index >= 0)
        return static_cast<uint32_t>(index) < rtcAgents.GetCount() && RtcAgentPlaying(rtcAgents[static_cast<uint32_t>(index)]);
    for (const Handle_Z& handle : rtcAgents)
        if (RtcAgentPlaying(handle))
            return true;
    return false;
}

void Game_Z::MarkPlayerNodes(bool marked)
{
    // The players' instance records are held still while a cut-scene plays.
    constexpr uint32_t kRtcPlayerInstanceMark = 0x20000;
    for (const Handle_Z& handle : players) {
        const auto* agent = dynamic_cast<const Agent_Z*>(handle.Get());
        const auto* node = agent ? dynamic_cast<const Node_Z*>(agent->GetNode().Get()) : nullptr;
        // Player entries blanked by RemoveAgentHandle end up here too and are skipped.
        if (node == nullptr || node->datas == nullptr)
            continue;
        if (marked)
            node->datas->AddFlags(kRtcPlayerInstanceMark);
        else
            node->datas->RemoveFlags(kRtcPlayerInstanceMark);
    }
}
