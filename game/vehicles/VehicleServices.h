#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class BaseAgent_G;
class ItemMgr_G;
class VehiclesDataMgr_G;
class World_Z;
class IT_Dyn_VehicleMove_G;
class WeatherManager_G;
struct BoostGauge;
struct ControlRecord;

/// What the vehicle mover asks of the game module, which lives above it: the players' movement
/// objects and their control records, the mission status, the local player's boost gauge, the
/// weather, the network times. The module installs its implementation at start-up and takes it
/// out at shutdown; without one a vehicle sees no player and no weather. Main thread.
class VehicleServices {
public:
    /// Mission states in which a local player's vehicle brakes: the mission finished or failed.
    static constexpr int32_t kMissionFinished = 6;
    static constexpr int32_t kMissionFailed = 7;

    virtual ~VehicleServices() = default;
    /// The movement object of the player of that index; the null handle when none.
    virtual Handle_Z GetPlayerMove(int32_t index) = 0;
    /// Whether the movement object still resolves.
    virtual bool IsPlayerMoveLive(Handle_Z playerMove) = 0;
    /// Copies the movement object's control record into out; false, out untouched, when the
    /// object is gone or its controls are frozen.
    virtual bool CopyPlayerControls(Handle_Z playerMove, ControlRecord& out) = 0;
    /// The player agent of the movement object; null when none.
    virtual BaseAgent_G* GetPlayerAgent(Handle_Z playerMove) = 0;
    /// The game module's mission status word.
    virtual int32_t GetMissionStatus() = 0;
    /// The first local player's boost gauge; null without a local player (the gauge then counts
    /// as unlocked and nothing heats).
    virtual BoostGauge* GetLocalBoostGauge() = 0;
    /// The game's player record of that index receives the body position and its valid mark.
    virtual void SetPlayerBodyPosition(int32_t index, const Vec3f& position) = 0;
    virtual WeatherManager_G* GetWeather() { return nullptr; }
    /// The replicated time value of the vehicle's network car and the session's current time;
    /// false when the vehicle has no network car or either value is missing.
    virtual bool GetNetworkTimes(const IT_Dyn_VehicleMove_G&, float& /*replicated*/, float& /*current*/)
    {
        return false;
    }
    /// Where the local player's camera looks from; false without one.
    virtual bool GetViewerPosition(Vec3f&) { return false; }
    /// The game's vehicle catalogue; null without a game module.
    virtual const VehiclesDataMgr_G* GetCatalogue() { return nullptr; }
    /// The item manager that makes and removes the vehicles' node instances; null without one.
    virtual ItemMgr_G* GetItemManager() { return nullptr; }
    /// Whether the game module's pause flag is set.
    virtual bool IsGamePaused() { return false; }

    static VehicleServices* Current() { return current; }
    /// Installs services (null takes them out).
    static void Install(VehicleServices* services) { current = services; }

private:
    static inline VehicleServices* current = nullptr;
};
