#include "game/agents/VolumeAgents.h"

OfflineMissionVolumeAgent_G::OfflineMissionVolumeAgent_G()
{
    kindFlags |= AgentKindFlags::OfflineMission;
}

HubVolumeAgent_G::HubVolumeAgent_G()
{
    hubCounter = -1;
    hubByte = 0;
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
