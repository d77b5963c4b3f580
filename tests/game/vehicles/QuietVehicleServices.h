#pragma once

#include "game/vehicles/VehicleServices.h"

/// The game as a vehicle test sees it when the test watches none of the player questions: no player
/// move or agent, mission status 0, no boost gauge, body positions dropped. A test derives from it and
/// answers only what it watches.
class QuietVehicleServices : public VehicleServices {
public:
    Handle_Z GetPlayerMove(int32_t) override { return {}; }
    bool IsPlayerMoveLive(Handle_Z) override { return false; }
    bool CopyPlayerControls(Handle_Z, ControlRecord&) override { return false; }
    BaseAgent_G* GetPlayerAgent(Handle_Z) override { return nullptr; }
    int32_t GetMissionStatus() override { return 0; }
    BoostGauge* GetLocalBoostGauge() override { return nullptr; }
    void SetPlayerBodyPosition(int32_t, const Vec3f&) override {}
};
