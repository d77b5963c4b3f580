/*
 * Resets the race status when a mission is quit and fills it when a race starts or ends; quitting
 * also resets the dynamic props and the weather's overrides and tornadoes.
 */
#include "game/ai/AiClasses.h"

#include "game/items/ItemAgents.h"
#include "game/weather/WeatherManager_G.h"

void MissionStatus_G::QuitMission(bool keepVehicle)
{
    state = 0;
    missionFlag = 0;
    ++quitCount;
    lastQuitKeptVehicle = keepVehicle ? 1 : 0;
    // Leaving a race puts the props it pushed around back where the level placed them.
    ResetAllDynamicProps();
    // The cast gives null for no weather manager and for one of another class, so both skip this
    // step.
    if (auto* forced = dynamic_cast<WeatherManager_G*>(weather.Get())) {
        forced->ClearOverrides();
        forced->RemoveAllTornadoes();
    }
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
