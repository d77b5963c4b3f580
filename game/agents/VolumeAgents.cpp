/*
 * Ties a hub volume's stay in the world to a hub record held by the current VolumeServices, and
 * does nothing about records when no services are installed. The light, camera effect and detect
 * volumes only add their kind bit at construction.
 */
#include "game/agents/VolumeAgents.h"

#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"
#include "game/agents/AgentParam.h"
#include "game/agents/VolumeServices.h"

HubVolumeAgent_G::HubVolumeAgent_G()
{
    interfaceWait = 1;
    hubCounter = -1;
    hubByte = 0;
}

HubVolumeAgent_G::~HubVolumeAgent_G()
{
    // Covers an agent destroyed without a RemoveFromWorld call before it.
    if (VolumeServices* services = VolumeServices::Current())
        services->RemoveHubRecord(GetHandle());
}

std::string HubVolumeAgent_G::HubName() const
{
    const auto* node = dynamic_cast<const Node_Z*>(GetNode().Get());
    const UserDefine_Z* text = node != nullptr ? OwnParamText(*node) : nullptr;
    if (text == nullptr)
        return {};
    const std::string& bytes = text->GetText().bytes;
    size_t first = 0;
    while (first < bytes.size() && (bytes[first] == ' ' || bytes[first] == '\t'))
        ++first;
    size_t last = bytes.size();
    // Tabs are stripped at the front but kept at the end. A text of blanks alone stops at last ==
    // first and gives an empty name.
    while (last > first && (bytes[last - 1] == ' ' || bytes[last - 1] == '\r' || bytes[last - 1] == '\n' ||
                            bytes[last - 1] == '\0'))
        --last;
    return bytes.substr(first, last - first);
}

void HubVolumeAgent_G::AddToWorld(Handle_Z worldHandle)
{
    VolumeDelayedStart_G::AddToWorld(worldHandle);
    // The temporary name lives until the call returns, so its pointer must not be kept beyond
    // that.
    if (VolumeServices* services = VolumeServices::Current())
        services->CreateHubRecord(GetHandle(), HubName().c_str());
}

void HubVolumeAgent_G::RemoveFromWorld()
{
    if (VolumeServices* services = VolumeServices::Current())
        services->RemoveHubRecord(GetHandle());
    VolumeDelayedStart_G::RemoveFromWorld();
}

LightVolumeAgent_G::LightVolumeAgent_G()
{
    kindFlags |= AgentKindFlags::LightVolume;
}

CameraFxVolumeAgent_G::CameraFxVolumeAgent_G()
{
    kindFlags |= AgentKindFlags::CameraFxVolume;
}

DetectVolumeAgent_G::DetectVolumeAgent_G()
{
    kindFlags |= AgentKindFlags::DetectVolume;
}
