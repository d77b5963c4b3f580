#pragma once

#include "engine/play/ObjectGame_Z.h"
#include "game/ai/AIDriver.h"
#include "game/ai/AIGroundRay.h"
#include "game/ai/AIObstaclePool.h"
#include "game/ai/AIStaticBoxes.h"
#include "game/ai/AiRaceView.h"
#include "game/ai/RaceContext.h"
#include "game/ai/SimpleAIDriver.h"

#include <cstdint>
#include <vector>

/// The local player as the AI drivers see it in a frame: its vehicle's place, velocity and
/// forward axis, and its vehicle values (top speeds in km/h and 0-100 km/h times, on roads then
/// away from roads). Without a player nothing is near it.
struct AIPlayerState {
    bool present = false;
    Vec3f position;
    Vec3f velocity;
    Vec3f forward{0.0f, 0.0f, 1.0f};
    float topSpeed[2] = {};
    float zeroTo100[2] = {};
    Handle_Z vehicle;
};

/// The game-wide manager of a race's AI opponents: 32 fixed driver records, of which the first
/// driverCount race. The race status asks it to create the drivers on the start grid, put them on
/// the race's path chain and reset them; each frame it ranks them and updates each in race order
/// (sense, count progress, wait on the grid or move). Made by the class manager with the world
/// managers; update group kGroupAIDrivers; main thread.
class IAManipulator_G : public ObjectGame_Z {
public:
    static constexpr int32_t kMaxDrivers = 32;
    static constexpr int32_t kNameCount = 74;
    static constexpr int32_t kFirstNameText = 1500;
    /// Rows of the start grid stand this far apart along the road, places this far to each side.
    static constexpr float kRowSpacing = 10.0f;
    static constexpr float kPlaceSide = 3.5f;
    /// Scenarios: every driver tier 4 in a knock-out, tier 3 in a catch race; simple drivers in 11.
    static constexpr int32_t kKnockOutScenario = 3;
    static constexpr int32_t kSimpleScenario = 11;
    static constexpr int32_t kCatchScenario = 13;

    void Init() override;
    void Reinit() override {}
    /// InitDrivers, then the base's activation.
    void Activated() override;
    /// Names and resets all 32 drivers (driver i model i mod 4, name i of a fresh shuffle).
    void InitDrivers();
    /// The frame of a manager bound to a game whose world is loaded: UpdateDrivers.
    void Update(float dt) override;
    /// Ranks the drivers and updates each in race order; then the knock-out of a scenario-3 race.
    /// Nothing while the dynamics are paused, without drivers or without the race status.
    void UpdateDrivers(float dt);

    /// Creates count drivers (32 at most) for the mission on its start grid, appended to the racer
    /// list; the player's place (the last) in playerPosition and playerRotation. No drivers
    /// without the generated world or its roads (the count is still stored).
    void CreateDrivers(int32_t count, Vec3f& playerPosition, const MissionInfo& mission, RacerList& list,
                       Quat& playerRotation);
    /// Every driver on the race's chain (not in scenario 11); an AI time derived without the
    /// race's length is measured again on the chain.
    void AttachDrivers(const MissionInfo& mission);
    void ResetDrivers();
    void RetireDriverByVehicle(Handle_Z vehicle);
    /// "ForceMeshIA": a negative model cycles the models over the drivers, a known one goes to all.
    void ForceMesh(int32_t model);
    /// The start grid of count places from the course's start along the roads.
    std::vector<AIStartSlot> BuildStartGrid(const MissionInfo& course, int32_t count) const;
    /// The 74 name texts, shuffled with the engine's fast random.
    static void ShuffleNames(int32_t (&names)[kNameCount]);
    /// The knock-out: the last racer goes out when at most one racer has passed no more than the
    /// threshold.
    void EndRace();
    void UpdateDriver(const Handle_Z* list, AIDriver& driver, float dt, bool preRace);
    /// A helicopter's frame (IAManipulator_G_Simple.cpp): flight toward its target, progress,
    /// velocity and orientation; nothing outside the racing state.
    void UpdateSimpleDriver(SimpleAIDriver& record, float dt);
    /// The helicopters' target time: the course's first AI time, else one derived from the chain
    /// distance as for the drivers.
    float SimpleTargetTime(const MissionInfo& mission, float chainDistance) const;

    // The local path, obstacles and aim point (IAManipulator_G_Path.cpp, IAManipulator_G_Obstacles.cpp).
    /// Keeps the driver's local path along its followed cursor; true when it was rebuilt.
    bool UpdatePathTarget(AIDriver& driver, const Vec3f& position);
    /// The path segment nearest to p that p does not lie beyond, or -1 (also when p lies more than 4
    /// behind the path's start); lateral and along its offsets, distance raised to along.
    int32_t FindPathPoint(float& lateral, float& along, const AIDriver& driver, const Vec2f& p, float& distance) const;
    /// Obstacles, corridor, relaxation: the aim point and the curves ahead.
    void PlanPath(AIDriver& driver, bool rebuilt);
    void CollectObstacles(AIDriver& driver, int32_t k, float lateral, bool rebuilt);
    /// The free interval of every point from k on (lateral: the driver's offset).
    void NarrowCorridor(const AIDriver& driver, float lateral, int32_t k);
    bool SmoothPath(AIDriver& driver, int32_t k, const Vec2f& position, float along);

