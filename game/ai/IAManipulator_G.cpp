/*
 * Runs a race's computer opponents from grid to finish. CreateDrivers lays out the grid, gives out
 * names, models and pace tiers and enters the records in the racer list; AttachDrivers then needs
 * the path chain to exist, and ResetDrivers closes the race. In between, UpdateDrivers reads the
 * player, fills the shared avoidance list, ranks the drivers and passes them in that order to
 * UpdateDriver, which senses the car first and then drives, recovers or holds still. Scenario 11
 * branches off early to the simple records. The knock-out works from eliminatedCount, which
 * RetireDriverByVehicle also raises.
 */
#include "game/ai/IAManipulator_G.h"

#include "engine/kernel/DynamicsSwitches.h"
#include "engine/maths/FastRandom.h"
#include "engine/scene/UpdateGroups.h"
#include "game/ai/AIRaceTime.h"
#include "game/ai/AiClasses.h"
#include "game/agents/LocalPlayer.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleServices.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// The activation gives driver i model i mod 4.
constexpr int32_t kActivationModels = 4;
// A parked car is seated on the ground again while the player is this near the finish.
constexpr float kParkedSnapReach = 1000.0f;
// Tier shares of the field: 40 % tier 0, 25 % tier 2 (each 1 to 3 drivers), the rest tier 1.
constexpr float kTierZeroShare = 0.4f;
constexpr float kTierTwoShare = 0.25f;
constexpr int32_t kMostPerTier = 3;

/// The heading's ground-plane direction as a unit vector; (0, 1) for none.
Vec2f Flat(const Vec3f& v)
{
    // Dividing by a length near zero would give huge or undefined components, so a vector that is
    // almost vertical falls back to +Z.
    const Vec2f f{v.x, v.z};
    const float length = f.Length();
    return length > 1e-6f ? f / length : Vec2f{0.0f, 1.0f};
}

} // namespace

Quat GetStartRotation(const MissionInfo& course)
{
    return Quat::FromRotationVector(course.startRotation.rotation);
}

void IAManipulator_G::Init()
{
    ObjectGame_Z::Init();
    if (GetGroup() != kGroupAIDrivers)
        SetGroup(kGroupAIDrivers);
    // Helicopters and drivers never race together: their records share the race order's ids.
    for (int32_t i = 0; i < kMaxDrivers; ++i) {
        // Both record sets take ids 1 to 32, so drivers[i] and simpleDrivers[i] share an id and
        // must not stand in one racer list together.
        drivers[i].progress.Init(static_cast<uint32_t>(1 + i));
        simpleDrivers[i].progress.Init(static_cast<uint32_t>(1 + i));
    }
}

void IAManipulator_G::Activated()
{
    // The records are filled before the base activation runs.
    InitDrivers();
    ObjectGame_Z::Activated();
}

void IAManipulator_G::InitDrivers()
{
    int32_t names[kNameCount];
    ShuffleNames(names);
    // The mask equals i mod 4 only because kActivationModels is a power of two; driver 6 gets
    // model 2. CreateDrivers later replaces both the model and the name.
    for (int32_t i = 0; i < kMaxDrivers; ++i)
        drivers[i].Init(i & (kActivationModels - 1), names[i], i);
    // The autopilot's record drives as theirs do: its speed table, sizes and idle recovery too.
    autopilot.Init(0, kFirstNameText, kMaxDrivers);
}

int32_t IAManipulator_G::ModelCount() const
{
    const VehiclesDataMgr_G* catalogue = context.catalogue;
    if (catalogue == nullptr && VehicleServices::Current() != nullptr)
        catalogue = VehicleServices::Current()->GetCatalogue();
    // Without a catalogue the count is 0, and callers must not take a remainder by it unchecked.
    return catalogue != nullptr ? catalogue->Count() : 0;
}

