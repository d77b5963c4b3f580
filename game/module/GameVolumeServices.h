#pragma once

#include "game/agents/VolumeServices.h"

#include <string>
#include <vector>

class ScriptManager_G;
class WeatherManager_G;

/// The game module's answers to the trigger volumes: its game players, its front layer, the level
/// agent's suspension of play, the current level's missions and its console lines. Installed by
/// the module's Init, taken out by its Shutdown. Main thread.
class GameVolumeServices : public VolumeServices {
public:
    explicit GameVolumeServices(ScriptManager_G& module) : module(module) {}
    Handle_Z GetGamePlayer(int32_t index) override;
    int32_t PlayerIndexOf(Handle_Z agent) override;
    bool IsInterfaceBusy() override;
    float GetPlayerGauge() override;
    /// The length of the velocity of the mover of the player's vehicle; 0 without a vehicle or
    /// a mover (the vehicle dynamics, when they come, move that mover).
    float GetPlayerSpeed(Handle_Z player) override;
    bool IsGameplaySuspended() override;
    LevelMissionEntry* FindLevelMission(int32_t kind, int32_t number) override;
    const LevelMissionEntry* FindConditionMission(const char* condition, const char* name) override;
    int32_t FindLevelIndexOfNode(uint32_t nodeKey) override;
    bool IsLevelOpen(int32_t levelIndex) override;
    void AskLevelChangeMenu(Handle_Z volume, int32_t levelIndex) override;
    void StartLevelChange(Handle_Z volumeNode, int32_t levelIndex) override;
    /// The level's cut-scene of that name is loaded into the module's cut-scene table (once,
    /// without playing); an unknown name loads nothing.
    void PreloadLevelRtc(const char* name) override;
    /// Shuts the table's cut-scene of that name.
    void UnloadLevelRtc(const char* name) override;
    void PostLine(const char* line) override;
    /// Forwarded to the mission manager's hooks.
    void NotifyMissions(MissionEvent event, Handle_Z agent, Handle_Z volume) override;
    void RecheckMissions() override;
    bool IsMissionRunning(const LevelMissionEntry* record) override;
    bool IsMissionAvailable(const LevelMissionEntry* record) override;
    bool MissionBlocksEventVolume() override;
    /// The race status of the world says a race runs.
    bool IsRaceRunInProgress() override;
    bool IsOnlineRaceRunning() override;
    /// On a creature: its respawn placement. On a player the module also keeps it as its
    /// respawn point and the level agent raises its snap request.
    void SetRespawnPlacement(Handle_Z agent, const Vec3f& position, const Quat& rotation) override;
    void RunLine(const char* line) override;
    void PlayEventCutScene(const char* name, const char* father) override;
    /// On an animated world item not yet started: marks it started and wakes it.
    void StartAnimatedItem(Handle_Z agent) override;
    /// Hands the event volumes' weather events to the world's weather manager, and keeps the
    /// event nodes started and not yet stopped.
    void StartWeatherEvent(Handle_Z splineNode, Handle_Z eventNode) override;
    void StopWeatherEvent(Handle_Z eventNode) override;
    void CreateHubRecord(Handle_Z volume, const char* name) override;
    void RemoveHubRecord(Handle_Z volume) override;
    const std::vector<Handle_Z>& StartedWeatherEvents() const { return weatherEvents; }

    /// The command that asks player 0's vehicle for the level-change menu.
    static constexpr int32_t kLevelMenuCommand = 15;
    /// The fade to black before a level change and the delay of the level agent's message.
    static constexpr float kLevelChangeFadeSeconds = 0.3f;

private:
    /// The weather manager of the bound world, or null.
    WeatherManager_G* Weather() const;

    ScriptManager_G& module;
    std::vector<Handle_Z> weatherEvents;
};
