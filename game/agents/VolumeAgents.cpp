#include "game/agents/VolumeAgents.h"

HubVolumeAgent_G::HubVolumeAgent_G()
{
    interfaceWait = 1;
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