void IAManipulator_G::ShuffleNames(int32_t (&names)[kNameCount])
{
    for (int32_t i = 0; i < kNameCount; ++i)
        names[i] = kFirstNameText + i;
    // Each step draws from the part not yet fixed, so the result is a permutation and no two
    // drivers share a name. With i = 70 and a random value of 0.6, 4 names are left, the offset is
    // 2 and the partner is 72.
    for (int32_t i = 0; i < kNameCount; ++i) {
        // The random value stays below 1, so the swap partner stays inside the list.
        const auto j = std::min(i + static_cast<int32_t>(FastRandomF() * float(kNameCount - i)), kNameCount - 1);
        std::swap(names[i], names[j]);
    }
}

void IAManipulator_G::ForceMesh(int32_t model)
{
    const int32_t count = ModelCount();
    if (model < 0) {
        // The check also keeps the remainder below from dividing by zero. With 5 models, driver 7
        // takes model 2.
        if (count > 0)
            for (int32_t i = 0; i < kMaxDrivers; ++i)
                drivers[i].vehicleModel = i % count;
        return;
    }
    // A model beyond the catalogue changes nothing. The choice lasts until CreateDrivers next
    // picks models.
    if (model < count)
        for (AIDriver& driver : drivers)
            driver.vehicleModel = model;
}

std::vector<AIStartSlot> IAManipulator_G::BuildStartGrid(const MissionInfo& course, int32_t count) const
{
    std::vector<AIStartSlot> grid;
    const RaceWorld world = context.World();
    // Two places stand in a row, so the extra row covers an odd count: 9 places need 5 rows. For
    // an even count the loop conditions stop before the spare row is begun.
    const int32_t rows = count / 2 + 1;
    // The walk goes backwards from the start line, hence the rotated -Z axis: later rows, and so
    // higher place numbers, stand further behind.
    Vec2f direction = Flat(Quat::RotateVector(GetStartRotation(course), {0.0f, 0.0f, -1.0f}));
    Vec2f centre{course.startPosition.x, course.startPosition.z};
    for (int32_t row = 0; row < rows && static_cast<int32_t>(grid.size()) < count; ++row) {
        if (world.roads != nullptr)
            world.roads->FollowRoad(direction, centre);
        else
            centre = centre + direction * kRowSpacing;
        // This is perpendicular to the row's direction on the ground plane. For direction (0, 1)
        // it is (1, 0), putting column 0 at -3.5 and column 1 at +3.5 along x.
        const Vec2f side{direction.y, -direction.x};
        for (int32_t column = 0; column < 2 && static_cast<int32_t>(grid.size()) < count; ++column) {
            const auto place = static_cast<uint32_t>(grid.size());
            // A forced start replaces only the ground-plane point. Height, slope and heading still
            // come from the terrain and the row's direction, and the walk along the road goes on
            // for the places after it.
            const Vec2f at = place < course.forcedStarts.GetCount()
                                 ? course.forcedStarts[place]
                                 : centre + side * (kPlaceSide * float(2 * column - 1));
            AIStartSlot slot;
            slot.position = {at.x, 0.0f, at.y};
            Vec3f normal{0.0f, 1.0f, 0.0f};
            if (world.world != nullptr) {
                slot.position.y = world.world->GetAltitude(slot.position);
                world.world->GetGroundNormal(slot.position, normal, 1.0f);
            }
            // The rows run back from the start line; the cars face the race's way.
            const Quat yaw = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, std::atan2(-direction.x, -direction.y));
            slot.orientation = Quat::Mul(Quat::FromTwoVectors({0.0f, 1.0f, 0.0f}, normal), yaw);
            slot.row = row;
            slot.column = column;
            grid.push_back(slot);
        }
    }
    return grid;
}

