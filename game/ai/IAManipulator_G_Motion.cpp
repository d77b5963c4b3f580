#include "game/ai/IAManipulator_G.h"

#include "game/ai/AIPlanar.h"
#include "game/ai/AIRaceTime.h"
#include "game/ai/AIRoadTypeTable.h"
#include "game/ai/AiClasses.h"
#include "game/vehicles/MVehicle_G.h"
#include "game/weather/TornadoQueries.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// The cursors are switched only while they stand within 10 of each other.
constexpr float kCursorSwitchSq = 100.0f;
// Near the player the detailed terrain is asked, elsewhere the coarse fractal field.
// A vehicle without its own 0-100 times.
constexpr float kDefaultZeroTo100 = 6.0f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kSteepest = 90.0f;
// The probe's ray starts this far above the point and reaches this far down; a vehicle whose
// surface parameter exceeds kSurfaceRider rides on the surface field.
constexpr float kProbeRise = 2.0f;
constexpr float kProbeLength = 100.0f;
constexpr float kSurfaceRider = 0.5f;
constexpr int32_t kMotorbikeCategory = 1;
constexpr float kAirborneHeight = 1.0f;
constexpr float kNoBounce = 2.0f;
constexpr float kBounceShare = 0.15f;
constexpr float kMostBounce = 2.0f;

/// The rotation about the up axis that turns (0, 0, 1) onto the flat direction.
Quat Heading(const Vec3f& flat)
{
    return Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, std::atan2(flat.x, flat.z));
}

/// The vehicle's maximum climbing angle (radians). An angle of 0 would divide the downhill
/// gain by zero, so a block without one within (0, 90] degrees gets the default.
float ClimbAngle(const MVehicle_G& car)
{
    const float degrees = car.params[kClimbAngleParam];
    return degrees > 0.0f && degrees <= kSteepest ? degrees * kRadiansPerDegree : kDefaultClimbAngle;
}

} // namespace

AIPaceInput IAManipulator_G::PaceInput(const AIDriver& driver, float dt) const
{
    AIPaceInput in;
    in.dt = dt;
    in.remaining = driver.progress.remaining;
    in.rank = driver.progress.rank;
    in.playerDistance = player.present ? (player.position - driver.startPositionCopy).LengthXZ() : 1e6f;
    if (const MissionStatus_G* status = context.status) {
        in.gap = status->ownRacer.remaining - driver.progress.remaining;
        in.raceClock = status->RaceClock();
    }
    in.planarSpeed = driver.kinematicVelocity.LengthXZ();
    const MVehicle_G* car = driver.Vehicle();
    in.hasVehicle = car != nullptr;
    if (const StockRoads* roads = context.World().roads) {
        const int32_t road = roads->GetNearestRoadIndex({driver.position.x, driver.position.z});
        if (road >= 0)
            in.roadMix = AIRoadTypeTable(roads->Road(road).Type()).roadMix;
    }
    if (car != nullptr) {
        const float on = car->params[kZeroTo100OnRoadParam];
        const float away = car->params[kZeroTo100OffRoadParam];
        in.ownZeroTo100[0] = on > 0.0f ? on : kDefaultZeroTo100;
        in.ownZeroTo100[1] = away > 0.0f ? away : kDefaultZeroTo100;
    }
    for (int i = 0; i < 2; ++i) {
        in.playerTopSpeed[i] = player.topSpeed[i];
        in.playerZeroTo100[i] = player.zeroTo100[i];
    }
    in.playerSpeed = player.velocity.Length();
    return in;
}

AIMotionWorld IAManipulator_G::MotionWorld(AIDriver& driver) const
{
    AIMotionWorld world;
    MVehicle_G* car = driver.Vehicle();
    world.hasVehicle = car != nullptr;
    world.climbAngle = car != nullptr ? ClimbAngle(*car) : kDefaultClimbAngle;
    world.tornadoDistance = GetNearestTornadoDistance(driver.position, &world.tornadoRadius);
    world.damageSets = car != nullptr ? car->damage : nullptr;
    return world;
}

void IAManipulator_G::FollowPath(AIDriver& driver, float dt)
{
    int32_t choice = 0;
    const AIPaceInput pace = PaceInput(driver, dt);
    float target = driver.profile.Pace(pace, choice);
    if (&driver == &autopilot) {
        // The autopilot stands in for the player, who has nobody to pace against: it drives its
        // vehicle at its top speed where the road and the curves allow.
        const float m = pace.roadMix;
        target = std::max(target, (m * pace.playerTopSpeed[0] + (1.0f - m) * pace.playerTopSpeed[1]) * kKmhToMs);
    }
    if (driver.followedCursor < 0)
        driver.followedCursor = driver.mainCursor;
    const int32_t chosen = choice == 1 ? driver.alternativeCursor : driver.mainCursor;
    if (chosen >= 0 && chosen != driver.followedCursor && context.paths != nullptr) {
        const PathCursor* a = context.paths->CursorOf(chosen);
        const PathCursor* b = context.paths->CursorOf(driver.followedCursor);
        if (a != nullptr && b != nullptr && (a->position.position - b->position.position).LengthSq() < kCursorSwitchSq)
            driver.followedCursor = chosen;
    }
    if (driver.reversing == 0) {
        if (driver.follow != 0)
            target = std::min(target, driver.followSpeed);
        const float limit = driver.CurveSpeedLimit();
        if (limit >= 0.0f)
            target = std::min(target, limit);
    }
    driver.Accelerate(dt, target, MotionWorld(driver));
}

