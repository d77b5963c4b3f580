#include "game/ai/AiClasses.h"

void MissionStatus_G::QuitMission(bool keepVehicle)
{
    state = 0;
    missionFlag = 0;
    ++quitCount;
    lastQuitKeptVehicle = keepVehicle ? 1 : 0;
}

void MissionStatus_G::StartRace(int32_t raceIndex, int32_t playerId, int32_t option)
{
    state = kRunningState;
    currentRace = raceIndex;
    lastOption = option;
    startPlayerId = playerId;
    ++startCount;
}
