#include "game/ai/AiClasses.h"

void MissionStatus_G::QuitMission(bool keepVehicle)
{
    state = 0;
    missionFlag = 0;
    ++quitCount;
    lastQuitKeptVehicle = keepVehicle ? 1 : 0;
}
