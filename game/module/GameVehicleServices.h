#pragma once

#include "game/vehicles/VehicleServices.h"

class ScriptManager_G;

/// The game module's answers to the vehicles: its game players' movement objects and control
/// records, the mission status word, the local player's boost gauge, the weather of the world and
/// the game players' body positions. Installed by the module's Init beside the volumes' services,
/// taken out with them. Main thread.
class GameVehicleServices : public VehicleServices {
public:
    explicit GameVehicleServices(ScriptManager_G& module) : module(module) {}
    /// The movement manipulator of the module's game player of that index.
    Handle_Z GetPlayerMove(int32_t index) override;
    bool IsPlayerMoveLive(Handle_Z playerMove) override;
    bool CopyPlayerControls(Handle_Z playerMove, ControlRecord& out) override;
    /// The movement object's owner agent.
    BaseAgent_G* GetPlayerAgent(Handle_Z playerMove) override;
    /// The state of the world's mission status manager; 0 without one.
    int32_t GetMissionStatus() override;
    BoostGauge* GetLocalBoostGauge() override;
    void SetPlayerBodyPosition(int32_t index, const Vec3f& position) override;
    WeatherManager_G* GetWeather() override;
    const VehiclesDataMgr_G* GetCatalogue() override;
    ItemMgr_G* GetItemManager() override;
    bool IsGamePaused() override;

private:
    ScriptManager_G& module;
};
