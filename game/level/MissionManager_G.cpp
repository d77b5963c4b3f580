#include "game/level/MissionManager_G.h"

#include "engine/kernel/Globals.h"
#include "engine/scene/ConsoleInterp_Z.h"
#include "game/level/LevelAgent_G.h"
#include "game/level/ScriptManager_G.h"

namespace {

bool IsMissionConsoleIdle()
{
    const ConsoleInterp_Z* interp = FindConsoleInterp();
    // Lines still waiting count as work in hand: the menu line goes behind none of them.
    return interp == nullptr || (!interp->IsInterpBusy() && interp->GetInterpState() <= 0);
}

const LevelAgent_G* MissionLevelAgent()
{
    const ScriptManager_G* module = gData.scriptManager;
    return module != nullptr ? dynamic_cast<const LevelAgent_G*>(module->GetLevelAgent().Get()) : nullptr;
}

} // namespace

void MissionManager_G::Init()
{
    Manipulator_Z::Init();
    levelValue = 0;
    busy = 0;
    startHold = 0;
    keepLoadingDisplay = 0;
    launchMode = 0;
    successMission = 0;
    kindOptions[0].priority = 0;
    successMenuKind = kSuccessMenuKind;
}

void MissionManager_G::Reinit()
{
    levelValue = 0;
    busy = 0;
    keepLoadingDisplay = 0;
}

void MissionManager_G::Update(float)
{
    // Missions would run here; the registry is always empty, so only the pending success menu is
    // left, and it waits until play runs and the console has nothing in hand.
    if (successMission == 0 || IsGameplaySuspended(MissionLevelAgent()) || !IsMissionConsoleIdle())
        return;
    if (successMenuKind == kSuccessMenuKind)
        GetConsoleInterp().ExecNextF("AskMenuSave %d MENU_MISSIONSUCCESS", successMission);
    successMission = 0;
}

void MissionManager_G::OnLevelChange(int32_t)
{
    levelValue = 0;
}

void MissionManager_G::ApplyPlayerCount(Handle_Z)
{
    CheckAutoStart();
}

void MissionManager_G::NotifyLevelStarted(Handle_Z)
{
    startHold = 0;
}

void MissionManager_G::NotifyWorldStarted()
{
    busy = 0;
}

void MissionManager_G::NotifyRestart()
{
    startHold = 0;
}

int32_t MissionManager_G::FindMissionIndex(int32_t) const
{
    return -1;
}

Mission_G* MissionManager_G::FindMission(int32_t) const
{
    return nullptr;
}

void MissionManager_G::StartMission(int32_t record)
{
    // Without a mission for the record there is no condition context to build either.
    if (FindMission(record) == nullptr)
        return;
}

bool MissionManager_G::WinMission(int32_t record)
{
    return record != 0 && FindMission(record) != nullptr;
}

bool MissionManager_G::KeepsLoadingDisplay()
{
    if (keepLoadingDisplay != 0) {
        keepLoadingDisplay = 0;
        return true;
    }
    return false;
}

void MissionManager_G::NotifyPlayerRelinked(Handle_Z)
{
    busy = 0;
}