float IAManipulator_G::AITimeFor(const MissionInfo& mission, float chainLength, uint8_t& derived) const
{
    // Without a race status the easiest index, 0, is used; the clamp keeps the index inside the
    // three difficulties.
    const int32_t difficulty = context.status != nullptr ? std::clamp(context.status->Difficulty(), 0, 2) : 0;
    derived = 0;
    if (mission.aiTimes[difficulty] > 0.0f)
        return mission.aiTimes[difficulty];
    // From here on the time is computed, and the flag tells AttachDrivers that it may be measured
    // again. The length is taken from the mission, then from the caller's chain, then from the
    // estimate below.
    derived = 1;
    float length = mission.length;
    if (length <= 0.0f)
        length = chainLength;
    if (length <= 0.0f) {
        // Before the chain is built: the course's straight legs, lap after lap.
        RacerProgress course;
        RaceContext none;
        course.SetCourse(mission.startPosition, mission, nullptr, RacerProgress::kPlayer, none);
        length = course.EstimateRemaining(mission.startPosition);
    }
    const VehiclesDataMgr_G* catalogue = context.catalogue;
    if (catalogue == nullptr && VehicleServices::Current() != nullptr)
        catalogue = VehicleServices::Current()->GetCatalogue();
    return DeriveAITime(length, AIPaceSpeed(mission, catalogue, context.World().roads), difficulty);
}

void IAManipulator_G::CreateDrivers(int32_t count, Vec3f& playerPosition, const MissionInfo& mission, RacerList& list,
                                    Quat& playerRotation)
{
    // The count is stored before the world is checked, so DriverCount() can be above 0 although no
    // record was set up.
    driverCount = std::clamp(count, 0, kMaxDrivers);
    clearedWord = 0;
    // A new race starts with nobody out: the last race's knock-outs would end this one early.
    eliminatedCount = 0;
    const RaceWorld world = context.World();
    if (driverCount == 0 || world.world == nullptr || world.roads == nullptr)
        return;
    // EndRace uses this pointer during the race, so the caller's list must outlive the race.
    racerList = &list;
    if (mission.raceScenario == kSimpleScenario) {
        // The helicopter racers of these races come with their own records.
        simpleMode = 1;
        for (int32_t i = 0; i < driverCount; ++i) {
            SimpleAIDriver& record = simpleDrivers[i];
            record.Setup(mission, context);
            list.racers.Add(&record.progress);
        }
        // The target time needs a chain distance, which is read from the first record after its
        // Setup; that is why the times are given in a second loop. This branch leaves the player's
        // position and rotation untouched.
        const float time = SimpleTargetTime(mission, simpleDrivers[0].chainDistance);
        for (int32_t i = 0; i < driverCount; ++i)
            simpleDrivers[i].SetTargetTime(time);
        return;
    }
    const int32_t n = driverCount;
    // One place more than the drivers need is built; the last, index n, is the player's, behind
    // the whole field.
    const std::vector<AIStartSlot> grid = BuildStartGrid(mission, n + 1);
    playerPosition = grid[uint32_t(n)].position;
    playerRotation = grid[uint32_t(n)].orientation;
    int32_t names[kNameCount];
    ShuffleNames(names);
    const int32_t models = ModelCount();
    // With 8 drivers, 0.4 * 8 = 3.2 gives 3 of tier 0, 0.25 * 8 gives 2 of tier 2, and 3 remain
    // for tier 1. The lower bound of 1 makes the remainder -1 for a single driver, which the max
    // further down allows for.
    const int32_t t0 = std::clamp(static_cast<int32_t>(std::floor(kTierZeroShare * float(n))), 1, kMostPerTier);
    const int32_t t2 = std::clamp(static_cast<int32_t>(std::floor(kTierTwoShare * float(n))), 1, kMostPerTier);
    const int32_t t1 = n - t0 - t2;
    uint8_t derived = 0;
    const float aiTime = AITimeFor(mission, 0.0f, derived);
    for (int32_t i = 0; i < n; ++i) {
        AIDriver& driver = drivers[i];
        // A mission's model filter is dealt out in turn and repeats when it is shorter than the
        // field; otherwise the model is random.
        const auto filters = mission.filterIA.GetCount();
        driver.vehicleModel = filters > 0 ? mission.filterIA[uint32_t(i) % filters]
                                          : static_cast<int32_t>(FastRandomF() * float(models));
        driver.nameText = names[i];
        // The fraction falls from 1 in equal steps within a tier. With 8 drivers, 0 and 1 are tier
        // 2 with 1 and 0.5; 2 to 4 are tier 1 and 5 to 7 tier 0, both with 1, 2/3 and 1/3.
        // Scenarios 3 and 13 give the whole field one tier with fraction 1.
        int32_t tier = 0;
        float fraction = 1.0f;
        if (mission.raceScenario == kKnockOutScenario) {
            tier = 4;
        } else if (mission.raceScenario == kCatchScenario) {
            tier = 3;
        } else if (i < t2) {
            tier = 2;
            fraction = float(t2 - i) / float(t2);
        } else if (i - t2 < t1) {
            tier = 1;
            fraction = float(t1 - (i - t2)) / float(t1);
        } else {
            const int32_t j = i - t2 - std::max(t1, 0);
            fraction = float(t0 - j) / float(t0);
        }
        // Places are filled in reverse: of 8 drivers, driver 0 stands at place 7, just ahead of
        // the player, and driver 7 at the front.
        driver.gridPlace = n - 1 - i;
        driver.Setup(grid[uint32_t(driver.gridPlace)], mission, tier, fraction, aiTime, context);
        driver.aiTimeDerived = derived;
        list.racers.Add(&driver.progress);
        driver.self = &driver;
    }
    simpleMode = 0;
    autopilotActive = 0;
    if (autopilotOn != 0) {
        // The autopilot starts from the player's grid place with the best drivers' pace.
        autopilot.gridPlace = n;
        autopilot.Setup(grid[uint32_t(n)], mission, 0, 1.0f, aiTime, context);
        autopilot.self = &autopilot;
        autopilot.vehicle = player.vehicle;
        autopilotActive = 1;
    }
}

