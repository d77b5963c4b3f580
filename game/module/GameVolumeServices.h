#pragma once

#include "game/agents/VolumeServices.h"

#include <string>
#include <vector>

class ScriptManager_G;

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
    /// 0 until the player's vehicle reports its speed: a waiting player is never too fast.
    float GetPlayerSpeed(Handle_Z player) override;
    bool IsGameplaySuspended() override;
    LevelMissionEntry* FindLevelMission(int32_t kind, int32_t number) override;
    const LevelMissionEntry* FindConditionMission(const char* condition, const char* name) override;
    int32_t FindLevelIndexOfNode(uint32_t nodeKey) override;
    bool IsLevelOpen(int32_t levelIndex) override;
    void AskLevelChangeMenu(Handle_Z volume, int32_t levelIndex) override;
    void StartLevelChange(Handle_Z volumeNode, int32_t levelIndex) override;
    /// The level's cut-scene of that name counts as loaded (once); an unknown name loads nothing.
    void PreloadLevelRtc(const char* name) override;
    void UnloadLevelRtc(const char* name) override;
    const std::vector<std::string>& PreloadedCutScenes() const { return preloaded; }
    void PostLine(const char* line) override;

    /// The command that asks player 0's vehicle for the level-change menu.
    static constexpr int32_t kLevelMenuCommand = 15;
    /// The fade to black before a level change and the delay of the level agent's message.
    static constexpr float kLevelChangeFadeSeconds = 0.3f;

private:
    ScriptManager_G& module;
    /// The current level's cut-scenes that a volume keeps loaded; the cut-scene players load them
    /// for real once they exist.
    std::vector<std::string> preloaded;
};
