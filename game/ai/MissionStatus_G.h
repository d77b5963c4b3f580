#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/play/ObjectGame_Z.h"
#include "game/ai/RaceTrace.h"
#include "game/ai/RacerProgress.h"
#include "game/items/MissionInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class Node_Z;
class OnlineRaceObject;
class RaceStatusHost;
class WeatherManager_G;

/// The race in which the local player takes part: its state (0 idle, 1 preparing, 2 waiting for a
/// settled world, 3 the teleport, 4 the intro, 5 racing, 6 won, 7 lost), the time in that state,
/// the race clock, the player's racer record and the ranked racers, the start, checkpoints and
/// finish, the start options (weather and time of day along the race), and what the racers and
/// the AI drivers read of it. One game-wide manager among the world managers; the scheduler runs
/// its Update once a frame; the game module gives it its host. Seconds and metres; main thread.
class MissionStatus_G : public ObjectGame_Z {
public:
    enum State : int32_t {
        kIdle = 0,
        kPrepare = 1,
        kStartWait = 2,
        kTeleport = 3,
        kIntro = 4,
        kRacing = 5,
        kWon = 6,
        kLost = 7,
    };
    static constexpr int32_t kRacingState = kRacing;
    static constexpr int32_t kRunningState = kStartWait;
    /// Seconds the race goes on after the first AI driver's finish.
    static constexpr float kEndTimerSeconds = 600.0f;
    /// The race clock while the race is being started, and its value right after the start.
    static constexpr float kStartingClock = -15.0f;
    static constexpr float kStartClock = -10.0f;
    static constexpr float kIntroSeconds = 3.0f;
    static constexpr float kMinAverageSpeed = 10.0f;
    static constexpr int32_t kMaxOutline = 128;

    /// How racers of one kind (player, AI driver, helicopter) pass checkpoints.
    struct GateSetting {
        int32_t crossingMode = 0;
        float radius = RacerProgress::kStartRadius;
    };
    /// One weather quantity along the race: on, its value at the start and at the finish.
    struct WeatherBlock {
        uint8_t enabled = 0;
        float start = 0.0f;
        float end = 0.0f;
    };
    /// The weather blocks, in the order the log prints them.
    enum WeatherQuantity : int32_t { kSand, kCloud, kWind, kEighth, kRain, kSnow, kTimeOfDay, kFog, kWeatherCount };

    void Init() override;
    void Reinit() override;
    /// Settle clock, StepStates, then the race trace's sample.
    void Update(float dt) override;

    /// Runs the handler of the state with dt, again while a handler changes the state; nothing
    /// while the dynamics are paused.
    void StepStates(float dt);
    /// Runs "PrintFreeMem"; a new state clears the time in state, leaves state 4 with the race-start
    /// action and runs its entry action (none above 7).
    void SetState(int32_t newState);

