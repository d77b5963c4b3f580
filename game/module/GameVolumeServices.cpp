#include "game/module/GameVolumeServices.h"

#include "game/career/LevelData_G.h"
#include "game/module/LevelAgent_G.h"
#include "game/module/ModuleClasses.h"
#include "game/module/ScriptManager_G.h"

Handle_Z GameVolumeServices::GetGamePlayer(int32_t index)
{
    return module.GetGamePlayer(index);
}

int32_t GameVolumeServices::PlayerIndexOf(Handle_Z agent)
{
    constexpr int32_t kVolumePlayers = 4;
    for (int32_t index = 0; index < kVolumePlayers; ++index)
        if (const Handle_Z player = module.GetGamePlayer(index); player.Get() != nullptr && player == agent)
            return index;
    return -1;
}

bool GameVolumeServices::IsInterfaceBusy()
{
    const auto* front = dynamic_cast<const FrontGlobalInGameData_G*>(module.GetFrontLayer().Get());
    return front != nullptr && front->busyWord != 0 && front->factor == 1.0f;
}

float GameVolumeServices::GetPlayerGauge()
{
    return module.playerGauge;
}

float GameVolumeServices::GetPlayerSpeed(Handle_Z)
{
    return 0.0f;
}

bool GameVolumeServices::IsGameplaySuspended()
{
    return ::IsGameplaySuspended(dynamic_cast<const LevelAgent_G*>(module.GetLevelAgent().Get()));
}

LevelMissionEntry* GameVolumeServices::FindLevelMission(int32_t kind, int32_t number)
{
    auto* level = dynamic_cast<LevelData_G*>(module.GetCurrentLevel().Get());
    if (level == nullptr)
        return nullptr;
    for (LevelMissionEntry& entry : level->missions)
        if (entry.kind == kind && entry.number == number)
            return &entry;
    return nullptr;
}

const LevelMissionEntry* GameVolumeServices::FindConditionMission(const char* condition, const char* name)
{
    return module.FindConditionMission(condition, name != nullptr ? name : "");
}

void GameVolumeServices::PostLine(const char* line)
{
    module.PostLine("%s", line);
}
