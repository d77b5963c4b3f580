/*
 * Returns a racer to the path after a wreck, a stall or a forced trip back to a checkpoint.
 * OnCrash detects the trouble, chooses the reset spot, direction and orientation, and sets
 * recovering; Recover then waits for a moment when the move may be made and puts the driver and
 * its vehicle there. The two share recoveryTimer: below zero no recovery is running, otherwise it
 * counts up through a delay or wait in OnCrash and down through a short hold in Recover.
 */
#include "game/ai/IAManipulator_G.h"

#include "game/agents/ZoneValueSet.h"
#include "game/ai/AIPlanar.h"
#include "game/ai/AiClasses.h"
#include "game/vehicles/IT_Dyn_VehicleMove_G.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/VehicleServices.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kReverseTime = 2.0f;
constexpr float kCrawlBeforeReverse = 1.0f;
constexpr float kCrawlBeforeStuck = 4.0f;
constexpr float kCrashDelay = 0.25f;
constexpr float kRecoveryHold = 0.1f;
constexpr float kCheckpointHold = 0.01f;
constexpr float kCheckpointWait = 1.0f;
constexpr float kCheckpointStagger = 0.25f;
constexpr float kCheckpointViewReach = 500.0f;
constexpr float kCheckpointBack = 3.0f;
constexpr float kAboveGround = 2.0f;
// A sixteenth of a turn per second.
constexpr float kWaitTurnRate = 0.3926990825f;
constexpr float kCarViewRange = 500.0f;
constexpr float kSpotViewRange = 250.0f;
constexpr float kWaitLimit = 15.0f;
// Winding the wait back from 15 to 11.25 seconds grants 3.75 more seconds before the limit is
// tested again.
constexpr float kWaitExtended = 11.25f;
// Squared, so a racer less than 10 units away on the ground plane takes the spot.
constexpr float kSpotTakenSq = 100.0f;
// A cosine: with a unit forward vector, points up to about 96 degrees off the view direction count
// as seen.
constexpr float kBehindView = -0.1f;

bool WreckFlag(const MVehicle_G& car)
{
    if (car.IsPilotEjected())
        return true;
    const IT_Dyn_VehicleMove_G* mover = car.GetDynMove();
    return mover != nullptr && mover->record.wreckState != IT_Dyn_VehicleMove_G::kIntact;
}

} // namespace

bool IAManipulator_G::IsSpotTakenByRacer(const AIDriver& driver, const Vec2f& point) const
{
    if (driver.avoidance == nullptr)
        return false;
    const MVehicle_G* own = driver.Vehicle();
    for (int32_t i = 0; i < driver.racerCount; ++i) {
        const auto* other = dynamic_cast<const MVehicle_G*>(driver.avoidance[i].Get());
        if (other != nullptr && other != own && (PlanarOf(other->position) - point).LengthSq() < kSpotTakenSq)
            return true;
    }
    return false;
}

// Tests distance and angle only, so a point hidden behind terrain still counts as seen. A point at
// the player's own position is seen too, which also avoids dividing by zero.
bool IAManipulator_G::IsPointInPlayerView(const Vec3f& point, float range) const
{
    if (!player.present)
        return false;
    const Vec3f toward = point - player.position;
    const float distance = toward.Length();
    if (distance > range)
        return false;
    return distance < 1e-6f || Vec3f::Dot(player.forward, toward / distance) > kBehindView;
}

float IAManipulator_G::GroundHeightAt(const Vec3f& point) const
{
    GenWorldTerrain_Z* world = context.World().world;
    if (world == nullptr)
        return 0.0f;
    const bool near = player.present && (player.position - point).LengthSqXZ() < kAIDetailReachSq;
    return near ? world->GetAltitude(point) : world->GetBaseFractal(point);
}

// Works in path coordinates: the box and each obstacle are a lateral and a lengthwise interval,
// and touching edges count as overlap. With lateral 1 and side 2, obstacles reaching into -1 to 3
// can block. A point off the path gives false, so callers must check for that themselves.
bool IAManipulator_G::IsBoxBlocked(const AIDriver& driver, float side, float ahead, float behind,
                                   const Vec2f& point) const
{
    float lateral = 0.0f;
    float along = 0.0f;
    float distance = 0.0f;
    if (FindPathPoint(lateral, along, driver, point, distance) < 0)
        return false;
    for (uint16_t i = obstacles.First(); i != 0; i = obstacles.At(i).next) {
        const AIObstaclePool::Node& o = obstacles.At(i);
        if (o.high >= lateral - side && o.low <= lateral + side && o.end >= along - behind && o.start <= along + ahead)
            return true;
    }
    return false;
}