    int32_t RaceState() const { return state; }
    float RaceClock() const { return raceTime; }
    bool IsRunning() const { return state != kIdle && state != kPrepare; }
    bool IsOnlineRace() const { return IsRunning() && online != 0; }
    /// The race list's record at the race index; null for no list or an index outside it. Tools
    /// without a host give the record in currentMission.
    const MissionInfo* GetCurrentMission() const;
    /// The current mission's scenario, -1 without one.
    int32_t Scenario() const
    {
        const MissionInfo* mission = GetCurrentMission();
        return mission != nullptr ? mission->raceScenario : -1;
    }
    /// 0 to 2.
    int32_t Difficulty() const { return difficulty; }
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
    bool LevelChanged() const;
    /// Ground-plane start, checkpoints and finish, at most 128 (the finish left out when the rest
    /// fill them); 0 when no race runs.
    int32_t GetRaceOutline(Vec3f* out) const;
    /// The music category of the race for the music manager: 0 when no race runs, else by
    /// scenario and race mode; -1 for none.
    int32_t GetMusicCategory() const;
    /// Offline the finish; false when no race runs (online races answer through their race object,
    /// which comes with them).
    bool GetRaceTarget(Vec3f& out) const;
    /// Ground-plane distance from the point to the race target; 0 online, idle or without one.
    float DistanceToRaceTarget(const Vec3f& point) const;
    /// Offline the racer list's rank-changed flag.
    bool RankChanged() const { return online == 0 && racers.rankChanged != 0; }
    /// Replace the start or the finish when online matches the race's own online flag.
    void SetStartPoint(const Vec3f& point, bool onlineRace)
    {
        if (onlineRace == (online != 0))
            startPoint = point;
    }
    void SetEndPoint(const Vec3f& point, bool onlineRace)
    {
        if (onlineRace == (online != 0))
            endPoint = point;
    }
    /// The racer state of the racer just behind the player; 0 without one.
    int32_t GetRacerBehindState() const;
    /// The HUD's racers: the racer just ahead of the player, the leader (null when it is the racer
    /// ahead), the player, the racer just behind; null for a missing one.
    void FillHudRacers();
    /// The HUD's pair: the racer just ahead and the leader.
    void FillHudPair();
    /// The HUD's pair at a split: the other racer that passed it last and the one that passed it
    /// first (only positive split times count).
    void FillSplitPair(int32_t index);
    /// Checkpoint i, or the finish past the last checkpoint.
    void GetCheckpointOrEnd(int32_t i, Vec3f& out) const;
    float DistanceToEnd(const Vec3f& point) const;
    /// Through the host's vehicle check; false without a host or a race.
    bool IsPlayerVehicleAllowed() const;
    /// Where the player's vehicle goes while the race is being started (states 2 to 4 only).
    bool GetStartPose(Vec3f& position, Quat& rotation) const;
    /// The career points of a discovery point found: 100, never past kMaxCareerPoints.
    void AddDiscoveryBonus() { AddCareerPoints(kDiscoveryBonus); }
    /// The focus choice, without a caller in the game: positionAtBegin follows the leading racer
    /// (focusIndex 0) or player 0 (-1); every 2 s the choice is made again, the player when leading
    /// or racing alone. Nothing without the AI manager.
    void UpdateFocus(float dt);

    /// The offline race start of the race at that index of the race list: false when a race runs,
    /// without a race list, or for an index outside it (the state stays).
    bool StartRace(int32_t raceIndex, uint64_t startMilliseconds, int32_t extraArg);
    /// The part both starts share; false when a race runs and the restart lock is set.
    bool BeginRace(const Vec3f& finish, const Vec3f& start, bool onlineRace, float length,
                   uint64_t startMilliseconds);
    /// The online race set-up from the replicated race object, into state 1 (an offline race that
    /// runs is quit first). False, the state unchanged, while a member it needs has not arrived,
    /// and, with one log line, for a race object whose values are out of range.
    bool StartOnlineRace(const OnlineRaceObject& race);
    /// Takes the race index from the race object: true for one of the level's races, or when a
    /// complete description makes a new race of the list.
    bool SyncOnlineRaceIndex(const OnlineRaceObject& race);
    /// The local player's place on the online start grid; false when the slot lies outside it or
    /// a value it needs has not arrived.
    bool GetOnlineGridPlace(Vec3f& position, Quat& rotation) const;
    /// Whether the race object's values are fit to start a race: counts within the points
    /// received, finite coordinates, bytes in range. why names the first fault.
    static bool CheckOnlineRace(const OnlineRaceObject& race, const char*& why);
    /// Writes the mission's weather options as the weather manager's overrides.
    void ApplyWeatherOptions(const MissionInfo& mission, WeatherManager_G* manager);
    void ApplyTimeOfDayOption(const MissionInfo& mission, WeatherManager_G* manager);
    /// The online race's weather from the race object's replicated hour (0 to 255) and weather
    /// code: codes 0 to 9 are presets, others the mission's own options; hours 0 to 23 set the
    /// time of day, later ones leave the mission's own time option. Negative: not arrived yet,
    /// nothing changes.
    void ApplyOnlineWeather(int32_t hour, int32_t weatherCode, WeatherManager_G* manager);
    /// The weather along the race from the player's progress from start to finish.
    void UpdateRaceWeather(WeatherManager_G* manager, const Vec3f& playerPosition);
    /// Appends the short text of a start-option word; true.
    static bool FormatStartOptions(uint32_t word, std::string& text);
    /// Reveals the map around the start, the finish and the checkpoints.
    bool RevealRaceArea(const Vec3f& start, const Vec3f& finish, const DynArray_Z<Vec3f, 32>& checkpoints);
    /// The gate settings of a race of that scenario: all modes 1; radius 15 for the player and
    /// the AI drivers in scenarios 7 and 8, else 25.
    void FillGateSettings(int32_t raceScenario);
    static bool IsBajaScenario(int32_t raceScenario) { return raceScenario == 7 || raceScenario == 8; }

