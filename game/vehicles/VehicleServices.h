#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class ABC_Agent;
class BaseAgent_G;
class FakeShadows_G;
class ItemMgr_G;
class PhysicObj_Z;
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
    /// The game module's mode word (2: the pilot's looks of that mode); 0 without a module.
    virtual int32_t GetGameMode() { return 0; }
    /// The running network session's clock in seconds (its milliseconds x 0.001); false, seconds
    /// untouched, without a running session.
    virtual bool GetSessionClock(float& /*seconds*/) { return false; }
    /// Where the local player's camera looks from; false without one.
    virtual bool GetViewerPosition(Vec3f&) { return false; }
    /// The game's vehicle catalogue; null without a game module.
    virtual const VehiclesDataMgr_G* GetCatalogue() { return nullptr; }
    /// The item manager that makes and removes the vehicles' node instances; null without one.
    virtual ItemMgr_G* GetItemManager() { return nullptr; }
    /// Whether the game module's pause flag is set.
    virtual bool IsGamePaused() { return false; }
    /// Where the race being started puts the local player's vehicle; false when no race is being
    /// started.
    virtual bool GetRaceStartPose(Vec3f& /*position*/, Quat& /*rotation*/) { return false; }

    // The pilot figure.
    /// The state of the level's loaded cut-scene of that name (5: finished); -1 when none is loaded.
    virtual int32_t GetLoadedRtcState(NameKey_Z /*name*/) { return -1; }
    /// The state of the level agent's level manipulator; while it is not 0 the pilot's reaction
    /// rules rest.
    virtual int32_t GetLevelManipulatorState() { return 0; }
    /// The player's vehicle made a big jump on a motorbike or quad: the game's jump counter grows.
    virtual void CountPlayerJump() {}
    /// A copy of the library object of that key under the game's dynamic-object root (the item
    /// manager's), shown and in the grids; 0 when none results. RemoveDynamicObject gives it back.
    virtual Handle_Z SpawnDynamicObject(NameKey_Z key);
    virtual void RemoveDynamicObject(Handle_Z instance);

    // Lights, debris and blob shadows.
    /// The game module's blob-shadow batch; null without one.
    virtual FakeShadows_G* GetFakeShadows() { return nullptr; }
    /// A copy of the library object of that key driven by a new agent of the class key, placed in
    /// the game (a Game_Z) under parent (Game_Z::PlaceObject); the agent's handle, or null.
    virtual Handle_Z PlaceGameObject(Handle_Z game, NameKey_Z libraryKey, NameKey_Z classKey, Handle_Z parent);


    // Crashes and recovery. Without a game module none of it happens: no cut-scene is loaded,
    // teleports are refused and the reports go nowhere.
    /// Whether the "ForceDestroyVehicle" switch is on.
    virtual bool IsForceDestroyVehicle() { return false; }
    /// The death cut-scene "TR_DEATH" of the current level: loaded (its entry in the loaded
    /// table in state 1 or in any state but 5).
    virtual bool IsDeathRtcLoaded() { return false; }
    /// Its playback frame: that of the cut-scene agent that plays it, -1 when none.
    virtual int32_t GetDeathRtcFrame() { return -1; }
    /// Asks for the death cut-scene (not loaded, the mission neither finished nor failed, and
    /// the game allowing cut-scenes); the request is logged.
    virtual void StartDeathRtc() {}
    /// The game's player teleport (the teleport commands' fade and placement) to the point,
    /// turned heading radians about up, at its height unless snapping; false, nothing started,
    /// while the player's agent is busy or a teleport is pending.
    virtual bool TeleportPlayer(const Vec3f& /*at*/, float /*heading*/, bool /*snap*/) { return false; }
    /// The game places the player's vehicle directly, however far (its direct-placement mode).
    virtual bool IsDirectPlacement() { return false; }
    /// After a placement of the local player's vehicle: its view starts again behind it.
    virtual void ResetPlayerView() {}
    /// The kind of the world (2: the island world, whose bounds are smaller).
    virtual int32_t GetWorldKind() { return 0; }
    /// Whether the point lies closer to the nearest tornado than its radius.
    virtual bool IsInsideTornado(const Vec3f& /*point*/) { return false; }
    /// A vehicle was lost to a tornado.
    virtual void ReportTornadoLoss() {}
    /// A teleport target that a cut-scene agent holds for player 0 (taken: answered once), or
    /// the pose of the cut-scene agent that controls the player's vehicle.
    virtual bool TakeCutSceneTeleport(Vec3f& /*at*/, Quat& /*rotation*/) { return false; }
    virtual bool GetCutSceneControl(Vec3f& /*at*/, Quat& /*rotation*/) { return false; }
    /// Where the game moves the player's agent (its own teleport in progress).
    virtual bool GetPlayerAgentMove(Vec3f& /*at*/, Quat& /*rotation*/) { return false; }
    /// The respawn point that the race gives the player (taken: answered once).
    virtual bool TakeRaceRespawnPoint(Vec3f& /*at*/, Quat& /*rotation*/) { return false; }
    /// The next checkpoint of the player's race; false outside a race.
    virtual bool GetRaceNextCheckpoint(Vec3f& /*at*/) { return false; }
    /// The traffic vehicle nearest the point; null without traffic.
    virtual IT_Dyn_VehicleMove_G* FindNearestTrafficVehicle(const Vec3f& /*point*/) { return nullptr; }
    /// The traffic system is told that the agent touched a vehicle.
    virtual void NotifyTraffic(ABC_Agent* /*agent*/) {}
    /// The local player's vehicle touched a body that carries the catchable hub vehicle contact
    /// flag: the traffic checks the catch.
    virtual void CatchHubVehicle(const PhysicObj_Z& /*touched*/) {}
    /// The player's vehicle touched a body of the livery contact category: the livery object's
    /// agent (the registry's instance) is collected.
    virtual void CollectLiveryOnContact(Handle_Z /*instance*/) {}
    /// The registry of objects shown on the map marks the agent's entry as reached.
    virtual void MarkReached(Handle_Z /*agent*/) {}
    /// The agent's pick-up is taken (credited to the player when credit is set).
    virtual void TakePickup(ABC_Agent* /*agent*/, bool /*credit*/) {}
    /// The mission status is told about a vehicle's owner in a hit.
    virtual void ReportMissionHit(Handle_Z /*owner*/) {}
    /// Whether the breakable agent is broken already; BreakDecorItem breaks it.
    virtual bool IsBroken(ABC_Agent* /*agent*/) { return false; }
    virtual void BreakDecorItem(ABC_Agent* /*agent*/) {}
    /// One loose part of kind 0 to 3 under the game's debris root, launched from the point.
    virtual void LaunchLoosePart(int32_t /*kind*/, const Vec3f& /*at*/, const Vec3f& /*velocity*/,
                                 const Vec3f& /*spin*/)
    {
    }
    // Sounds.
    /// The first player's pad vibrates with the effect of that name key (mode 1 to 3).
    virtual void VibratePad(NameKey_Z /*effect*/, int32_t /*mode*/, float /*strength*/) {}
    /// Whether the vehicles' sounds rest this frame: the current player's game object reports a
    /// state, or a cut-scene that silences the game plays.
    virtual bool AreVehicleSoundsSilenced() { return false; }
    /// The HUD's edge fade: the strength of its fade colour (0 clear).
    virtual void SetEdgeFade(float /*strength*/) {}
    virtual float GetEdgeFade() { return 0.0f; }

    static VehicleServices* Current() { return current; }
    /// Installs services (null takes them out).
    static void Install(VehicleServices* services) { current = services; }

private:
    static inline VehicleServices* current = nullptr;
};
