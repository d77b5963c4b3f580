/*
 * Places a racer at its start, puts its record on the race's chain and measures the distance left
 * there, from which SetTargetTime derives the planned speeds. Setup therefore has to come first,
 * because SetTargetTime divides whatever chainDistance holds.
 */
#include "game/ai/SimpleAIDriver.h"

#include "game/ai/IAManipulator_G.h"
#include "game/ai/IAPathBlockManager.h"
#include "game/items/MissionInfo.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

void SimpleAIDriver::Setup(const MissionInfo& given, const RaceContext& context)
{
    // Only the address is kept, so the MissionInfo must outlive the use of course.
    course = &given;
    orientation = GetStartRotation(given);
    if (given.forcedStarts.GetCount() == 0)
        position = given.startPosition + Quat::RotateVector(orientation, {0.0f, 0.0f, kStartAhead});
    else
        position = {given.forcedStarts[0].x, 0.0f, given.forcedStarts[0].y};
    GenWorldTerrain_Z* world = context.World().world;
    position.y = world != nullptr ? world->GetAltitude(position) : 0.0f;
    target = given.endPosition;
    target.y = (world != nullptr ? world->GetAltitude(target) : 0.0f) + kStartLift;
    progress.SetCourse(position, given, nullptr, RacerProgress::kHelicopter, context);
    progress.AttachToChain(0, given);
    progress.position = progress.previousPosition = position;
    if (progress.cursor >= 0 && context.paths != nullptr)
        context.paths->MoveCursor(progress.cursor, {position.x, position.z}, 0.0f);
    chainDistance = progress.GetChainRemaining();
    velocity = Vec3f();
    directionToTarget = Vec3f();
    damping = 0.5f;
    swayPhase = 0.0f;
    base = position;
    base.y += kStartLift;
}

void SimpleAIDriver::SetTargetTime(float seconds)
{
    timeLeft = seconds;
    // A time of zero or less gives speed 0 instead of a division by zero; 6000 metres in 120 s
    // give 50 metres per second.
    setupSpeed = previousSpeed = plannedSpeed = seconds > 0.0f ? chainDistance / seconds : 0.0f;
}