    /// Whether there is a mission or race to leave: the mission flag is set, or the state is
    /// past the idle states 0 and 1.
    bool HasMissionToLeave() const { return missionFlag != 0 || (state != 0 && state != 1); }
    /// Leaves the current mission or race: the mission flag cleared, the weather's overrides and
    /// tornadoes gone; a running race also undoes what its start did (props and decor put back,
    /// traffic on, its gate offered again, its popping checkpoints hidden, its road marks cleared,
    /// the drivers and the world's flagged agents reset, the map's notice, fog and page, the end
    /// screen when idle, the level's conditions) and goes back to idle with the restart lock set. giveBack tells whether
    /// the caller gave an argument. False when no race ran or a part of the game is missing.
    bool QuitMission(bool giveBack);
    /// A race run is in progress: past the idle states and running.
    bool IsRaceRunInProgress() const { return state != 0 && state != 1 && running != 0; }
    /// Sets the race status to its end with that rank index.
    void EndRace(int32_t rankIndex);

    /// One win or lose condition: it holds when mask is not 0 and every bit of mask is set in the
    /// word (in its complement when negate is set); a timed one only once elapsed reached delay.
    struct ConditionEntry {
        uint8_t negate = 0;
        uint32_t mask = 0;
        uint8_t timed = 0;
        float elapsed = 0.0f;
        float delay = 0.0f;
    };
    /// The end conditions of the race's scenario, and the members they read, set afresh.
    void SetupEndConditions();
    void AddWinCondition(uint32_t mask);
    void AddLoseCondition(uint32_t mask);
    /// The entry test; a timed entry's elapsed time grows by dt while its mask matches.
    static bool ConditionHolds(ConditionEntry& entry, uint32_t word, float dt);
    void ClearConditions(uint32_t mask) { conditions &= ~mask; }
    /// The last step of a racing frame: the condition bits, the win check, then the lose check,
    /// and the ending in the frame the race is won or lost.
    void UpdateConditions(float dt);
    /// The next check sees every bit set before its win check (a forced win at that rank).
    void ForceEnd(int32_t forcedRankValue)
    {
        forcedEnd = 1;
        forcedRank = forcedRankValue;
    }
    /// The next check sets every bit after its win check (a forced loss).
    void RequestConditionReset() { resetConditions = 1; }
    /// Clears bit 0x4 in every entry's mask.
    static void DropTimeConditions(std::vector<ConditionEntry>& list);
    /// 2147483647 - trunc(time x 100).
    static uint32_t ScoreFromTime(float time);
    /// What the race's end writes once: results, career, save and the end screen.
    void ApplyEnding();
    /// The career result of a won race; false when the medal is no better than the best.
    bool ApplyCareerResult(MissionInfo& mission);
    /// The challenge result of a won race: the level-0 reward once; false when already won.
    bool ApplyChallengeResult(MissionInfo& mission);
    /// The tutorial result of a won race: its hub becomes the last tutorial hub; false when no
    /// hub lists the race.
    bool ApplyTutorialResult();
    /// Resets the agent of every node under root (root included) whose flag bit 0 is set,
    /// depth first, children before siblings; the number of agents reset.
    static int32_t ResetFlaggedAgents(Node_Z* root);
    /// Adds points to the career points, which never pass kMaxCareerPoints.
    void AddCareerPoints(float points);
    /// The race wants the local player's vehicle moved: kept until the vehicle takes it.
    void RequestPlayerRespawn(const Vec3f& position, const Quat& rotation);
    /// The pending respawn point of the local player; taking it ends the request. False, the
    /// outputs untouched, while none is pending.
    bool TakePlayerRespawn(Vec3f& position, Quat& rotation);
    bool IsPlayerRespawnPending() const { return playerRespawnPending != 0; }
    /// Scenario 13: a car touched for the first time retires its driver and counts as caught.
    /// The driver's index, -1 when nothing happened.
    int32_t OnCarCaught(const Handle_Z& vehicle);
    /// The handler of states 6 and 7.
    void UpdateFinished(float dt);
    /// Reports the local player's place in a ranked online race to its leaderboard (points 10
    /// per racer behind), keeping the race's best online time; false when an entry is missing,
    /// its rank lies outside the grid, its time is 0 or past 40 bits, or no writer took it.
    bool SendLeaderboardReport();
    /// The report of the ranked online race has been made.
    uint8_t leaderboardReported = 0;

