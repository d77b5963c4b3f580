#pragma once

#include "engine/kernel/Handle_Z.h"

#include <cstdint>

struct LevelMissionEntry;

/// What the trigger volumes ask of the game module, which lives above them: its players, its
/// interface layer, the level agent's suspension of play, the current level's missions and the
/// console lines it posts. The module installs its implementation at start-up and takes it out at
/// shutdown; without one the volumes see no player and post nothing. Main thread.
class VolumeServices {
public:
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

    static VolumeServices* Current() { return current; }
    /// Installs services (null takes them out).
    static void Install(VolumeServices* services) { current = services; }

private:
    static inline VolumeServices* current = nullptr;
};