void IAManipulator_G::AttachDrivers(const MissionInfo& mission)
{
    if (mission.raceScenario == kSimpleScenario)
        return;
    for (int32_t i = 0; i < driverCount; ++i)
        drivers[i].AttachToChain(mission, context);
    if (autopilotActive != 0)
        autopilot.AttachToChain(mission, context);
    // Driver 0 can speak for all because CreateDrivers gives them the same derived flag. A mission
    // with its own AI time or length keeps the pace already set.
    if (driverCount == 0 || drivers[0].aiTimeDerived == 0 || mission.length > 0.0f || context.status == nullptr)
        return;
    // The time derived from the straight legs is measured again along the chain now built, from
    // the start (where the first frame's move puts the cursor anyway).
    RacerProgress& first = drivers[0].progress;
    if (context.paths != nullptr && first.cursor >= 0)
        context.paths->MoveCursor(first.cursor, {mission.startPosition.x, mission.startPosition.z}, 0.0f);
    const float course = first.GetChainRemaining();
    uint8_t derived = 0;
    const float aiTime = AITimeFor(mission, course, derived);
    for (int32_t i = 0; i < driverCount; ++i) {
        AIDriver& driver = drivers[i];
        // The chain scale is saved around SetSkill and put back, so the new pace does not disturb
        // the value the driver held before.
        const float scale = driver.profile.chainScale;
        driver.aiTime = aiTime;
        driver.profile.SetSkill(driver.driverIndex, driver.profile.tier, driver.gridRow, driver.tierFraction, aiTime,
                                context.status->Difficulty(), mission.aiValues[0], mission.aiValues[1]);
        driver.profile.chainScale = scale;
    }
}

void IAManipulator_G::ResetDrivers()
{
    // The simple records are reset while simpleMode and driverCount still describe the race;
    // clearing either first would skip them.
    if (simpleMode != 0)
        for (int32_t i = 0; i < driverCount; ++i)
            simpleDrivers[i].Reset();
    simpleMode = 0;
    for (int32_t i = 0; i < driverCount; ++i)
        drivers[i].Reset(context);
    if (autopilotActive != 0)
        autopilot.Reset(context);
    autopilotActive = 0;
    driverCount = 0;
}

