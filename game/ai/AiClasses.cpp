#include "game/ai/AiClasses.h"

#include "game/items/ItemAgents.h"

void MissionStatus_G::QuitMission(bool keepVehicle)
{
    state = 0;
    missionFlag = 0;
    ++quitCount;
    lastQuitKeptVehicle = keepVehicle ? 1 : 0;
    // Leaving a race puts the props it pushed around back where the level placed them.
    ResetAllDynamicProps();
}

void MissionStatus_G::StartRace(int32_t raceIndex, int32_t playerId, int32_t option, float clock)
{
    startClock = clock;
    state = kRunningState;
    currentRace = raceIndex;
    lastOption = option;
    startPlayerId = playerId;
    ++startCount;
}

void MissionStatus_G::EndRace(int32_t rankIndex)
{
    for (int i = 0; i < 2; ++i)
        raceEnd.progress[i] = raceEnd.progressLast[i] > 0 ? raceEnd.progressLast[i] : 0;
    raceEnd.finished = 1;
    raceEnd.runningFlag = 0;
    raceEnd.state = RaceEnd::kEndedState;
    raceEnd.rankIndex = rankIndex;
}
