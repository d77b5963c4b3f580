/*
 * Plays the game side for volume tests: queries get simple answers, largely from public fields
 * that a test sets, and commands are appended to public vectors that it reads back. No command
 * acts on the agents, nodes or levels it is given. The records grow for as long as the object
 * lives, so a test with several volumes sees the calls of all of them in the order they were made.
 */
#pragma once

#include "game/agents/VolumeServices.h"

#include "engine/kernel/NameKey_Z.h"

#include <string>
#include <vector>

/// The game module's answers as a test sets them, and a record of what the volumes asked:
/// players are the agents listed at their index.
class FakeVolumeServices : public VolumeServices {
public:
    Handle_Z GetGamePlayer(int32_t index) override
    {
        // An index outside the list, negative ones included, gives an empty handle. The sign is
        // checked before the cast to size_t.
        return index >= 0 && static_cast<size_t>(index) < players.size() ? players[static_cast<size_t>(index)]
                                                                          : Handle_Z();
    }
    int32_t PlayerIndexOf(Handle_Z agent) override
    {
        for (size_t i = 0; i < players.size(); ++i)
            if (players[i] == agent)
                return static_cast<int32_t>(i);
        // -1 marks an agent that is not a player.
        return -1;
    }
    bool IsInterfaceBusy() override { return busy; }
    float GetPlayerGauge() override { return gauge; }
    float GetPlayerSpeed(Handle_Z) override { return speed; }
    bool IsGameplaySuspended() override { return suspended; }
    LevelMissionEntry* FindLevelMission(int32_t kind, int32_t number) override
    {
        // Kind and number are packed into one value, so kind 2 and number 5 are recorded as 205.
        // This is unambiguous for numbers from 0 to 99. The lookup itself finds nothing.
        asked.push_back(kind * 100 + number);
        return nullptr;
    }
    const LevelMissionEntry* FindConditionMission(const char*, const char* name) override
    {
        // The name is tested for null before a std::string is built from it, which would be
        // undefined otherwise. Even for RALLY the answer is null until a test sets
        // conditionMission.
        return name != nullptr && std::string(name) == "RALLY" ? conditionMission : nullptr;
    }
    // A single known level: the node key of "canyon" is level 2, and other keys give -1.
    int32_t FindLevelIndexOfNode(uint32_t nodeKey) override { return nodeKey == NameKeyOf("canyon") ? 2 : -1; }
    // One level can be open at a time; the default of -1 keeps level 2 closed.
    bool IsLevelOpen(int32_t levelIndex) override { return levelIndex == openLevel; }
    void AskLevelChangeMenu(Handle_Z, int32_t levelIndex) override { menus.push_back(levelIndex); }
    void StartLevelChange(Handle_Z, int32_t levelIndex) override { changes.push_back(levelIndex); }
    // Preloads (+), unloads (-) and plays share one list, so a test can check their order among
    // each other.
    void PreloadLevelRtc(const char* name) override { cutScenes.push_back(std::string("+") + name); }
    void UnloadLevelRtc(const char* name) override { cutScenes.push_back(std::string("-") + name); }
    void PostLine(const char* line) override { lines.emplace_back(line); }
    void NotifyMissions(MissionEvent event, Handle_Z agent, Handle_Z volume) override
    {
        missionEvents.push_back({event, agent, volume});
    }
    // The null check matters because running is null by default: without it, a volume with no
    // mission would match and count as running.
    bool IsMissionRunning(const LevelMissionEntry* record) override { return record != nullptr && record == running; }
    bool IsMissionAvailable(const LevelMissionEntry* record) override { return record != nullptr && record == available; }
    bool MissionBlocksEventVolume() override { return blocksEvents; }
    bool IsRaceRunInProgress() override { return raceRunning; }
    bool IsOnlineRaceRunning() override { return onlineRace; }
    void SetRespawnPlacement(Handle_Z agent, const Vec3f& position, const Quat&) override
    {
        // The rotation is dropped; tests can check the agent and the position only.
        respawns.push_back({agent, position});
    }
    void RunLine(const char* line) override { ranLines.emplace_back(line); }
    void PlayEventCutScene(const char* name, const char* father) override
    {
        // A null father leaves the second word out: "play BRIDGE" instead of "play BRIDGE
        // DUMMY_A".
        cutScenes.push_back(std::string("play ") + name + (father != nullptr ? std::string(" ") + father : ""));
    }
    void StartAnimatedItem(Handle_Z agent) override { startedItems.push_back(agent); }
    // Only the event node is kept, so that starts and stops can be compared by the same handle.
    void StartWeatherEvent(Handle_Z, Handle_Z eventNode) override { weather.push_back(eventNode); }
    void StopWeatherEvent(Handle_Z eventNode) override { stoppedWeather.push_back(eventNode); }

    std::vector<Handle_Z> players;
    bool busy = false;
    float gauge = 0.0f;
    float speed = 0.0f;
    bool suspended = false;
    std::vector<int32_t> asked;
    int32_t openLevel = -1;
    std::vector<int32_t> menus;
    std::vector<int32_t> changes;
    std::vector<std::string> cutScenes;
    std::vector<std::string> lines;
    struct MissionCall {
        MissionEvent event;
        Handle_Z agent;
        Handle_Z volume;
    };
    std::vector<MissionCall> missionEvents;
    const LevelMissionEntry* running = nullptr;
    const LevelMissionEntry* available = nullptr;
    const LevelMissionEntry* conditionMission = nullptr;
    bool blocksEvents = false;
    bool raceRunning = false;
    bool onlineRace = false;
    struct Respawn {
        Handle_Z agent;
        Vec3f position;
    };
    std::vector<Respawn> respawns;
    std::vector<std::string> ranLines;
    std::vector<Handle_Z> startedItems;
    std::vector<Handle_Z> weather;
    std::vector<Handle_Z> stoppedWeather;
};

