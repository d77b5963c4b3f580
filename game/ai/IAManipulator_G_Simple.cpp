#include "game/ai/AIRaceTime.h"
#include "game/ai/AiClasses.h"
#include "game/ai/IAManipulator_G.h"
#include "game/vehicles/VehicleServices.h"
#include "game/vehicles/VehiclesDataMgr_G.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>

namespace {

// The course's end is near within this (planar); the climb is held low this near its start.
constexpr float kNearEnd = 500.0f;
constexpr float kNearStart = 500.0f;
// The player counts as close behind within this of the helicopter's distance to the end.
constexpr float kPlayerBehind = 150.0f;
constexpr float kSlowestNearEnd = 10.0f;
constexpr float kFastestNearEnd = 40.0f;
// Below this many seconds left the planned speed is the fastest near the end.
constexpr float kLastSeconds = 0.1f;
constexpr float kVelocityGain = 1.01f;
constexpr float kDive = -10.0f;
constexpr float kClimbNearStart = 2.0f;
constexpr float kClimb = 10.0f;
constexpr float kSwayRate = 1.5f;
constexpr float kSwayRatio = 0.8f;
constexpr float kBankGain = 1.1f;
constexpr float kBankInput = 0.7f;
constexpr float kPitchInput = 0.2f;
constexpr float kCheckpointOnTarget = 5.0f;

float FlatDistance(const Vec3f& a, const Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

Vec3f Unit3(const Vec3f& v)
{
    const float length = v.Length();
    return length > 1e-6f ? v / length : Vec3f();
}

} // namespace

float IAManipulator_G::SimpleTargetTime(const MissionInfo& mission, float chainDistance) const
{
    if (mission.aiTimes[0] > 0.0f)
        return mission.aiTimes[0];
    const float length = mission.length > 0.0f ? mission.length : chainDistance;
    const VehiclesDataMgr_G* catalogue = context.catalogue;
    if (catalogue == nullptr && VehicleServices::Current() != nullptr)
        catalogue = VehicleServices::Current()->GetCatalogue();
    return DeriveAITime(length, AIPaceSpeed(mission, catalogue, context.World().roads), 0);
}

void IAManipulator_G::UpdateSimpleDriver(SimpleAIDriver& record, float dt)
{
    const MissionStatus_G* status = context.status;
    if (status == nullptr || status->RaceState() != MissionStatus_G::kRacingState || record.course == nullptr)
        return;
    GenWorldTerrain_Z* world = context.World().world;
    const auto ground = [world](const Vec3f& at) { return world != nullptr ? world->GetAltitude(at) : 0.0f; };
    record.timeLeft -= dt;
    const Vec3f look = record.base + Unit3(record.target - record.base) * (2.0f * record.plannedSpeed);
    record.targetHeight = std::max(ground(look), ground(record.base)) + SimpleAIDriver::kFlightHeight;

    // The sway: the direction to the target turned flat to the left, and turned up.
    static const Quat kFlatQuarter = Quat::FromTwoVectors({0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f});
    static const Quat kUpQuarter = Quat::FromTwoVectors({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    const Vec3f a = Quat::RotateVector(kFlatQuarter, record.directionToTarget);
    const Vec3f b = Quat::RotateVector(kUpQuarter, record.directionToTarget);
    record.position = record.base + a * std::cos(record.swayPhase) + b * std::cos(kSwayRatio * record.swayPhase);
    record.swayPhase += kSwayRate * dt;

    RacerProgress& progress = record.progress;
    progress.position = record.position;
    if (FlatDistance(record.position, record.target) < SimpleAIDriver::kTargetReach
        && progress.passed < progress.checkpointTotal - 1) {
        // The checkpoint it flies to is passed through the record's forced passage, which counts
        // it once with its split; counting it here as well would skip the next one.
        if (FlatDistance(progress.nextCheckpoint, record.target) < kCheckpointOnTarget)
            progress.forcedPassage = progress.forcedCompanion = 1;
        else
            ++progress.passed;
    }
    progress.Update(dt, false);
    if (!progress.IsFinished()) {
        progress.GetCheckpoint(progress.passed, record.target);
        record.target.y = record.targetHeight;
    }
    SimpleVelocity(record, dt);
    record.base += record.velocity * dt;
    SimpleOrientation(record, dt);
}

void IAManipulator_G::SimpleVelocity(SimpleAIDriver& record, float dt)
{
    const Vec3f toTarget = record.target - record.position;
    if (toTarget.LengthSq() == 0.0f || dt >= record.timeLeft)
        return;
    record.directionToTarget = Unit3(toTarget);
    const MissionInfo& course = *record.course;
    const float d = FlatDistance(record.base, course.endPosition);
    record.previousSpeed = record.plannedSpeed;
    record.plannedSpeed = record.timeLeft > kLastSeconds ? d / record.timeLeft : kFastestNearEnd;
    float speed = record.plannedSpeed;
    if (d > kNearEnd) {
        // A player close behind (or ahead) keeps the helicopters pressing on at twice the pace.
        const float behind = player.present ? FlatDistance(player.position, course.endPosition) - d : 1e30f;
        speed = behind <= kPlayerBehind ? 2.0f * record.plannedSpeed : record.plannedSpeed;
        record.plannedSpeed = speed;
        const Vec3f wanted = record.directionToTarget * speed;
        record.velocity += (wanted - record.velocity) * std::min(1.0f, kVelocityGain * dt);
    } else {
        speed = std::clamp(record.plannedSpeed, kSlowestNearEnd, kFastestNearEnd);
        record.velocity = record.directionToTarget * speed;
    }
    const float climb = FlatDistance(record.base, course.startPosition) <= kNearStart ? kClimbNearStart : kClimb;
    const float w = std::clamp(record.targetHeight - (record.base.y + record.velocity.y * dt), kDive, climb);
    // Flat at the speed flown (the clamped one near the end), the height change on top.
    const Vec3f flat = Unit3({record.velocity.x, 0.0f, record.velocity.z}) * speed;
    record.velocity = {flat.x, w, flat.z};
}

void IAManipulator_G::SimpleOrientation(SimpleAIDriver& record, float dt)
{
    const Vec3f c = Unit3({record.velocity.x, 0.0f, record.velocity.z});
    const Vec3f t = Unit3({record.directionToTarget.x, 0.0f, record.directionToTarget.z});
    if (c.LengthSq() == 0.0f)
        return;
    float bankInput = -kBankInput * (1.0f - Vec3f::Dot(t, c));
    if (c.x * t.z - c.z * t.x > 0.0f)
        bankInput = -bankInput;
    const float pitchInput = -kPitchInput * record.velocity.y;
    const float k = std::min(1.0f, kBankGain * dt);
    record.bank[0] += (bankInput - record.bank[0]) * k;
    record.bank[1] += (pitchInput - record.bank[1]) * k;
    const Quat heading = Quat::FromTwoVectors({0.0f, 0.0f, 1.0f}, c);
    const Quat lean = Quat::Mul(Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, record.bank[0]),
                                Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, record.bank[1]));
    record.orientation = Quat::Slerp(record.orientation, Quat::Mul(heading, lean), 0.5f);
}
