/*
 * Takes an AI driver from its defaults to its grid place, onto the path chain, through the
 * progress of each frame and off the chain again. The order is Init, Setup, AttachToChain: Setup
 * hands the index stored by Init to the skill, and AttachToChain reads the tier stored by Setup.
 * The two cursor indices are the driver's hold on the path manager, so they are given back before
 * they are overwritten. The vehicle may appear later than the driver, so code that needs it tests
 * for null and the dimensions start from defaults.
 */
#include "game/ai/AIDriver.h"

#include "game/ai/AiClasses.h"
#include "game/ai/PathCursorGates.h"
#include "game/vehicles/MVehicle_G.h"

#include <algorithm>

namespace {

constexpr float kStartAccelerationBase = 20.0f;
constexpr float kStartAccelerationPerRow = 0.2f;
// Tier 1 drivers lose up to 12 % of the course time, never more than 25 s.
constexpr float kTierOneLoss = 0.12f;
constexpr float kTierOneMostLoss = 25.0f;
constexpr float kTierTwoPerRow = 0.005f;
constexpr float kTierFourPerRow = 0.0025f;
// A finished driver parks 6 m a place further beyond the finish, plus 5 m.
constexpr float kRunOutPerPlace = 6.0f;
constexpr float kRunOutBase = 5.0f;

// A higher e raises both values: e = 2 gives a gain of 1 / 0.65, about 1.54, and a floor of 0.2.
// The divisor is positive only for e up to 8.
void SetTierSlowdown(AIDriverProfile& profile, int32_t e)
{
    profile.slowdownGain = 1.0f / (0.85f - 0.1f * float(e));
    profile.slowdownFloor = 0.05f * float(e) + 0.1f;
}

} // namespace

void AIDriverProfile::Init()
{
    *this = AIDriverProfile();
}

// The tier decides how far the course's AI time is stretched; the plan and the target start out
// equal. Fields left alone here, such as catchUp and acceleration, hold their defaults because
// Setup calls Init first.
void AIDriverProfile::SetSkill(int32_t index, int32_t givenTier, int32_t row, float fraction, float aiTime, int32_t e,
                               float a, float b)
{
    driverIndex = index;
    startTimer = 0.0f;
    speedLimit = 0.0f;
    courseValues[0] = a;
    courseValues[1] = b;
    chainScale = -1.0f;
    tier = givenTier;
    strength = 1.0f;
    lateness = 0.0f;
    // A driver on row 5 gets 20 - 1 = 19.
    startAcceleration = kStartAccelerationBase - kStartAccelerationPerRow * float(row);
    float s = std::max(aiTime, 1.0f);
    switch (tier) {
    case 0:
        SetTierSlowdown(*this, e);
        break;
    case 1:
        // With s = 200 and a fraction of 0.5 the loss is 12 s; with s = 300 and a fraction of 1 it
        // would be 36 s and is held at 25.
        s += std::min(kTierOneLoss * s * fraction, kTierOneMostLoss);
        SetTierSlowdown(*this, e);
        break;
    case 2:
        // Row 4 turns 200 s into 200 * 1.02 = 204 s.
        s *= kTierTwoPerRow * float(row) + 1.0f;
        SetTierSlowdown(*this, e);
        break;
    case 3:
        // The course time stands unchanged. Tiers 3 and 4 also keep the slowdown gain and floor
        // they had on entry, 1.25 and 0.1 after Init.
        break;
    case 4:
        s *= kTierFourPerRow * float(row) + 1.0f;
        break;
    default:
        slowdownGain = 1.25f;
        slowdownFloor = 0.05f * float(e) + 0.1f;
        break;
    }
    targetTime = s;
    plannedDuration = s;
    scheduleTimer = 0.0f;
}

// The handle is resolved on each call, and the cast also gives null for an object of another
// class, so callers must test the result.
MVehicle_G* AIDriver::Vehicle() const
{
    return dynamic_cast<MVehicle_G*>(vehicle.Get());
}

