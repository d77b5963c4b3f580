#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/VolumeAgents.h"
#include "game/agents/VolumeDelayedStart_G.h"
#include "game/agents/VolumeServices.h"

namespace {

bool LevelFlowIsPlayer(Handle_Z agent)
{
    const auto* resolved = dynamic_cast<const Agent_Z*>(agent.Get());
    return resolved != nullptr && (resolved->kindFlags & AgentKindFlags::Player) != 0;
}

bool LevelFlowHasParam(const Agent_Z& agent, const char* keyword)
{
    return GetAgentParam(dynamic_cast<const Node_Z*>(agent.GetNode().Get()), keyword, nullptr, -1, nullptr, nullptr);
}

} // namespace

void ChangeLevelVolumeAgent_G::Init()
{
    notForDemo = 0;
    withMenu = 0;
}

void ChangeLevelVolumeAgent_G::AddToWorld(Handle_Z worldHandle)
{
    ListedVolumeClass::AddToWorld(worldHandle);
    levelIndex = -1;
    VolumeServices* services = VolumeServices::Current();
    const auto* node = dynamic_cast<const Node_Z*>(GetNode().Get());
    if (services != nullptr && node != nullptr)
        levelIndex = services->FindLevelIndexOfNode(node->GetNameKey());
    if (LevelFlowHasParam(*this, "NOTFORDEMO"))
        notForDemo = 1;
    if (LevelFlowHasParam(*this, "WITHMENU"))
        withMenu = 1;
    if (levelIndex >= 0 && services != nullptr && services->IsLevelOpen(levelIndex))
        ShowGate();
}

// The "OPEN" gate volume under the node switches on; the closed gate's pieces disappear.
void ChangeLevelVolumeAgent_G::ShowGate()
{
    auto* node = dynamic_cast<Node_Z*>(GetNode().Get());
    if (node == nullptr)
        return;
    const NameKey_Z openKey = NameKeyOf("OPEN");
    for (Node_Z* child = node->firstChild; child != nullptr; child = child->nextSibling) {
        if (dynamic_cast<CollisionVol_Z*>(child->object) != nullptr) {
            if (child->GetNameKey() == openKey)
                if (auto* gate = dynamic_cast<VolumeAgent_Z*>(child->ownerHandle.Get()))
                    gate->Activate();
            continue;
        }
        if ((child->GetFlags() & Node_Z::kHidden) == 0) {
            child->flags |= Node_Z::kHidden;
            child->UnlinkSeads();
        }
    }
}

void ChangeLevelVolumeAgent_G::OnEnter(Handle_Z moverAgent)
{
    VolumeServices* services = VolumeServices::Current();
    if (services == nullptr || levelIndex == -1 || !LevelFlowIsPlayer(moverAgent))
        return;
    if (withMenu != 0) {
        services->AskLevelChangeMenu(GetHandle(), levelIndex);
        return;
    }
    services->StartLevelChange(GetNode(), levelIndex);
}

void MapVolumeAgent_G::Init()
{
    VolumeAgent_Z::Init();
    for (uint8_t& inside : playerInside)
        inside = 0;
}

void MapVolumeAgent_G::Reset()
{
    VolumeAgent_Z::Reset();
    for (uint8_t& inside : playerInside)
        inside = 0;
}

void MapVolumeAgent_G::OnEnter(Handle_Z moverAgent)
{
    const int32_t index = VolumeDelayedStart_G::PlayerIndexOf(moverAgent);
    if (index >= 0)
        playerInside[index] = 1;
}

void MapVolumeAgent_G::OnReenter(Handle_Z moverAgent)
{
    VolumeAgent_Z::Reset();
    MapVolumeAgent_G::OnEnter(moverAgent);
}

void MapVolumeAgent_G::OnLeave(Handle_Z moverAgent)
{
    const int32_t index = VolumeDelayedStart_G::PlayerIndexOf(moverAgent);
    if (index >= 0)
        playerInside[index] = 0;
}
