#include "engine/maths/FastRandom.h"
#include "game/ai/AIDriver.h"
#include "game/ai/RacerProgress.h"
#include "game/vehicles/MVehicle_G.h"

namespace {

// The pilot's reactions to a change of rank: four animations from a base that says whether the
// neighbour is on the left or the right and whether the racer moved back or up.
constexpr int32_t kReactionCount = 4;
constexpr int32_t kLeftBack = 29;
constexpr int32_t kLeftUp = 21;
constexpr int32_t kRightBack = 33;
constexpr int32_t kRightUp = 25;
constexpr float kReactionReach = 25.0f;
constexpr float kReactionDelay = 1.0f;
// End of race: 37, 38, 39 for the first three places, 40 for the others.
constexpr int32_t kFirstFinishAnimation = 37;
constexpr int32_t kLastFinishRank = 3;

/// One of count pilot animations from base, at random, avoiding the one playing.
void PickPilotAnim(MVehicle_G& car, int32_t base, int32_t count)
{
    int32_t pick = base + static_cast<int32_t>(FastRandomF() * float(count));
    if (pick == car.pilotAction)
        pick = base + (pick - base + 1) % count;
    car.pilotAction = pick;
}

} // namespace

MVehicle_G* FindLocalPlayerVehicle()
{
    for (MVehicle_G* car : MVehicle_G::List())
        if (car != nullptr && car->isPlayerVehicle != 0)
            return car;
    return nullptr;
}

MVehicle_G* RacerProgress::Vehicle() const
{
    if (kind == kPlayer)
        return FindLocalPlayerVehicle();
    if (kind == kAIDriver && owner != nullptr)
        return owner->Vehicle();
    return nullptr;
}

void NotifyRankChange(RacerProgress& neighbour, RacerProgress& mover, int32_t delta)
{
    if (mover.reactionDelay > 0.0f)
        return;
    const float dx = neighbour.position.x - mover.position.x;
    const float dz = neighbour.position.z - mover.position.z;
    if (Vec2f(dx, dz).Length() >= kReactionReach)
        return;
    MVehicle_G* car = mover.Vehicle();
    if (car == nullptr)
        return;
    const float s = mover.displacement.x * dz - mover.displacement.z * dx;
    const int32_t base = s > 0.0f ? (delta > 0 ? kLeftBack : kLeftUp) : (delta > 0 ? kRightBack : kRightUp);
    PickPilotAnim(*car, base, kReactionCount);
    mover.reactionDelay = kReactionDelay;
}

void RacerProgress::PlayFinishAnimation()
{
    MVehicle_G* car = Vehicle();
    if (car == nullptr)
        return;
    const bool placed = finished != 0 && rank >= 0 && rank <= kLastFinishRank;
    // The draw keeps the engine's random sequence where the pilot code leaves it.
    FastRandomF();
    car->pilotAction = placed ? kFirstFinishAnimation + rank : kFirstFinishAnimation + kLastFinishRank;
}