void IAManipulator_G::OnCrash(AIDriver& driver, float dt, bool preRace)
{
    MVehicle_G* car = driver.Vehicle();
    if (car == nullptr)
        return;
    if (driver.recoveryTimer < 0.0f) {
        if (driver.reversing != 0) {
            if (driver.reverseTimer < kReverseTime)
                driver.reverseTimer += dt;
            if (driver.reverseTimer >= kReverseTime) {
                driver.reversing = 0;
                driver.reverseTimer = 0.0f;
            }
        }
        // Comparing the distance with dt tests for about 1 unit per second: at dt 0.02 the limit
        // is 0.02 units.
        const float moved = (driver.position - driver.previousKinematicPosition).Length();
        if (!preRace && driver.progress.state < RacerProgress::kFinished && moved <= dt) {
            driver.slowTimer += dt;
            // Crawling past 1 second starts a reverse. If the count passes 4 while the reverse is
            // on, the driver is stuck, which the wreck test below treats like full damage.
            if (driver.slowTimer > kCrawlBeforeReverse && driver.reversing == 0) {
                driver.reversing = 1;
            } else if (driver.slowTimer > kCrawlBeforeStuck) {
                driver.stuck = 1;
                driver.reversing = 0;
                driver.reverseTimer = 0.0f;
            }
        } else if (driver.reversing == 0) {
            // Starting from minus one gives 2 seconds of crawling before a reverse. The count is
            // kept while a reverse runs, so brief movement during it does not start the count
            // over.
            driver.slowTimer = -1.0f;
            driver.reverseTimer = 0.0f;
        }
    }
    if (driver.progress.forcedCompanion != 0) {
        // Cleared before the checks, so a request that fails them is dropped and not retried.
        driver.progress.forcedCompanion = 0;
        const PathCursor& main = driver.mainPath;
        if (car->viewDistance < kCheckpointViewReach && main.lastCheckpoint >= 0
            && uint32_t(main.lastCheckpoint) < main.gates.GetCount()) {
            const PathGate& gate = main.gates[uint32_t(main.lastCheckpoint)];
            driver.checkpointResetWait = 1;
            driver.recoveryTimer = 0.0f;
            driver.waitTimer = 0.0f;
            // The heading is used at its stored length, so the extra step back is 3 units only for
            // a unit heading.
            const Vec2f spot = gate.back - gate.heading * kCheckpointBack;
            driver.resetSpot = {spot.x, driver.startPositionCopy.y, spot.y};
            // Needs x and z already set, and only ever raises the spot: with ground at 10, a
            // height of 5 becomes 12 while 20 stays.
            driver.resetSpot.y = std::max(driver.resetSpot.y, GroundHeightAt(driver.resetSpot) + kAboveGround);
            driver.resetDirection = {gate.heading.x, driver.forward.y, gate.heading.y};
            driver.resetOrientation = car->orientation;
        }
    }
    if (driver.checkpointResetWait != 0) {
        // The stagger spreads out racers sent back together: index 0 waits 1 second, index 4 waits
        // 2.
        if (driver.recoveryTimer < kCheckpointWait + kCheckpointStagger * float(driver.driverIndex)) {
            AddDamageValues(car->damage[MVehicle_G::kDamageSet], 0.5f * dt);
            float lateral = 0.0f;
            float along = 0.0f;
            float distance = 0.0f;
            const int32_t segment = FindPathPoint(lateral, along, driver, PlanarOf(driver.startPositionCopy), distance);
            // Turned back toward the path while it waits.
            const float turn = segment >= 0 && lateral > 0.0f ? -dt * kWaitTurnRate : dt * kWaitTurnRate;
            const Vec3f arm = driver.aimPoint - driver.position;
            driver.aimPoint = driver.position + Quat::RotateVector(Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, turn), arm);
            driver.recovering = 1;
            // Time counts only while the spot is free, so another racer standing there prolongs
            // the wait.
            if (!IsSpotTakenByRacer(driver, PlanarOf(driver.resetSpot)))
                driver.recoveryTimer += dt;
            return;
        }
        driver.checkpointResetWait = 0;
        // Recover takes dt off this, so a single placing step longer than 0.01 seconds ends the
        // reset.
        driver.recoveryTimer = kCheckpointHold;
        driver.recovering = 1;
        return;
    }
    // A recovery under way is left to run; the crash delay, once started, runs to its end even
    // though its start cleared the stuck flag that began it.
    if (driver.recovering != 0)
        return;
    const bool delay = driver.recoveryTimer >= 0.0f;
    const bool wrecked =
        GetMaxDamageValue(car->damage[MVehicle_G::kDamageSet]) >= 1.0f || WreckFlag(*car) || driver.stuck != 0;
    if (!wrecked && !delay)
        return;
    // True both on the first step, when the timer is negative, and during the delay. At dt 0.1 the
    // timer reads 0.1, 0.2, 0.3, and the fourth call falls through to start the recovery.
    if (driver.recoveryTimer < kCrashDelay) {
        driver.recovering = 0;
        driver.stuck = 0;
        if (delay) {
            driver.recoveryTimer += dt;
            return;
        }
        driver.recoveryTimer = dt;
        driver.waitTimer = 0.0f;
        // Chosen once, when the delay starts. The search below replaces only x and z, so the
        // height stays that of startPositionCopy.
        driver.resetSpot = driver.startPositionCopy;
        driver.resetDirection = driver.forward;
        driver.resetOrientation = car->orientation;
        const float side = driver.vehicleWidth;
        const float ahead = driver.vehicleLength;
        const float behind = 0.75f * driver.vehicleLength;
        // pathCount serves as the index of the last point: zero still means one point, and a
        // negative value skips both the search and the fallback.
        for (int32_t i = 0; i <= driver.pathCount; ++i) {
            const Vec2f point{driver.path[i].x, driver.path[i].z};
            float lateral = 0.0f;
            float along = 0.0f;
            float distance = 0.0f;
            // Without this check a point off the path would pass for a free one, because
            // IsBoxBlocked returns false for it.
            if (FindPathPoint(lateral, along, driver, point, distance) < 0)
                break;
            if (!IsBoxBlocked(driver, side, ahead, behind, point)) {
                driver.resetSpot.x = point.x;
                driver.resetSpot.z = point.y;
                return;
            }
        }
        // No free point was found, so the first path point is taken even if it is blocked.
        if (driver.pathCount >= 0) {
            driver.resetSpot.x = driver.path[0].x;
            driver.resetSpot.z = driver.path[0].z;
        }
        return;
    }
    driver.recovering = 1;
    // Recover pins the driver until this runs out: at dt 0.03 it falls to 0.07, 0.04, 0.01 and
    // ends on the fourth step.
    driver.recoveryTimer = kRecoveryHold;
}