float IAManipulator_G::GroundProbe(const AIDriver& driver, const Vec3f& point, Vec3f& normal) const
{
    normal = {0.0f, 1.0f, 0.0f};
    GenWorldTerrain_Z* world = context.World().world;
    const MVehicle_G* car = driver.Vehicle();
    const bool near = player.present && (player.position - point).LengthSqXZ() < kAIDetailReachSq;
    float h = 0.0f;
    if (world != nullptr) {
        h = near ? world->GetAltitude(point) : world->GetBaseFractal(point);
        // The field is asked at the ground under the point: asked at the car's own height, a car
        // floating on the surface would find nothing above it and sink back to the bed.
        if (car != nullptr && car->params[kSurfaceParam] > kSurfaceRider)
            h += world->WaterDepthAt({point.x, h, point.z});
    }
    float hitHeight = 0.0f;
    Vec3f hitNormal;
    if (groundRay.Cast(point + Vec3f(0.0f, kProbeRise, 0.0f), kProbeLength, car, world, hitHeight, hitNormal) &&
        hitHeight >= h) {
        normal = hitNormal;
        return hitHeight;
    }
    if (world == nullptr)
        return h;
    if (near) {
        world->GetGroundNormal(point, normal, 1.0f);
        return h;
    }
    // Far from the player the plane through three coarse heights stands for the ground.
    const Vec3f a{point.x - 0.707f, 0.0f, point.z - 0.707f};
    const Vec3f b{point.x + 1.0f, 0.0f, point.z};
    const Vec3f c{point.x, 0.0f, point.z + 1.0f};
    const Vec3f pa{a.x, world->GetBaseFractal(a), a.z};
    const Vec3f pb{b.x, world->GetBaseFractal(b), b.z};
    const Vec3f pc{c.x, world->GetBaseFractal(c), c.z};
    Vec3f n = Vec3f::Cross(pc - pa, pb - pa);
    if (n.y < 0.0f)
        n = -n;
    if (n.LengthSq() > 1e-12f)
        normal = n / n.Length();
    return h;
}

void IAManipulator_G::IntegrateOnTerrain(AIDriver& driver, float dt)
{
    driver.previousKinematicPosition = driver.position;
    driver.position += driver.kinematicVelocity * dt;
    Vec3f n;
    const float h = GroundProbe(driver, driver.position, n);
    driver.groundNormal = n;
    driver.integrated = 1;
    driver.airborne = 0;
    if (driver.position.y > h + kAirborneHeight) {
        driver.airborne = 1;
        return;
    }
    if (driver.position.y >= h)
        return;
    driver.position.y = h;
    Vec3f& v = driver.kinematicVelocity;
    const float into = -Vec3f::Dot(v, n);
    Vec3f tangent = v - n * Vec3f::Dot(v, n);
    if (tangent.LengthSq() > 0.01f)
        tangent = tangent / tangent.Length();
    const float along = Vec3f::Dot(v, tangent);
    if (into <= 0.0f)
        return;
    if (into < kNoBounce) {
        v = tangent * along;
        return;
    }
    const float bounce = std::min(kBounceShare * into, kMostBounce);
    const float rest = into - bounce;
    float kept = along;
    if (rest > 20.0f)
        kept = along * 0.7f;
    else if (rest > 5.0f)
        kept = along * (1.0f - (rest - 5.0f) * 0.02f);
    v = n * bounce + tangent * kept;
}

void IAManipulator_G::OrientOnTerrain(AIDriver& driver, float dt)
{
    Vec3f f = PlanarUnit(driver.forward, {0.0f, 0.0f, 1.0f});
    const Vec3f aim = PlanarUnit(driver.aimPoint - driver.position, f);
    const float c = std::acos(std::clamp(Vec3f::Dot(f, aim), -1.0f, 1.0f));
    const float s = driver.kinematicVelocity.LengthXZ();
    const float allowed = std::atan(0.2f * s * dt);
    if (s > 0.001f && c > 0.001f) {
        if (allowed > c) {
            f = aim;
        } else {
            const float side = f.z * aim.x - f.x * aim.z;
            f = Quat::RotateVector(Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, side >= 0.0f ? allowed : -allowed), f);
        }
    }
    driver.forward = f;
    const Quat target = Quat::Mul(Quat::FromTwoVectors({0.0f, 1.0f, 0.0f}, driver.groundNormal), Heading(f));
    MVehicle_G* car = driver.Vehicle();
    if (car != nullptr && car->IsPilotEjected()) {
        driver.orientation = target;
        driver.forward = Quat::RotateVector(target, {0.0f, 0.0f, 1.0f});
        return;
    }
    const float rate = driver.airborne != 0 ? 0.001f : 0.2f;
    driver.orientation = Quat::Slerp(driver.orientation, target, std::min(30.0f * dt * rate, 0.5f));
    driver.UpdateLean(dt, car != nullptr && car->category == kMotorbikeCategory);
}