// Leaves the cursors, the progress and the vehicle handle as they are; giving cursors back is up
// to Reset and AttachToChain.
void AIDriver::Init(int32_t model, int32_t givenNameText, int32_t index)
{
    nameText = givenNameText;
    strength = 1.0f;
    driverIndex = index;
    recoveryTimer = -1.0f;
    vehicleModel = model;
    recovering = 0;
    vehicleLength = kDefaultLength;
    vehicleHalfWidth = kDefaultHalfWidth;
    vehicleWidth = kDefaultWidth;
    dimensionsRead = 0;
    stuckTimer = 0.0f;
    heightSnap = 1;
    follow = 0;
    followTimer = 0.0f;
    FillSpeedTable(speedTable);
    ClearRecovery();
    self = this;
}

void AIDriver::ClearRecovery()
{
    // The idle value has to be negative: RecoveryState takes a recoveryTimer of 0 or more for a
    // running crash delay.
    recoveryTimer = -1.0f;
    recovering = 0;
    resetSpot = resetDirection = Vec3f();
    resetOrientation = Quat();
    slowTimer = -1.0f;
    stuck = 0;
    checkpointResetWait = 0;
    reversing = 0;
    reverseTimer = 0.0f;
    waitTimer = 0.0f;
}

void AIDriver::Setup(const AIStartSlot& slot, const MissionInfo& givenCourse, int32_t givenTier, float fraction,
                     float givenAiTime, const RaceContext& context)
{
    // Only the address is kept, so the mission must outlive the driver's use of it.
    course = &givenCourse;
    retired = 0;
    progress.SetCourse(slot.position, givenCourse, this, RacerProgress::kAIDriver, context);
    position = slot.position;
    orientation = slot.orientation;
    forward = Quat::RotateVector(orientation, {0.0f, 0.0f, 1.0f});
    vehicleLength = kDefaultLength;
    vehicleHalfWidth = kDefaultHalfWidth;
    vehicleWidth = kDefaultWidth;
    // Clearing the flag makes the next SyncVehicle read the dimensions again, in case the handle
    // now leads to another vehicle.
    dimensionsRead = 0;
    if (MVehicle_G* car = Vehicle())
        car->SetPose(position, orientation);
    for (int i = 0; i < 3; ++i)
        elastic[i] = givenCourse.elasticIA[i];
    previousFrameTime = 1000.0f;
    // The previous positions start at the grid place, so a difference taken against them does not
    // span the jump from where the driver stood before.
    previousPosition = slot.position;
    velocity = acceleration = Vec3f();
    previousKinematicPosition = position;
    kinematicVelocity = Vec3f();
    airborne = 0;
    lifted = 0;
    pathCount = -1;
    curveCount = 0;
    cursorTravel = 0.0f;
    checkpointWatch = 0;
    obstacleCache.Clear();
    follow = 0;
    // A point 20 m straight ahead gives UpdateVelocity a usable direction from the start.
    aimPoint = position + forward * 20.0f;
    groundNormal = {0.0f, 1.0f, 0.0f};
    ResetLean();
    ClearRecovery();
    gridRow = slot.row;
    tierFraction = fraction;
    aiTime = givenAiTime;
    // Init wipes the whole record, so it has to precede the tier. Without a race status SetSkill
    // is skipped and the defaults remain, with just the tier changed.
    profile.Init();
    profile.tier = givenTier;
    if (context.status != nullptr)
        profile.SetSkill(driverIndex, givenTier, slot.row, fraction, givenAiTime, context.status->Difficulty(),
                         givenCourse.aiValues[0], givenCourse.aiValues[1]);
    heightSnap = 1;
}