    static constexpr uint32_t kMaxCareerPoints = 99999999;
    static constexpr float kDiscoveryBonus = 100.0f;
    /// Seconds between two focus choices.
    static constexpr float kFocusSeconds = 2.0f;
    /// Hub kinds of a race (as the career tells them): tutorial, career, challenge, none.
    enum HubKind : int32_t { kTutorialHub = 0, kCareerHub = 1, kChallengeHub = 2, kNoHub = 3 };
    /// The mission HUD's end screen as the ending writes it.
    struct EndScreen {
        int32_t message = -1;
        float displayTime = 0.0f;
        uint8_t onlineByte = 0;
        uint8_t menuInput = 0;
        float raceTime = 0.0f;
    };
    std::vector<ConditionEntry> winConditions;
    std::vector<ConditionEntry> loseConditions;
    std::vector<Handle_Z> caught;
    float leadDistance = 1e16f;
    uint32_t conditionScratchA = 0;
    uint32_t conditionScratchB = 0;
    uint8_t forcedEnd = 0;
    int32_t forcedRank = 0;
    uint8_t resetConditions = 0;
    /// The race's hub kind; the career sets it when it starts one of its races.
    int32_t hubKind = kNoHub;
    int32_t lastWonIndex = 0;
    uint32_t lastScore = 0;
    /// The career's values that a won race pays (least records: the career reads them).
    uint32_t careerPoints = 0;
    int32_t improvedMedals = 0;
    uint8_t challengeRewardGiven = 0;
    uint8_t wonWithoutRecovery = 0;
    uint8_t wonWithGpsHidden = 0;
    int32_t saves = 0;
    EndScreen endScreen;

    /// The game around the race; null in tools, which drive the steps themselves.
    RaceStatusHost* host = nullptr;
    GateSetting gateSettings[3];
    float timeInState = 0.0f;
    int32_t state = 0;
    int32_t levelAtStart = 0;
    /// Seconds since the world stream last had pending work.
    float settleClock = 0.0f;
    uint8_t vehicleRecovered = 0;
    /// Set at the race's begin; cleared in the racing state once the 3D GPS arrows are shown.
    uint8_t gpsHiddenRun = 0;
    uint8_t quitFlag = 0;
    /// Where the player is placed (the race's start with the terrain height), and how.
    Vec3f returnPosition;
    Quat returnRotation;
    /// The respawn point the race gives the local player's vehicle, while pending.
    uint8_t playerRespawnPending = 0;
    Vec3f playerRespawnPosition;
    Quat playerRespawnRotation;
    /// The player's own racer record, in the racer list with the AI drivers'.
    RacerProgress ownRacer;
    /// The race clock and its companions: metres driven, straight distance to the finish, the
    /// clock, the estimated seconds to the finish and the average speed.
    float distanceDriven = 0.0f;
    float distanceToEnd = 0.0f;
    float raceTime = 0.0f;
    float timeToEnd = 0.0f;
    float averageSpeed = 0.0f;
    Vec3f startPoint;
    Vec3f endPoint;
    int32_t rank = 0;
    int32_t previousRank = 0;
    /// Set by the AI manager when a knock-out puts the player out.
    uint8_t knockedOut = 0;
    int32_t scenario = 1;
    int32_t raceMode = 0;
    int32_t racerKind = 0;
    int32_t racerCount = 0;
    /// The focus choice's countdown, the position it follows (the player's at the race's begin)
    /// and whom: 0 the leading racer, -1 the player.
    float focusTimer = 0.0f;
    Vec3f positionAtBegin;
    int32_t focusIndex = 0;
    int32_t lapCount = 0;
    std::string missionName;
    /// The start-option flag word of the race.
    uint32_t startOptions = 0;
    WeatherBlock weatherBlocks[kWeatherCount];
    /// The highest progress along the race the time of day reached.
    float todProgress = 0.0f;
    uint8_t timeLimited = 0;
    float timeLeft = 0.0f;
    float timeLimit = 0.0f;
    float checkpointBonus = 0.0f;
    int32_t catchCount = 0;
    int32_t catchTarget = 0;
    std::vector<float> checkpointBonuses;
    uint32_t conditions = 0;
    /// Filled for the HUD by FillHudRacers, FillHudPair and FillSplitPair.
    const RacerProgress* hudRacers[4] = {};
    const RacerProgress* hudPair[2] = {};
    DynArray_Z<Vec3f, 32> checkpoints;
    DynArray_Z<int32_t, 32> checkpointExtra;
    uint8_t online = 0;
    /// Online: the network id of the replicated race object.
    uint32_t raceObject = 0;
    /// 0 while a race may be begun again over a running one; all ones after a quit.
    uint32_t restartLock = 0;
    /// Milliseconds of the network clock when the race started.
    uint64_t raceStart = 0;
    RacerList racers;
    /// Tools without a host give the race here.
    const MissionInfo* currentMission = nullptr;
    int32_t difficulty = 0;
    /// The racer that passed a checkpoint last this frame; cleared by the AI manager each frame.
    const RacerProgress* lastPasser = nullptr;
    float endTimer = 0.0f;
    uint8_t endTimerStarted = 0;

