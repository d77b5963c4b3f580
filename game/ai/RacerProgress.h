#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Vec3f.h"
#include "game/ai/PathCursor.h"
#include "game/ai/RaceContext.h"

#include <cstdint>

struct AIDriver;
struct MissionInfo;
class MVehicle_G;

/// One racer's progress through a race (the player, an AI driver or the race helicopter): the
/// checkpoints and laps passed with a split time at each, the remaining distance to the finish and
/// the rank. Owned by the race status (the player's) or by its AI driver; the racer list only
/// points to it. Positions in metres, times in seconds; distances are planar (x and z). Main thread.
struct RacerProgress {
    static constexpr int32_t kPlayer = 0;
    static constexpr int32_t kAIDriver = 1;
    static constexpr int32_t kHelicopter = 2;
    /// Update results; 4 and above count as finished for the ranking.
    static constexpr uint32_t kNothing = 0;
    static constexpr uint32_t kCheckpoint = 2;
    static constexpr uint32_t kLap = 3;
    static constexpr uint32_t kFinished = 4;
    static constexpr float kUnknownRemaining = 1e16f;
    static constexpr float kStartRadius = 20.0f;
    static constexpr size_t kNameBytes = 32;
    /// A gate: x and z of one end, x and z of the other.
    struct Gate {
        float ends[4] = {};
    };

    RacerProgress() { Init(0); }
    RacerProgress(const RacerProgress&) = delete;
    RacerProgress& operator=(const RacerProgress&) = delete;

    /// The defaults: no cursor, no name, empty lists, remaining unknown, unbound. id breaks ties of
    /// the race order and stays for the record's life.
    void Init(uint32_t id);
    /// Takes the cursor off the chain and resets the path cursor's gates.
    void Reset();
    /// The common part of the course set-ups; the first start fixes kind and owner.
    bool Start(int32_t kind, AIDriver* owner, const Vec3f& at);
    /// Set-up from a race description: checkpoints, laps, splits, course length.
    bool SetCourse(const Vec3f& at, const MissionInfo& course, AIDriver* owner, int32_t kind, const RaceContext& given);
    /// Set-up for an online race, whose checkpoints the server follows: from at to the finish,
    /// online progress (crossing mode 2).
    void SetOnlineCourse(const Vec3f& at, const Vec3f& finish, const RaceContext& given);
    /// Puts the racer on the race's chain and measures its remaining distance.
    void AttachToChain(uint8_t player, const MissionInfo& course);
    /// The gates of crossing mode 1, with the given radius for a race of the race editor.
    void BuildGates(float radius, const MissionInfo& mission);
    /// The per-frame progress (the owner writes position first): 0, 2, 3 or 4; 0 and nothing
    /// changed once every passage is made. early takes 0.0001 s off the split.
    uint32_t Update(float dt, bool early);
    bool HasPassedCheckpoint() const;
    /// Checkpoint index of the race (the finish at the end of each lap); true at a lap's first.
    bool GetCheckpoint(int32_t index, Vec3f& out) const;
    float EstimateRemaining(const Vec3f& from) const;
    void UpdateRemaining();
    /// The chain distance from the cursor to the chain's end; 0 without a cursor.
    float GetChainRemaining() const;
    /// The name; the player's is the signed-in gamer's, else text 1262.
    const char* GetName();
    /// The vehicle whose pilot reacts: the player's or the owner driver's; null for others.
    MVehicle_G* Vehicle() const;
    void PlayFinishAnimation();
    /// The race order: a ahead of b. Finished racers by their last split, running ones by their
    /// remaining distance, ties by id.
    static bool IsAhead(const RacerProgress& a, const RacerProgress& b);

    float GateWidth(int32_t gate) const;
    int32_t IndexInLap() const { return perLapCount > 0 ? passed % perLapCount : 0; }
    bool IsFinished() const { return state >= kFinished; }
    float LastSplit() const { return checkpointTotal > 0 ? splits[uint32_t(checkpointTotal - 1)] : 0.0f; }

    uint8_t forcedPassage = 0;
    uint8_t forcedCompanion = 0;
    uint8_t playerFlag = 0;
    int32_t cursor = -1;
    PathCursor pathCursor;
    char name[kNameBytes] = {};
    uint32_t state = kNothing;
    uint8_t finished = 0;
    uint8_t unbound = 1;
    Vec3f previousPosition;
    Vec3f position;
    Vec3f displacement;
    Vec3f nextCheckpoint;
    Vec3f finishPosition;
    Vec3f startPosition;
    float courseLength = 0.0f;
    /// 0 distance to the checkpoint, 1 crossing of a gate, 2 online progress.
    int32_t crossingMode = 0;
    DynArray_Z<Vec3f, 8> checkpoints;
    DynArray_Z<Gate, 8> gates;
    DynArray_Z<float, 8> splits;
    float crossingRadius = kStartRadius;
    int32_t kind = kPlayer;
    AIDriver* owner = nullptr;
    int32_t checkpointTotal = 0;
    int32_t perLapCount = 0;
    int32_t finishIndex = 0;
    int32_t passed = 0;
    int32_t lap = 0;
    int32_t lapCount = 0;
    float remaining = kUnknownRemaining;
    int32_t rank = -1;
    float reactionDelay = 0.0f;
    /// Breaks ties of the race order (the player 0, driver i 1 + i).
    uint32_t id = 0;
    /// What the record asks of the game; set by the course set-ups.
    const RaceContext* context = nullptr;

private:
    void ComputeCourseLength();
};

/// All racers of a race in race order after each ranking, leader first; owned by the race status.
struct RacerList {
    DynArray_Z<RacerProgress*, 8> racers;
    int32_t finishedCount = 0;
    uint8_t rankChanged = 0;

    uint32_t Count() const { return racers.GetCount(); }
    void Remove(const RacerProgress* racer);
};

/// Ranks the list once a frame: ranks from the previous order (reactions of the racers that moved),
/// the finished count, then the list sorted leader first.
void RankRacers(RacerList& list);
/// The mover's pilot reacts to passing or being passed by its neighbour (delta: new rank - old).
void NotifyRankChange(RacerProgress& neighbour, RacerProgress& mover, int32_t delta);
int32_t FindPlayerRacerIndex(const RacerList& list);
RacerProgress* FindPlayerRacer(const RacerList& list);
/// The local player's vehicle: the first vehicle agent that a local player drives; null when none.
MVehicle_G* FindLocalPlayerVehicle();
/// Racers from the first while they are finished.
int32_t CountFinishedAtHead(const RacerList& list);
