#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "game/ai/PathCursor.h"
#include "game/ai/RacerProgress.h"

#include <cstdint>

class MVehicle_G;
struct MissionInfo;
struct RaceContext;

struct AIPaceInput;
struct AIMotionWorld;
struct ZoneValueSet;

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
    /// The catch-up factor e of the last frame near the player (1 elsewhere).
    float catchUp = 1.0f;

    /// Pace: the target speed (the speed limit after the acceleration step) and, in routeChoice,
    /// the cursor to follow (0 main, 1 alternative).
    float Pace(const AIPaceInput& in, int32_t& routeChoice);
    /// The acceleration of the frame and the catch-up near the player; f the fraction left.
    void UpdateAcceleration(const AIPaceInput& in, float f);
    /// The correction of the plan every 5 s; r the remaining time, updated.
    void CorrectSchedule(const AIPaceInput& in, float f, bool correctEarly, float& r);
};

/// What the pacing of one frame reads: the driver's remaining distance and rank, the gap to the
/// player along the route (positive: the driver is ahead, 0 without a race status) and the
/// straight distance to it, the race clock, the planar speed, and the vehicle values mixed by the
/// road under the driver (km/h and seconds from 0 to 100 km/h).
struct AIPaceInput {
    float dt = 0.0f;
    float remaining = 0.0f;
    int32_t rank = 0;
    float gap = 0.0f;
    float playerDistance = 0.0f;
    float raceClock = 0.0f;
    float planarSpeed = 0.0f;
    bool hasVehicle = true;
    /// The road share m under the driver (1.0 without a road).
    float roadMix = 1.0f;
    /// The driver's vehicle's 0-100 times on and away from roads.
    float ownZeroTo100[2] = {5.0f, 5.0f};
    /// The player's vehicle: top speeds (km/h) and 0-100 times, on and away from roads; its speed.
    float playerTopSpeed[2] = {0.0f, 0.0f};
    float playerZeroTo100[2] = {0.0f, 0.0f};
    float playerSpeed = 0.0f;
};

/// One point of a driver's local path: its place, its free lateral interval (negative: left),
/// the unit direction to the next point, the segment's length and the distance along the path
/// at its end.
struct AIPathPoint {
    float x = 0.0f;
    float z = 0.0f;
    float lo = 0.0f;
    float hi = 0.0f;
    float dirX = 0.0f;
    float dirZ = 1.0f;
    float length = 0.0f;
    float along = 0.0f;
};

/// One entry of the curves ahead: where it turns, by how many degrees, over what length.
struct AICurveEntry {
    float x = 0.0f;
    float z = 0.0f;
    float angle = 0.0f;
    float length = 0.0f;
};

/// A blocked lateral interval at a path point: the box or vehicle it comes from (type 2 drive
/// over, 3 drive around when there is room, 4 a solid obstacle) and its stretch along the path.
struct AIObstacle {
    float low = 0.0f;
    float high = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    int32_t type = 4;
    int32_t point = 0;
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

    /// Speed toward the target T over dt (finished drivers slow to their parking place), then the
    /// velocity toward the aim point.
    void Accelerate(float dt, float target, const AIMotionWorld& world);
    void UpdateVelocity(float dt, float speed, const AIMotionWorld& world);
    /// The limit of the curves ahead, or a negative value for none.
    float CurveSpeedLimit();
    /// The visual body lean from the motion estimate's acceleration.
    void UpdateLean(float dt, bool twoWheeler);
    void ResetLean();
    /// Recovery idle: timers, flags, reset spot and orientation cleared.
    void ClearRecovery();
    /// The pose the vehicle is shown at: the orientation with the body lean.
    Quat ShownRotation() const { return Quat::Mul(orientation, lean); }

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

    // The local path, its corridor and the aim point.
    static constexpr int32_t kPathPoints = 50;
    static constexpr int32_t kCurveEntries = 30;
    /// Segments of the local path; -1 when invalid.
    int32_t pathCount = -1;
    AIPathPoint path[kPathPoints];
    AIPathPoint previousPath[kPathPoints];
    Vec3f pathTarget;
    /// The distance covered since the cursors were last moved.
    float cursorTravel = 0.0f;
    int32_t checkpointWatch = 0;
    Vec3f aimPoint;
    AICurveEntry curves[kCurveEntries];
    int32_t curveCount = 0;
    /// The static obstacles found when the path was last rebuilt.
    DynArray_Z<AIObstacle, 8> obstacleCache;
    uint8_t follow = 0;
    float followSpeed = 0.0f;
    float followTimer = 0.0f;

    // The kinematic motion.
    Vec3f groundNormal{0.0f, 1.0f, 0.0f};
    Quat lean;
    float leanAngles[3] = {};
    float leanRates[3] = {};
    float speedTable[20] = {};
    /// Set while a tornado lifts the car.
    uint8_t lifted = 0;

    // Wreck detection and recovery.
    Vec3f resetSpot;
    Vec3f resetDirection;
    Quat resetOrientation;
    /// Seconds spent crawling; -1 while moving.
    float slowTimer = -1.0f;
    uint8_t stuck = 0;
    uint8_t checkpointResetWait = 0;
    uint8_t reversing = 0;
    float reverseTimer = 0.0f;
    float waitTimer = 0.0f;
    /// The recovery state as the drive log shows it: 0 idle, 1 reversing, 2 crash delay,
    /// 3 checkpoint wait, 4 recovering.
    int32_t RecoveryState() const;
};

/// The vehicle parameter entries the kinematic motion reads (ours: the catalogue's blocks hold
/// them beside the top speeds and 0-100 times): the maximum climbing angle in degrees, and the
/// surface parameter (above 0.5 the driver rides on the generated world's surface field).
inline constexpr int32_t kClimbAngleParam = 620;
inline constexpr int32_t kSurfaceParam = 621;
/// The climbing angle of a vehicle whose block gives none within (0, 90] degrees (radians).
inline constexpr float kDefaultClimbAngle = 0.61086524f;

/// What the kinematic motion reads of the world around a driver: the nearest tornado (its
/// distance and radius), whether the vehicle exists and its maximum climbing angle (radians).
struct AIMotionWorld {
    bool hasVehicle = false;
    float climbAngle = kDefaultClimbAngle;
    float tornadoDistance = 1e30f;
    float tornadoRadius = 0.0f;
    /// The vehicle's damage and weight sets, raised while a tornado lifts it; null without one.
    ZoneValueSet* damageSets = nullptr;
};

/// The speed table: maximum speed (m/s) by curve radius in steps of 5 m.
void FillSpeedTable(float (&table)[20]);
/// One spring of the body lean: angle and rate driven by input, damped, the angle held within
/// limit (degrees).
void LeanSpring(float dt, float input, float gain, float damping, float limit, float& angle, float& rate);

/// The state of a driver parked after the finish (one past finished).
inline constexpr uint32_t kParkedState = 5;
