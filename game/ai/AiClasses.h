#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/ai/IAPathBlockManager.h"
#include "game/ai/IAManipulator_G.h"
#include "game/ai/PATH_ATV_MANAGER.h"
#include "game/ai/RacerProgress.h"

#include <cstdint>
#include <vector>

// The traffic's and the race status's managers in their least form; the AI drivers' manager, the
// grid path manager and the path-block manager have their own files. Created by the class manager;
// main thread.

class TrafficManipulator_G : public ObjectGame_Z {};
/// The race framework's status; in its least form its state (0 idle, 1 to 4 a race starting,
/// 5 racing, 6 and 7 ended) and the flag that keeps a mission to leave while idle, with what the
/// racers and the AI drivers read of the race: its clock, mission, scenario, difficulty, racers
/// and end timer.
class MissionStatus_G : public ObjectGame_Z {
public:
    static constexpr int32_t kRacingState = 5;
    /// Seconds the race goes on after the first AI driver's finish.
    static constexpr float kEndTimerSeconds = 600.0f;
    /// How racers of one kind (player, AI driver, helicopter) pass checkpoints.
    struct GateSetting {
        int32_t crossingMode = 0;
        float radius = RacerProgress::kStartRadius;
    };

    int32_t RaceState() const { return state; }
    float RaceClock() const { return raceTime; }
    /// The race being run; null when none.
    const MissionInfo* GetCurrentMission() const { return currentMission; }
    /// The current mission's scenario, -1 without one.
    int32_t Scenario() const { return currentMission != nullptr ? currentMission->raceScenario : -1; }
    /// 0 to 2.
    int32_t Difficulty() const { return difficulty; }
    bool IsOnlineRace() const { return state != 0 && state != 1 && online != 0; }
    RacerList& Racers() { return racers; }
    const RacerList& Racers() const { return racers; }
    /// Starts the end timer once: later calls keep it.
    void StartEndTimer()
    {
        if (endTimerStarted != 0)
            return;
        endTimer = kEndTimerSeconds;
        endTimerStarted = 1;
    }

    GateSetting gateSettings[3];
    /// The player's own racer record, in the racer list with the AI drivers'.
    RacerProgress ownRacer;
    float raceTime = 0.0f;
    const MissionInfo* currentMission = nullptr;
    int32_t difficulty = 0;
    uint8_t online = 0;
    RacerList racers;
    /// The racer that passed a checkpoint last this frame; cleared by the AI manager each frame.
    const RacerProgress* lastPasser = nullptr;
    float endTimer = 0.0f;
    uint8_t endTimerStarted = 0;
    /// Set by the AI manager when a knock-out puts the player out.
    uint8_t knockedOut = 0;

    /// Whether there is a mission or race to leave: the mission flag is set, or the state is
    /// past the idle states 0 and 1.
    bool HasMissionToLeave() const { return missionFlag != 0 || (state != 0 && state != 1); }
    /// Leaves the current mission or race: back to idle with the flag cleared, the weather's
    /// overrides and tornadoes gone. keepVehicle tells whether the caller gave an argument (a lent
    /// vehicle stays with the player).
    void QuitMission(bool keepVehicle);
    /// Starts the race at that index of the race list for a network player with an option: the
    /// race runs (state 2), and becomes the current race with its option.
    void StartRace(int32_t raceIndex, int32_t playerId, int32_t option, float clock = 0.0f);
    static constexpr int32_t kRunningState = 2;

    /// A race run is in progress: past the idle states and running.
    bool IsRaceRunInProgress() const { return state != 0 && state != 1 && running != 0; }

    int32_t state = 0;
    uint8_t missionFlag = 0;
    /// The world's weather manager, whose overrides and tornadoes a quit clears.
    Handle_Z weather;
    /// Set while the race runs.
    uint8_t running = 0;
    /// The number of quits, and whether the last one kept the vehicle.
    int32_t quitCount = 0;
    uint8_t lastQuitKeptVehicle = 0;
    /// The race last started (-1: none), its option and the player who started it.
    int32_t currentRace = -1;
    int32_t lastOption = 0;
    int32_t startPlayerId = -1;
    int32_t startCount = 0;
    /// The game clock when the race was started.
    float startClock = 0.0f;

    /// The end of the race as the test commands "1ST" to "4TH" force it: the ended and lost
    /// flags, the place (1 to 3), and where the race ends.
    uint8_t endedFlag = 0;
    uint8_t lostFlag = 0;
    int32_t place = 0;
    Vec3f endPosition;
    /// The race status that the race's end sets: the two progress indexes (and their last values),
    /// the finished flag, the flag the end clears, the state, the rank index among racerCount.
    struct RaceEnd {
        static constexpr int32_t kEndedState = 4;
        int32_t progress[2] = {};
        int32_t progressLast[2] = {};
        uint8_t finished = 0;
        uint8_t runningFlag = 0;
        int32_t state = 0;
        int32_t rankIndex = 0;
        int32_t racerCount = 1;
    };
    RaceEnd raceEnd;
    /// The race's time-limited entries (20 bytes each); flag 0x4 of an entry makes it timed.
    struct TimedEntry {
        static constexpr uint32_t kTimeLimited = 0x4;
        uint32_t flags = 0;
        float values[4] = {};
    };
    std::vector<TimedEntry> timedEntries;
    /// Sets the race status to its end with that rank index.
    void EndRace(int32_t rankIndex);
};
class StyleStatus_G : public ObjectGame_Z {};
