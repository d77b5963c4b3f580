#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

struct LevelMissionEntry;

/// What the trigger volumes ask of the game module, which lives above them: its players, its
/// interface layer, the level agent's suspension of play, the current level's missions and the
/// console lines it posts. The module installs its implementation at start-up and takes it out at
/// shutdown; without one the volumes see no player and post nothing. Main thread.
class VolumeServices {
public:
    /// The running missions' hooks that volumes call, with the agent and the volume.
    enum class MissionEvent {
        Checkpoint,
        EndVolumePlayer,
        EndVolumeEnemy,
        EndVolumeOther,
        EndVolumeLeft,
        OfflineVolumeEntered,
        OfflineVolumeTriggered,
        OfflineVolumeLeft,
    };

    virtual ~VolumeServices() = default;
    /// The player agent of that index in the first game with a live one; null when none.
    virtual Handle_Z GetGamePlayer(int32_t index) = 0;
    /// The index (0 to 3) of the player whose agent that is; -1 for any other agent.
    virtual int32_t PlayerIndexOf(Handle_Z agent) = 0;
    /// The front interface layer is busy with its factor at 1.0: a hub volume waits.
    virtual bool IsInterfaceBusy() = 0;
    /// The player gauge that jumping lowers; above zero lets a waiting volume trigger.
    virtual float GetPlayerGauge() = 0;
    /// The speed of the player's own vehicle (m/s); 0 without one.
    virtual float GetPlayerSpeed(Handle_Z player) = 0;
    virtual bool IsGameplaySuspended() = 0;
    /// The current level's mission record of that kind and number; null when none.
    virtual LevelMissionEntry* FindLevelMission(int32_t kind, int32_t number) = 0;
    /// The mission record that an unlock condition names for a name; null when none.
    virtual const LevelMissionEntry* FindConditionMission(const char* condition, const char* name) = 0;
    /// The index in the level list of the level whose name (lower-cased, or as stored) has the
    /// node's name key; -1 when none.
    virtual int32_t FindLevelIndexOfNode(uint32_t nodeKey) = 0;
    virtual bool IsLevelOpen(int32_t levelIndex) = 0;
    /// Asks player 0's vehicle for the level-change menu (command 15) toward that level.
    virtual void AskLevelChangeMenu(Handle_Z volume, int32_t levelIndex) = 0;
    /// Takes the game to the level: start character and base from the volume node's parameter
    /// text, pause, level text or movie, a fade to black and the level agent's message 125.
    virtual void StartLevelChange(Handle_Z volumeNode, int32_t levelIndex) = 0;
    /// Makes sure the current level's cut-scene of that name is loaded, without playing it.
    virtual void PreloadLevelRtc(const char* name) = 0;
    /// Unloads a preloaded cut-scene of the current level.
    virtual void UnloadLevelRtc(const char* name) = 0;
    /// Posts a console line behind the pending ones.
    virtual void PostLine(const char* line) = 0;

    /// Asks the mission manager to check its missions again (whether each starts by itself).
    virtual void RecheckMissions() {}
    /// Tells every running mission of the event.
    virtual void NotifyMissions(MissionEvent, Handle_Z /*agent*/, Handle_Z /*volume*/) {}
    /// A mission of that record is running.
    virtual bool IsMissionRunning(const LevelMissionEntry*) { return false; }
    /// The running global mission of that record answers that it is available; false when none runs.
    virtual bool IsMissionAvailable(const LevelMissionEntry*) { return false; }
    /// A running mission keeps event volumes from firing.
    virtual bool MissionBlocksEventVolume() { return false; }
    /// A race or mission run is in progress.
    virtual bool IsRaceRunInProgress() { return false; }
    /// An online race runs (tornadoes then leave the animated items alone).
    virtual bool IsOnlineRaceRunning() { return false; }
    /// Stores the creature's respawn placement.
    virtual void SetRespawnPlacement(Handle_Z /*agent*/, const Vec3f& /*position*/, const Quat& /*rotation*/) {}
    /// Runs a console line now.
    virtual void RunLine(const char*) {}
    /// Plays every cut-scene record of the current level of that name (unless cut-scenes are
    /// switched off) under the father dummy when given; a match keeps the fade after it.
    virtual void PlayEventCutScene(const char* /*name*/, const char* /*father*/) {}
    /// Starts an animated world item (once).
    virtual void StartAnimatedItem(Handle_Z /*agent*/) {}
    /// Starts the weather event registered for the event node along the spline node's path; stops
    /// and drops it.
    virtual void StartWeatherEvent(Handle_Z /*splineNode*/, Handle_Z /*eventNode*/) {}
    virtual void StopWeatherEvent(Handle_Z /*eventNode*/) {}
    /// A hub volume joins the world: the career's hub list gets a record of that name for it,
    /// once. The hub script that follows finds it by name.
    virtual void CreateHubRecord(Handle_Z /*volume*/, const char* /*name*/) {}
    /// The hub volume leaves the world: its record goes.
    virtual void RemoveHubRecord(Handle_Z /*volume*/) {}

    static VolumeServices* Current() { return current; }
    /// Installs services (null takes them out).
    static void Install(VolumeServices* services) { current = services; }

private:
    static inline VolumeServices* current = nullptr;
};