    uint8_t missionFlag = 0;
    /// The world's weather manager, whose overrides and tornadoes a start writes and a quit clears.
    Handle_Z weather;
    /// The world's AI drivers' manager, which a start fills.
    Handle_Z drivers;
    /// Set while the race runs.
    uint8_t running = 0;
    /// The number of quits, and whether the last one kept the vehicle.
    int32_t quitCount = 0;
    uint8_t lastQuitKeptVehicle = 0;
    /// The index of the race in the level's race list (-1: none), the start's extra argument (the
    /// medal level a career race is run for) and the number of starts.
    int32_t currentRace = -1;
    int32_t lastOption = 0;
    int32_t startCount = 0;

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
    /// "RaceTrace": sampled at the end of every Update.
    RaceTrace trace;
    /// "WaitRaceEnd": holds the scripts until the race run is done or that many frames passed.
    void WaitRaceEnd(int32_t maxFrames);
    /// The race has ended (or runs without the autopilot, which alone could end it) and every AI
    /// driver has finished or retired.
    bool IsRaceRunDone() const;
    /// Frames left of "WaitRaceEnd"; -1 when no script waits.
    int32_t waitFrames = -1;

private:
    void RunHandler(int32_t s, float dt);
    void Prepare();
    void StartWait();
    void Teleport();
    void Intro(float dt);
    void Racing(float dt);
    void RaceStartAction();
    void EnterState(int32_t newState);
    void UpdateRaceClock(float dt, const Vec3f& playerPosition, const Vec3f& playerVelocity);
    void UpdateRanks(float dt, const Vec3f& playerPosition);
    /// Has the host build the world around the start before the grid is laid out on it.
    void SettleWorldAtStart(const MissionInfo& mission);
    void PlaceDrivers(const MissionInfo& mission);
    /// Scenario 11: the player's checkpoints within 5 m of where it starts count as passed.
    void CountStartCheckpoints();
    // The online race's states (MissionStatus_G_Online.cpp).
    const OnlineRaceObject* OnlineRace() const;
    void BeginOnlineRace();
    void OnlineTeleport();
    void PlaceOnOnlineGrid();
    void MarkRaceRoads(const MissionInfo& mission);
    /// The online part of a quit: the race's list entry freed when it was added for this game,
    /// the player's own vehicle back, the free-ride session joined again, the departure notices
    /// released and the race status bytes cleared. Needs the host.
    void LeaveOnlineRace(std::vector<MissionInfo>& list);
    WeatherManager_G* Weather() const;
    /// Player 0's position into out when there is one.
    void TakePlayerPosition(Vec3f& out) const;
};

/// The time-of-day table of the start options (fractions of the day) and the fog table.
inline constexpr float kStartOptionTimes[4] = {0.292f, 0.458f, 0.6667f, 0.9f};
inline constexpr float kStartOptionFogs[4] = {0.0f, 0.33f, 0.66f, 1.0f};

/// The race status as "WriteGameLog" lists it: the state, time in state and settle clock, the
/// race and its clocks, the start options and their weather blocks, and the condition bits.
std::string RaceStatusText(const MissionStatus_G& status);