void IAManipulator_G::RetireDriverByVehicle(Handle_Z vehicle)
{
    for (int32_t i = 0; i < driverCount; ++i) {
        AIDriver& driver = drivers[i];
        if (driver.vehicle != vehicle)
            continue;
        // A driver counts as out once, however often its vehicle is reported. EndRace sets the
        // same flag, so a driver it knocked out is not counted again here.
        if (driver.retired == 0)
            ++eliminatedCount;
        driver.retired = 1;
        return;
    }
}

void IAManipulator_G::EndRace()
{
    RacerList* list = racerList;
    if (list == nullptr || list->Count() == 0)
        return;
    RacerProgress* last = list->racers[list->Count() - 1];
    if (last == nullptr)
        return;
    // The bar rises by one with each elimination. With 8 drivers and 10 checkpoints it starts at
    // 2, so the last racer goes once no more than one racer has passed 2 or fewer; after that the
    // bar is 3.
    const int32_t threshold = last->checkpointTotal + eliminatedCount - driverCount;
    int32_t atOrBelow = 0;
    for (uint32_t i = 0; i < list->Count(); ++i)
        atOrBelow += list->racers[i]->passed <= threshold ? 1 : 0;
    if (atOrBelow > 1)
        return;
    // The last list entry is the one to go, so the list must be in race order here. A driver
    // leaves the list and is counted, while the player stays in it and is only marked in the
    // status.
    if (last->kind == RacerProgress::kAIDriver) {
        if (last->owner != nullptr)
            last->owner->retired = 1;
        list->Remove(last);
        ++eliminatedCount;
    } else if (last->kind == RacerProgress::kPlayer && context.status != nullptr) {
        context.status->knockedOut = 1;
    }
}

void IAManipulator_G::Update(float dt)
{
    // Only a manager of a game whose world is loaded drives; tools and tests call the steps.
    if (GetWorld().Get() == nullptr)
        return;
    worldBoxes.world = GetWorld();
    groundRay.world = GetWorld();
    UpdateDrivers(dt);
}

void IAManipulator_G::UpdateDrivers(float dt)
{
    MissionStatus_G* status = context.status;
    if (GetDynamicsSwitches().paused != 0 || driverCount == 0 || status == nullptr)
        return;
    status->lastPasser = nullptr;
    ReadPlayer();
    // Slot 0 is the player and slot i + 1 is driver i. Retired drivers get an empty handle instead
    // of being left out, so the positions stay fixed.
    avoidance[0] = player.vehicle;
    for (int32_t i = 0; i < driverCount; ++i)
        avoidance[1 + i] = drivers[i].retired == 0 ? drivers[i].vehicle : Handle_Z();
    if (simpleMode != 0) {
        for (int32_t i = 0; i < driverCount; ++i)
            UpdateSimpleDriver(simpleDrivers[i], dt);
        return;
    }
    // An insertion sort of pointers: the records stay in place, and the order is settled before
    // the first update changes any progress. If A is ahead of C and B falls between them, B goes
    // in at index 1 and C moves up.
    AIDriver* order[kMaxDrivers];
    int32_t ordered = 0;
    for (int32_t i = 0; i < driverCount; ++i) {
        AIDriver* driver = &drivers[i];
        int32_t at = 0;
        // After the last entry that is ahead of it.
        for (int32_t k = 0; k < ordered; ++k)
            if (RacerProgress::IsAhead(order[k]->progress, driver->progress))
                at = k + 1;
        std::copy_backward(order + at, order + ordered, order + ordered + 1);
        order[at] = driver;
        ++ordered;
    }
    const bool preRace = status->RaceState() < MissionStatus_G::kRacingState;
    for (int32_t k = 0; k < ordered; ++k)
        UpdateDriver(avoidance, *order[k], dt, preRace);
    if (!preRace && status->Scenario() == kKnockOutScenario)
        EndRace();
    UpdateAutopilot(dt, preRace);
}