void AIDriver::AttachToChain(const MissionInfo& givenCourse, const RaceContext& context)
{
    IAPathBlockManager* paths = context.paths;
    const RaceWorld world = context.World();
    mainPath.options.straightGaps = 1;
    mainPath.options.profileRow = 6;
    mainPath.options.profileColumn = 0;
    InitCursorGates(mainPath, givenCourse, -1, world);
    alternativePath.options.straightGaps = 1;
    alternativePath.options.profileRow = 6;
    alternativePath.options.profileColumn = 1;
    InitCursorGates(alternativePath, givenCourse, -1, world);
    if (paths != nullptr) {
        // A cursor from an earlier attach goes first; once its index is overwritten, nothing here
        // could remove it from the manager.
        if (mainCursor >= 0)
            paths->RemoveCursor(mainCursor);
        mainCursor = paths->AddCursor(mainPath);
    }
    followedCursor = mainCursor;
    builtFromCursor = -1;
    rebuildRequest = 1;
    mainPath.finishReached = 0;
    if (paths != nullptr && alternativeCursor >= 0)
        paths->RemoveCursor(alternativeCursor);
    alternativeCursor = -1;
    // The alternative cursor is added only when the main path has no spline network; otherwise its
    // index stays -1.
    if (paths != nullptr && mainPath.splineNetwork.Get() == nullptr) {
        alternativeCursor = paths->AddCursor(alternativePath);
        alternativePath.finishReached = 0;
    }
    progress.AttachToChain(0, givenCourse);
    // A player with 2000 m left gives a scale of 0.0005.
    if (context.status != nullptr && profile.tier == 3) {
        // The player's chain distance is 0 until the player is on the chain: the scale stays
        // unknown rather than infinite.
        const float playerRemaining = context.status->ownRacer.GetChainRemaining();
        if (playerRemaining > 0.0f)
            profile.chainScale = 1.0f / playerRemaining;
    }
}

void AIDriver::Reset(const RaceContext& context)
{
    if (context.paths != nullptr) {
        if (mainCursor >= 0)
            context.paths->RemoveCursor(mainCursor);
        if (alternativeCursor >= 0)
            context.paths->RemoveCursor(alternativeCursor);
    }
    // With the indices at -1, a second Reset does not remove the same cursors again.
    mainCursor = alternativeCursor = -1;
    followedCursor = -1;
    builtFromCursor = -1;
    rebuildRequest = 1;
    mainPath.ResetGates();
    mainPath.gates.Free();
    alternativePath.ResetGates();
    alternativePath.gates.Free();
    progress.Reset();
}

void AIDriver::UpdateProgress(float dt, const RaceContext& context)
{
    startPositionCopy = previousPosition;
    // The progress holds its own copy of the position, which must be refreshed before Update.
    progress.position = position;
    if (progress.Update(dt, false) != RacerProgress::kFinished)
        return;
    MissionStatus_G* status = context.status;
    if (status == nullptr || status->IsOnlineRace())
        return;
    const RacerList& list = status->Racers();
    // r becomes the driver's index in the racer list, counted from 0, or the list's count if the
    // driver is not in it.
    int32_t r = 0;
    while (r < static_cast<int32_t>(list.Count()) && list.racers[uint32_t(r)] != &progress)
        ++r;
    const int32_t aiCount = status->GetCurrentMission() != nullptr ? status->GetCurrentMission()->aiCount : 0;
    // With 8 AI drivers, index 0 gives 9 * 6 + 5 = 59 m and index 8 gives 11 m, so a smaller index
    // parks further on.
    const float runOut = float(aiCount - r + 1) * kRunOutPerPlace + kRunOutBase;
    // Both paths get the values, so the parking place is the same whichever cursor the driver
    // follows.
    for (PathCursor* path : {&mainPath, &alternativePath}) {
        path->finishLane = r;
        path->finishRunOut = runOut;
    }
    status->StartEndTimer();
}

void AIDriver::SyncVehicle()
{
    MVehicle_G* car = Vehicle();
    // The flag is set only once a vehicle is found; until then the defaults stand and each call
    // tries again.
    if (dimensionsRead != 0 || car == nullptr)
        return;
    dimensionsRead = 1;
    vehicleLength = car->bodyLength;
    vehicleHalfWidth = 0.5f * car->bodyWidth;
    vehicleWidth = car->bodyWidth;
}
