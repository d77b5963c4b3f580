#include "game/module/GameVehicleServices.h"

#include "game/agents/LocalPlayer.h"
#include "game/ai/AiClasses.h"
#include "game/items/ItemMgr_G.h"
#include "game/module/GamePause.h"
#include "game/module/ScriptManager_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"
#include "game/weather/WeatherClasses.h"

Handle_Z GameVehicleServices::GetPlayerMove(int32_t index)
{
    const auto* player = dynamic_cast<const Player_G*>(module.GetGamePlayer(index).Get());
    return player != nullptr ? player->GetMove() : Handle_Z();
}

bool GameVehicleServices::IsPlayerMoveLive(Handle_Z playerMove)
{
    return playerMove.Get() != nullptr;
}

bool GameVehicleServices::CopyPlayerControls(Handle_Z playerMove, ControlRecord& out)
{
    const auto* move = dynamic_cast<const PlayerMove_G*>(playerMove.Get());
    if (move == nullptr || move->controlsFrozen != 0)
        return false;
    out = move->controls;
    return true;
}

BaseAgent_G* GameVehicleServices::GetPlayerAgent(Handle_Z playerMove)
{
    const auto* move = dynamic_cast<const PlayerMove_G*>(playerMove.Get());
    return move != nullptr ? dynamic_cast<BaseAgent_G*>(move->GetOwner().Get()) : nullptr;
}

int32_t GameVehicleServices::GetMissionStatus()
{
    const auto* status = dynamic_cast<const MissionStatus_G*>(module.GetWorldManager(WorldManagerSlot::MissionStatus).Get());
    return status != nullptr ? status->state : 0;
}

BoostGauge* GameVehicleServices::GetLocalBoostGauge()
{
    return GetLocalPlayerBoostGauge();
}

void GameVehicleServices::SetPlayerBodyPosition(int32_t index, const Vec3f& position)
{
    if (index < 0 || index >= 4)
        return;
    module.playerBodyPosition[index] = position;
    module.playerBodyValid[index] = 1;
}

WeatherManager_G* GameVehicleServices::GetWeather()
{
    return dynamic_cast<WeatherManager_G*>(module.GetWorldManager(WorldManagerSlot::Weather).Get());
}

const VehiclesDataMgr_G* GameVehicleServices::GetCatalogue()
{
    return &module.vehicles;
}

ItemMgr_G* GameVehicleServices::GetItemManager()
{
    return dynamic_cast<ItemMgr_G*>(module.GetWorldManager(WorldManagerSlot::Items).Get());
}

bool GameVehicleServices::IsGamePaused()
{
    return ::IsGamePaused();
}