void IAManipulator_G::Recover(AIDriver& driver, float dt)
{
    MVehicle_G* car = driver.Vehicle();
    bool cutScene = false;
    // A negative override leaves the answer to the vehicle services; zero or more forces it off or
    // on.
    if (deathRtcOverride >= 0)
        cutScene = deathRtcOverride != 0;
    else if (player.present && VehicleServices::Current() != nullptr)
        cutScene = VehicleServices::Current()->IsDeathRtcLoaded();
    const float speed = car != nullptr ? car->velocity.Length() : 0.0f;
    if (driver.waitTimer > kWaitLimit && IsSpotTakenByRacer(driver, PlanarOf(driver.resetSpot)))
        driver.waitTimer = kWaitExtended;
    // The autopilot drives the player's own vehicle: nobody is left to keep the reset from. A
    // checkpoint reset still waits its turn: placing takes back each frame what the wait counts,
    // so a placed autopilot would wait at the spot for ever.
    bool place = cutScene || (&driver == &autopilot && driver.checkpointResetWait == 0);
    if (!place && driver.checkpointResetWait == 0) {
        // Both ends of the jump must be out of view, or the player would see the racer vanish or
        // appear.
        const bool seen = IsPointInPlayerView(driver.position, kCarViewRange)
                          || IsPointInPlayerView(driver.resetSpot, kSpotViewRange);
        place = !seen || driver.waitTimer > kWaitLimit;
    }
    if (!place) {
        // Only time spent nearly at rest counts toward the limit; a driver without a vehicle has
        // speed zero and counts too.
        if (speed < 1.0f)
            driver.waitTimer += dt;
        if (car != nullptr) {
            // The vehicle may still be moving, so the driver follows it and the next view test
            // uses its current place.
            car->GetGroundPose(driver.position, driver.orientation);
            driver.forward = Quat::RotateVector(driver.orientation, {0.0f, 0.0f, 1.0f});
        }
        return;
    }
    if (car != nullptr) {
        for (ZoneValueSet& set : car->damage)
            ReduceDamageValues(set, 1.0f, 0.0f);
        car->ResetPilot();
    }
    driver.recoveryTimer -= dt;
    // Setting both positions keeps the jump from looking like movement when OnCrash compares them.
    driver.position = driver.previousKinematicPosition = driver.resetSpot;
    driver.forward = driver.resetDirection;
    driver.ResetLean();
    driver.orientation = driver.resetOrientation;
    if (driver.recoveryTimer >= 0.0f)
        return;
    // Reached once, when the hold has run out; until then the vehicle's own pose is left alone.
    driver.kinematicVelocity = Vec3f();
    driver.ClearRecovery();
    if (car != nullptr) {
        // The vehicle starts again at the driver's new pose, its body at its rest clearance.
        car->SetPose(driver.position
                         + Quat::RotateVector(driver.orientation, Vec3f(0.0f, car->meanRestClearance, 0.0f)),
                     driver.orientation);
        car->velocity = Vec3f();
        car->pilotEjected = 0;
    }
}