void IAManipulator_G::UpdateAutopilot(float dt, bool preRace)
{
    const int32_t state = context.status != nullptr ? context.status->RaceState() : 0;
    if (autopilotActive == 0 || preRace || state > MissionStatus_G::kRacingState)
        return;
    // The player's vehicle avoids itself no more than a driver does.
    autopilot.vehicle = player.vehicle;
    const Handle_Z own = avoidance[0];
    avoidance[0] = Handle_Z();
    UpdateDriver(avoidance, autopilot, dt, false);
    // The list is shared, and the drivers keep a pointer to it in their avoidance field, so the
    // player's handle must be back before anyone reads it again.
    avoidance[0] = own;
    if (MVehicle_G* car = autopilot.Vehicle()) {
        // The player's own vehicle takes no remote corrections: its pose is set outright, its
        // body following at the physics world's next step.
        const Quat rotation = autopilot.ShownRotation();
        // The driver's position is a point on the ground, so the car is raised by its rest
        // clearance along its own tilted up axis, not straight up.
        car->SetPose(autopilot.position + Quat::RotateVector(rotation, Vec3f(0.0f, car->meanRestClearance, 0.0f)),
                     rotation);
        car->velocity = autopilot.kinematicVelocity;
        // Its body moves as the driver does: speed it kept from a fall or a knock would carry it
        // away from the pose before the next one is set.
        if (IT_Dyn_VehicleMove_G* mover = car->GetDynMove()) {
            mover->state.velocity = Vec4f(autopilot.kinematicVelocity, 1.0f);
            mover->state.angularVelocity = Vec4f();
        }
    }
}

void IAManipulator_G::UpdateDriver(const Handle_Z* list, AIDriver& driver, float dt, bool preRace)
{
    driver.integrated = 0;
    if (driver.rebuildRequest != 0)
        driver.builtFromCursor = -1;
    driver.avoidance = list;
    // The extra one is the player.
    driver.racerCount = driverCount + 1;
    // Progress comes before sensing because SenseAndDrive and the branches below read the state.
    driver.UpdateProgress(dt, context);
    SenseAndDrive(driver, dt, preRace);
    driver.SyncVehicle();
    if (driver.progress.state == kParkedState) {
        UpdateParked(driver);
        driver.progress.PlayFinishAnimation();
    } else if (!preRace && driver.recovering == 0 && driver.retired == 0) {
        driver.stuckTimer = 0.0f;
        driver.rebuildRequest = 0;
        FollowPath(driver, dt);
        if (driver.follow != 0) {
            driver.followTimer -= dt;
            if (driver.followTimer < 0.0f)
                driver.follow = 0;
        }
        IntegrateOnTerrain(driver, dt);
        OrientOnTerrain(driver, dt);
        return;
    }
    // Parked, waiting, recovering and retired drivers get here; moving ones have already returned.
    // They carry no speed of their own.
    driver.kinematicVelocity = Vec3f();
    if (driver.recovering != 0 && driver.retired == 0) {
        Recover(driver, dt);
        return;
    }
    // A retired driver follows wherever its car ends up. A parked or waiting one is put back at
    // its last kinematic position, undoing what sensing took from the car, so small physics
    // movements do not add up.
    MVehicle_G* car = driver.retired != 0 ? driver.Vehicle() : nullptr;
    if (car != nullptr) {
        car->GetGroundPose(driver.position, driver.orientation);
        driver.forward = Quat::RotateVector(driver.orientation, {0.0f, 0.0f, 1.0f});
    } else if (driver.retired == 0) {
        driver.position = driver.previousKinematicPosition;
    }
}