    // Pacing and kinematic motion (IAManipulator_G_Motion.cpp).
    void FollowPath(AIDriver& driver, float dt);
    void IntegrateOnTerrain(AIDriver& driver, float dt);
    /// The ground height under point and its normal: the terrain (detailed near the player, else
    /// coarse), raised by the surface field for a vehicle whose surface parameter exceeds 0.5,
    /// unless the ray from 2 above the point meets a collision object at or above it.
    float GroundProbe(const AIDriver& driver, const Vec3f& point, Vec3f& normal) const;
    void OrientOnTerrain(AIDriver& driver, float dt);
    /// The pacing input of the driver's frame.
    AIPaceInput PaceInput(const AIDriver& driver, float dt) const;

    // Wreck detection and recovery (IAManipulator_G_Recovery.cpp).
    void OnCrash(AIDriver& driver, float dt, bool preRace);
    /// The waiting and the placement while the driver recovers.
    void Recover(AIDriver& driver, float dt);
    bool IsSpotTakenByRacer(const AIDriver& driver, const Vec2f& point) const;
    bool IsPointInPlayerView(const Vec3f& point, float range) const;
    float GroundHeightAt(const Vec3f& point) const;
    /// An obstacle of the current list overlaps the box around point (side to each side, ahead
    /// and behind along the path).
    bool IsBoxBlocked(const AIDriver& driver, float side, float ahead, float behind, const Vec2f& point) const;

    /// The models the drivers can take: the vehicle catalogue's entries.
    int32_t ModelCount() const;
    int32_t DriverCount() const { return driverCount; }
    AIDriver& Driver(int32_t i) { return drivers[i]; }
    const AIDriver& Driver(int32_t i) const { return drivers[i]; }

    AIDriver drivers[kMaxDrivers];
    /// The helicopter racers of a scenario-11 race (simple mode).
    SimpleAIDriver simpleDrivers[kMaxDrivers];
    /// "RaceAutoPilot": a test aid that drives player 0's vehicle along the race on a driver
    /// record of its own, outside the racer list (player 0's own racer record stays the one
    /// in play). Off by default; never set by game data.
    uint8_t autopilotOn = 0;
    uint8_t autopilotActive = 0;
    AIDriver autopilot;
    uint8_t simpleMode = 0;
    int32_t driverCount = 0;
    int32_t eliminatedCount = 0;
    int32_t clearedWord = 0;
    RacerList* racerList = nullptr;
    /// The game around the drivers; the game module fills it.
    RaceContext context;
    /// The race state and these drivers as the registry reads them (the race services' slot).
    AiRaceView raceView{*this};
    /// The local player of the frame; read from the local-player queries unless playerFixed.
    AIPlayerState player;
    bool playerFixed = false;
    /// Whether the death cut-scene runs: -1 asks the vehicle services, 0 or 1 fixes it.
    int32_t deathRtcOverride = -1;
    /// The obstacle list all drivers share, and how many static box queries ran.
    AIObstaclePool obstacles;
    int32_t staticQueries = 0;
    /// The world's boxes when the context names no source.
    AIWorldBoxes worldBoxes;
    /// The ground probe's ray against the world's collision objects.
    AIGroundRay groundRay;
    /// The free interval of each local path point in the frame's planning.
    float corridorLow[AIDriver::kPathPoints] = {};
    float corridorHigh[AIDriver::kPathPoints] = {};

private:
    /// The autopilot's frame: its driver moves like an AI driver and player 0's vehicle is put
    /// at its pose.
    void UpdateAutopilot(float dt, bool preRace);
    void SenseAndDrive(AIDriver& driver, float dt, bool preRace);
    void ReadPlayer();
    AIMotionWorld MotionWorld(AIDriver& driver) const;
    void AddBoxObstacles(AIDriver& driver, const AIStaticBox& box, int32_t type, float margin, bool cache);
    void AddRacerObstacles(AIDriver& driver, int32_t k, float lateral);
    /// The obstacle type of a box of a collision volume for the caller's type; -1 when the box is
    /// not in the way.
    int32_t ObstacleType(const AIDriver& driver, const AIStaticBox& box, int32_t type) const;
    /// The boxes of the vehicle's collision volumes as racer obstacles with that margin.
    void AddVolumeObstacles(AIDriver& driver, const MVehicle_G& vehicle, float margin);
    std::vector<AIStaticBox> boxScratch;
    void UpdateParked(AIDriver& driver);
    void SimpleVelocity(SimpleAIDriver& record, float dt);
    void SimpleOrientation(SimpleAIDriver& record, float dt);
    float AITimeFor(const MissionInfo& mission, float chainLength, uint8_t& derived) const;
    /// The avoidance list of the frame: the player's vehicle, then each racing driver's.
    Handle_Z avoidance[kMaxDrivers + 1];
};

/// The contact of two discs (summed radius) starting rel apart and moving by motion over the
/// prediction (2 s): 0 when they overlap, the time of first contact, or -1 for none.
float TimeToContact(const Vec2f& rel, const Vec2f& motion, float radius);

/// The course's start orientation as a quaternion.
Quat GetStartRotation(const MissionInfo& course);
