#pragma once

#include "game/ai/RaceStatusHost.h"
#include "game/level/GameOnlineView.h"

class ScriptManager_G;

/// The game module's answers to the race status: the console, the game clock, the world stream,
/// the level's teleport fade and cut-scene table, the mission manager's intro flag, player 0's
/// mission HUD and map, the level's conditions, player 0's vehicle, the race list and the vehicle
/// checks. One per module, made with it and put into the race status when the world managers are
/// bound; main thread.
class GameRaceStatusHost final : public RaceStatusHost {
public:
    /// The cut-scene that brings the player to the start, and the node it plays under.
    static constexpr const char* kTeleportRtc = "TELEPORT_HELICO";
    static constexpr const char* kRtcFather = "RTCMgr_Father";

    /// The bike's end cut-scene of a won or lost race.
    static constexpr const char* kEndRtc = "VI_BIKE";

    explicit GameRaceStatusHost(ScriptManager_G& module) : module(module) {}
    void ExecLine(const char* line) override;
    void QueueLine(const char* line) override;
    /// No network game runs a clock of its own here: the game's clock stands for it.
    uint64_t ClockMilliseconds() override;
    bool WorldStreamBusy() override;
    /// The level manipulator's teleport state.
    int32_t LevelFadeState() override;
    void ExtendLevelFade(float seconds) override;
    void PreloadTeleport() override;
    void PlayTeleport(const Vec3f& position, const Quat& rotation) override;
    int32_t TeleportState() override;
    void SetIntroFlag(bool on) override;
    void SetHudResult(int32_t result) override;
    void EvaluateConditions(int32_t kind, const char* raceName) override;
    bool RevealCircle(float cx, float cz, float radius) override;
    void SetVignette(const char* materialName) override;
    bool PlayerPose(Vec3f& position, Quat& rotation, Vec3f& velocity) override;
    /// The vehicle mover keeps no recovery state byte yet (its recovery places the vehicle within
    /// one step): never.
    bool PlayerRecovering() override { return false; }
    /// The 3D GPS arrows are not hidden ("SetGPS3DVisibleState", and the HUDs switched off).
    bool GpsArrowsShown() override;
    /// The vehicle mover keeps no sounds of its own yet: nothing to stop.
    void StopPlayerSounds() override {}
    /// Player 0's mover's countdown.
    void ResetPlayerCountdown() override;
    bool FindCutScenePlayerPose(Vec3f& position, Quat& rotation) override;
    void ResetPilotAndRepair() override;
    int32_t CurrentLevelNumber() override;
    std::vector<MissionInfo>* RaceList() override;
    bool PlayerVehicleAllowed(const MissionInfo& race, bool online) override;
    const OnlineRaceObject* OnlineRace(uint32_t netId) override { return online.FindRaceObject(netId); }
    /// From the local player's game state object.
    bool OnlineGridSlot(int32_t& size, int32_t& slot) override;
    /// On the race status object of the local player's car; nothing without one.
    void SetOnlineReady() override;
    /// The front layer's black screen.
    void HoldStartBlack() override;
    void FadeFromBlack(float seconds) override;
    void ClearDepartureNotices(bool release) override;
    /// Under the session manager's lock.
    void ClearInviteJoin() override;
    void LeaveFreeRideSession() override;
    void ClosePauseMenu() override;
    /// The pause menu's online flags and kept vehicle choice (InGamePlayer_G::pauseHud).
    bool OnlineRaceRanked() override;
    bool OnlineRaceAdded() override;
    void SetOnlineRaceAdded(bool added) override;
    void RestoreVehicleChoice() override;
    /// Through the running session manager and the net-play manager's sign-in.
    bool JoinFreeRideAfterRace() override;
    void ClearOnlineRaceStatus() override;

    /// The network game as the online containers and the race start read it.
    GameOnlineView online;

private:
    ScriptManager_G& module;
    bool PlayerWrecked() override;
    void PlayEndCutscene() override;
    void HoldScripts(bool hold) override;
    void SettleWorldAround(const Vec3f& target, const Vec3f& eye) override;
    /// From the game record's kept choice (GameMgr_G::lentVehicleReturn).
    void GiveLentVehicleBack() override;
    /// From the hubs' race tables (HubInfo::GetRaceHubKind).
    int32_t RaceHubKind(int32_t raceIndex) override;
    /// Into the game record (GameMgr_G::lastTutorialHub and its recent hubs).
    bool RecordTutorialWin(int32_t raceIndex) override;
    /// The vehicle whose reward race it is, and the unlock rules that need the race: the first
    /// one, and the first of each target kind in the HUD's slot order.
    void ShowRaceUnlocks(const MissionInfo& race) override;
    void ShowMapNotice(int32_t notice, float seconds) override;
    /// Fog of war counts as switched off while it is unlocked ("UnlockFogOfWar").
    void CloseFogOfWar() override;
    Node_Z* WorldRoot() override;
    void CloseMapPage() override;
    /// Player 0's vehicle stands for its vehicle agent.
    bool ResumeFreePlay() override;
};
