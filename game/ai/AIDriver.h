#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/ai/PathCursor.h"
#include "game/ai/RacerProgress.h"

#include <cstdint>

class MVehicle_G;
struct MissionInfo;
struct RaceContext;

/// An AI driver's pacing values: its skill tier, the time it aims to finish in and the time it
/// plans for, and the slowdown near the player. Times in seconds, speeds in m/s.
struct AIDriverProfile {
    /// The defaults before a race.
    void Init();
    /// The skill of a driver of that tier on grid row row with its fraction of the tier, for a
    /// course whose AI time for difficulty e is aiTime (never below 1 s).
    void SetSkill(int32_t index, int32_t givenTier, int32_t row, float fraction, float aiTime, int32_t e, float a,
                  float b);

    int32_t driverIndex = 0;
    float acceleration = 0.0f;
    float accelerationWork = 0.0f;
    float startAcceleration = 0.0f;
    float startTimer = 0.0f;
    float plannedDuration = 1.0f;
    float targetTime = 1.0f;
    float speedLimit = 0.0f;
    /// 1 / the remaining distance at the first paced frame; -1 until known (and while the player's
    /// chain distance, which tier 3 uses, is 0).
    float chainScale = -1.0f;
    float spareScale = -1.0f;
    /// 0 to 4; 5 before a race.
    int32_t tier = 5;
    float slowdownGain = 1.25f;
    float slowdownFloor = 0.1f;
    float courseValues[2] = {};
    float scheduleTimer = 0.0f;
    int32_t spareValues[2] = {};
    float strength = 1.0f;
    float lateness = 0.0f;
};

/// One place of the start grid: where and how a car stands, its row and column.
struct AIStartSlot {
    Vec3f position;
    Quat orientation;
    int32_t row = 0;
    int32_t column = 0;
};

/// One AI opponent of a race, bound to a vehicle agent: its place on the race's path chain (two
/// cursors), its pacing, its pose and its racer progress (kind 1, owner this record). One of the
/// AI manager's 32 fixed records; main thread. Metres, seconds.
struct AIDriver {
    static constexpr float kDefaultLength = 5.0f;
    static constexpr float kDefaultHalfWidth = 1.3f;
    static constexpr float kDefaultWidth = 2.6f;

    AIDriver() = default;
    AIDriver(const AIDriver&) = delete;
    AIDriver& operator=(const AIDriver&) = delete;

    /// The activation's defaults with that model, name text and index.
    void Init(int32_t model, int32_t givenNameText, int32_t index);
    /// Puts the driver on its grid place for the course, with its skill; aiTime is the course's AI
    /// time for the current difficulty.
    void Setup(const AIStartSlot& slot, const MissionInfo& givenCourse, int32_t givenTier, float fraction, float aiTime,
               const RaceContext& context);
    /// Both cursors on the race's chain, then the progress; a tier-3 driver scales by the player's
    /// chain distance.
    void AttachToChain(const MissionInfo& givenCourse, const RaceContext& context);
    /// Off the chain: cursors removed, gates reset, progress reset.
    void Reset(const RaceContext& context);
    /// The progress of the frame; a driver that just finished an offline race drives on to its
    /// parking place beside and beyond the finish, and the race's end timer starts.
    void UpdateProgress(float dt, const RaceContext& context);
    /// Reads the vehicle's dimensions once it is known.
    void SyncVehicle();
    /// The driver's vehicle agent, or null.
    MVehicle_G* Vehicle() const;

    int32_t followedCursor = -1;
    int32_t builtFromCursor = -1;
    uint8_t rebuildRequest = 1;
    int32_t mainCursor = -1;
    int32_t alternativeCursor = -1;
    PathCursor mainPath;
    PathCursor alternativePath;
    AIDriverProfile profile;
    /// Below 0 while no recovery is under way.
    float recoveryTimer = -1.0f;
    uint8_t recovering = 0;
    float stuckTimer = 0.0f;
    float vehicleLength = kDefaultLength;
    float vehicleHalfWidth = kDefaultHalfWidth;
    float vehicleWidth = kDefaultWidth;
    uint8_t dimensionsRead = 0;
    uint8_t heightSnap = 1;
    /// This frame's vehicle handles to avoid (entry 0 the player's) and the racer count.
    const Handle_Z* avoidance = nullptr;
    int32_t racerCount = 0;
    /// The motion estimate from the vehicle's positions.
    float previousFrameTime = 1000.0f;
    Vec3f previousPosition;
    Vec3f velocity;
    Vec3f acceleration;
    uint8_t integrated = 0;
    int32_t vehicleModel = 0;
    int32_t nameText = 0;
    Vec3f position;
    Vec3f previousKinematicPosition;
    Quat orientation;
    Vec3f forward{0.0f, 0.0f, 1.0f};
    Vec3f kinematicVelocity;
    uint8_t airborne = 0;
    const MissionInfo* course = nullptr;
    RacerProgress progress;
    Vec3f startPositionCopy;
    AIDriver* self = nullptr;
    int32_t driverIndex = 0;
    /// Made and stored by the AI cars' map objects, which also show it at the driver's pose.
    Handle_Z vehicle;
    float strength = 1.0f;
    float elastic[3] = {1.5f, 0.5f, 350.0f};
    uint8_t retired = 0;

    /// What the grid gave: the row and the tier fraction, and whether the AI time was derived
    /// from the route (the race gave none).
    int32_t gridRow = 0;
    int32_t gridPlace = 0;
    float tierFraction = 0.0f;
    float aiTime = 0.0f;
    uint8_t aiTimeDerived = 0;
};

/// The state of a driver parked after the finish (one past finished).
inline constexpr uint32_t kParkedState = 5;