void IAManipulator_G::SenseAndDrive(AIDriver& driver, float dt, bool preRace)
{
    MVehicle_G* car = driver.Vehicle();
    if (car == nullptr)
        return;
    if (driver.progress.state == RacerProgress::kFinished) {
        for (PathCursor* path : {&driver.mainPath, &driver.alternativePath}) {
            path->options.gridWeightA = 0.2f;
            path->options.gridWeightB = 0.8f;
        }
    }
    // The driver stands on the ground: the car's body rides its rest clearance above it. The
    // autopilot's car is put at its driver's pose every frame: the physics step since adds
    // nothing but its own drift, and the autopilot goes on from its own pose.
    Vec3f ground = driver.position;
    Quat rotation;
    if (&driver != &autopilot)
        car->GetGroundPose(ground, rotation);
    // Only the part of the offset along the forward axis is taken: with forward (0, 0, 1), a car
    // displaced by (3, 0, 1) moves the driver by 1 in z and nothing sideways.
    if (car->IsPilotEjected()) {
        // The thrown-out pilot's vehicle tumbles: the driver only follows it along its own axis.
        driver.position += driver.forward * Vec3f::Dot(ground - driver.position, driver.forward);
        driver.position.y = ground.y;
    } else {
        driver.position = ground;
    }
    driver.cursorTravel += (ground - driver.previousPosition).LengthXZ();
    // A frame time of 0 gives no estimate: the previous velocity and acceleration stay.
    const float t = driver.previousFrameTime;
    // The displacement arose during the previous frame, so it is divided by that frame's time, not
    // by dt. Moving 0.5 in 0.02 s gives 25; if the velocity was 24, the acceleration is 50.
    if (t > 0.0f) {
        const Vec3f velocity = (ground - driver.previousPosition) / t;
        driver.acceleration = (velocity - driver.velocity) / t;
        driver.velocity = velocity;
    }
    driver.previousPosition = ground;
    driver.previousFrameTime = dt;
    // The local path is kept up only while the recovery timer is negative, and planning needs at
    // least one path point.
    if (driver.recoveryTimer < 0.0f) {
        const bool rebuilt = UpdatePathTarget(driver, driver.position);
        if (driver.pathCount >= 1)
            PlanPath(driver, rebuilt);
    }
    OnCrash(driver, dt, preRace);
}

void IAManipulator_G::ReadPlayer()
{
    if (playerFixed)
        return;
    // Starting from a fresh state means that values the queries leave unset fall back to the
    // defaults instead of keeping last frame's.
    AIPlayerState state;
    state.present = GetLocalPlayerOrigin(state.position) || GetLocalPlayerPosition(state.position);
    GetLocalPlayerVelocity(state.velocity);
    GetLocalPlayerForward(state.forward);
    if (const MVehicle_G* car = FindLocalPlayerVehicle())
        state.vehicle = car->GetHandle();
    state.topSpeed[0] = GetLocalPlayerVehicleFloat(kTopSpeedOnRoadParam);
    state.topSpeed[1] = GetLocalPlayerVehicleFloat(kTopSpeedOffRoadParam);
    state.zeroTo100[0] = GetLocalPlayerVehicleFloat(kZeroTo100OnRoadParam);
    state.zeroTo100[1] = GetLocalPlayerVehicleFloat(kZeroTo100OffRoadParam);
    player = state;
}

void IAManipulator_G::UpdateParked(AIDriver& driver)
{
    // This local name hides the manager's own player member: here it is the player's race
    // progress, not its vehicle state.
    const RacerProgress* player = context.status != nullptr ? &context.status->ownRacer : nullptr;
    // The flag makes the height refresh take turns: one frame arms it, and a later one, once the
    // player has less than 1000 left, reads the terrain and disarms it. Near the finish the height
    // is therefore renewed every second frame. UpdateDriver copies the corrected position to the
    // driver afterwards.
    if (driver.heightSnap == 0) {
        driver.heightSnap = 1;
        return;
    }
    if (player == nullptr || player->remaining >= kParkedSnapReach)
        return;
    driver.heightSnap = 0;
    if (GenWorldTerrain_Z* world = context.World().world)
        driver.previousKinematicPosition.y = world->GetAltitude(driver.previousKinematicPosition);
}
