#pragma once

#include "game/vehicles/VehicleServices.h"

class ScriptManager_G;

/// The game module's answers to the vehicles: its game players' movement objects and control
/// records, the mission status word and the running race, the local player's boost gauge and
/// camera, the weather of the world and the game players' body positions. Installed by the
/// module's Init beside the volumes' services, taken out with them. Main thread.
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
    bool GetRaceStartPose(Vec3f& position, Quat& rotation) override;
    /// The checkpoint that the player's own racer passes next, while a race runs.
    bool GetRaceNextCheckpoint(Vec3f& at) override;
    BoostGauge* GetLocalBoostGauge() override;
    void SetPlayerBodyPosition(int32_t index, const Vec3f& position) override;
    WeatherManager_G* GetWeather() override;
    const VehiclesDataMgr_G* GetCatalogue() override;
    ItemMgr_G* GetItemManager() override;
    bool IsGamePaused() override;
    bool GetSessionClock(float& seconds) override;
    int32_t GetGameMode() override;
    int32_t GetLoadedRtcState(NameKey_Z name) override;
    int32_t GetLevelManipulatorState() override;
    void CountPlayerJump() override;
    /// The module's "ForceDestroyVehicle" switch.
    bool IsForceDestroyVehicle() override;
    /// "TR_DEATH" in the module's table of loaded cut-scenes.
    bool IsDeathRtcLoaded() override;
    /// The frame (at 30 a second) that the playing agent of "TR_DEATH" has reached; -1 when none
    /// plays it.
    int32_t GetDeathRtcFrame() override;
    /// Logs the request ("death cut-scene TR_DEATH requested") and plays it through the level's
    /// table when the level declares it, cut-scenes are on and the mission is neither finished
    /// nor failed.
    void StartDeathRtc() override;
    /// The level manipulator's teleport; false while it is busy.
    bool TeleportPlayer(const Vec3f& at, float heading, bool snap) override;
    /// The module's direct-placement byte.
    bool IsDirectPlacement() override;
    /// 1 when the first game's world is a generated world, else 0 (this game has no island
    /// world, kind 2).
    int32_t GetWorldKind() override;
    /// The final placement of a playing cut-scene (object command 253), taken.
    bool TakeCutSceneTeleport(Vec3f& at, Quat& rotation) override;
    /// Where a playing cut-scene's link carries game player 0.
    bool GetCutSceneControl(Vec3f& at, Quat& rotation) override;
    /// The level manipulator's target while its teleport places the player (its ending state).
    bool GetPlayerAgentMove(Vec3f& at, Quat& rotation) override;
    /// The race's respawn point for the local player (MissionStatus_G::TakePlayerRespawn).
    bool TakeRaceRespawnPoint(Vec3f& at, Quat& rotation) override;
    /// The race counts the caught car (MissionStatus_G::OnCarCaught; only its catch scenario acts).
    void ReportMissionHit(Handle_Z owner) override;
    /// The position of the local player's camera node.
    bool GetViewerPosition(Vec3f& out) override;
    /// Re-initialises the local player's game camera, which then starts again behind the vehicle.
    void ResetPlayerView() override;
    /// The game manager of the blob shadows.
    FakeShadows_G* GetFakeShadows() override;
    /// The world's traffic manager checks the catch of the touched hub vehicle.
    void CatchHubVehicle(const PhysicObj_Z& touched) override;
    /// The mover of the world's traffic vehicle nearest the point.
    IT_Dyn_VehicleMove_G* FindNearestTrafficVehicle(const Vec3f& point) override;
    /// The world's traffic checks the catch of the touched car (CatchTouchedHubVehicle).
    void NotifyTraffic(ABC_Agent* agent) override;
    /// The world's visible-object registry collects the livery point that shows the instance.
    void CollectLiveryOnContact(Handle_Z instance) override;
    /// A collectible (the items' pick-up kind) is picked up for player 0, and only with credit: it
    /// is the player's own. Barrels carry no pick-up kind: their own mover collects them.
    void TakePickup(ABC_Agent* agent, bool credit) override;
    /// A breakable decor mesh, broken already. Breakable placed objects count a vehicle's hits
    /// themselves.
    bool IsBroken(ABC_Agent* agent) override;
    /// A decor mesh breaks as a prop breaks it (its breaking emitters, then its pieces).
    void BreakDecorItem(ABC_Agent* agent) override;
    /// The loose part of the kind ("IT_DYN_GrosBoulon", "IT_DYN_GrosseTige", "IT_DYN_PetiteTige",
    /// "IT_DYN_PetitePlaque") spawned through the item manager, released and launched, with a
    /// lifetime of 2 s; nothing for another kind or a key the libraries lack.
    void LaunchLoosePart(int32_t kind, const Vec3f& at, const Vec3f& velocity, const Vec3f& spin) override;
    /// Closer to the nearest live tornado (over x and z) than its radius.
    bool IsInsideTornado(const Vec3f& point) override;
    /// The module's mark of a vehicle lost to a tornado.
    void ReportTornadoLoss() override;
    void SetEdgeFade(float strength) override { edgeFade = strength; }
    float GetEdgeFade() override { return edgeFade; }
    /// The module's vibration of its game player 0, the mode as its pad word.
    void VibratePad(NameKey_Z effect, int32_t mode, float strength) override;

private:
    ScriptManager_G& module;
    /// The HUD's edge fade strength, until the HUD keeps it.
    float edgeFade = 0.0f;

public:
    /// The agent of the last loose part launched (the game keeps no other list of them).
    Handle_Z lastLoosePart;
};
