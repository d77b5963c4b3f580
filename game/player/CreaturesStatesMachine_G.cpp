/*
 * Holds what the creature behaviour states have in common, and the machine that makes them.
 * CreateState builds a state and gives it the mover; Enter resets its clock, and each Update runs
 * Prepare to set the mover's flags before storing the step's time and controls. The triggers
 * combine the mover's frameFlags with the enemy's settings and the target's position to tell
 * whether a state change is due. GoTo passes such a change to the mover.
 */
#include "game/player/CreaturesStatesMachine_G.h"

#include "engine/play/Game_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/player/CreaturesMove_G.h"
#include "game/player/Enemies_G.h"
#include "game/player/PlayerClasses.h"

namespace {

/// Motion flags that a standing creature keeps set: ground probe, collision test and classes.
constexpr uint32_t kStandingMotion = 0x5fc00;
/// Motion flags that a riding creature clears, and the one it sets.
constexpr uint32_t kRidingCleared = 0x5dc00;
// The one bit in which the two masks above differ: 0x5fc00 less 0x5dc00 is 0x2000. Of the standing
// flags, a riding creature therefore keeps just this one.
constexpr uint32_t kRidingMotion = 0x2000;
/// Bits of the motion flags' high word: taken on entry, cleared at every update.
constexpr uint32_t kHighEntered = 0x10;
constexpr uint32_t kHighCleared = 0x40;
constexpr float kPlayBlend = 0.2f;

// Indexed by state number, so the order must match the state constants of
// CreaturesStatesMachine_G.
constexpr const char* kCreatureStateNames[CreaturesStatesMachine_G::kStateCount] = {
    "INIT",          "INACTIVE",      "RUN",          "WAIT",          "DYNWAIT",           "DYNRUN",
    "DYNEVEWAIT",    "DYNEVERUN",     "NOTICED",      "NEARATTACK",    "ATTACKSUCCESS",     "ATTACKCHARGE",
    "ATTACKBOUNCE",  "IMPACTENEMIES", "ATTACKCHARGESLIDE", "ATTACKCHARGEIMPACT",
};

float CreatureDistanceSq(const Vec3f& a, const Vec3f& b)
{
    return (a - b).LengthSq();
}

// A target that is not a PlayerMove_G counts as 0. The attack triggers hold back while the value
// is above 0, so such a target never delays them.
float CreatureTargetCountdown(const CreaturesMove_G& target)
{
    const auto* player = dynamic_cast<const PlayerMove_G*>(&target);
    return player != nullptr ? player->countdown : 0.0f;
}

} // namespace

void CreaturesState_G::Enter(void*)
{
    total = 0.0f;
    rate = 1.0f;
    if (mover != nullptr && SetsMotionOnEntry()) {
        mover->moveFlagsHigh |= kHighEntered;
        mover->pendingAnim = 0;
    }
}

// The context must point to a CreatureStepContext, as the cast does not check it. If an override
// of Prepare returns false, time and record stay as they were. A step without controls keeps the
// previous record.
bool CreaturesState_G::Update(void* context)
{
    if (!Prepare())
        return true;
    const auto& step = *static_cast<const CreatureStepContext*>(context);
    frameTime = step.dt;
    if (step.controls != nullptr)
        record = *step.controls;
    total += frameTime;
    return true;
}

bool CreaturesState_G::Prepare()
{
    mover->CacheAgentAndNode();
    // While collisions are disabled the standing flags are not set again, as that would switch the
    // collision tests back on at every update.
    if (mover->collisionDisabled == 0)
        mover->moveFlags |= kStandingMotion;
    mover->moveFlagsHigh &= ~kHighCleared;
    mover->UpdateProximity();
    return true;
}

// Replaces the common Prepare without calling it, so a riding creature gets neither the standing
// flags nor a fresh proximity result. Clearing kQueryable on the node takes the creature out of
// world queries.
bool CreaturesDynState_G::Prepare()
{
    privateWords[0] = privateWords[1] = 0;
    mover->lastContact = Handle_Z();
    mover->moveFlags &= ~kRidingCleared;
    mover->moveFlags |= kRidingMotion;
    mover->CacheAgentAndNode();
    if (mover->node != nullptr)
        mover->node->flags &= ~Node_Z::kQueryable;
    if (mover->previousContact != mover->lastContact)
        mover->previousContact = mover->lastContact;
    return true;
}

// Looked up again at each call and never stored. The result is null without an agent, when its
// world is not a Game_Z, or when the first target is no creature mover, so callers must test it.
CreaturesMove_G* CreaturesState_G::GetTarget() const
{
    mover->CacheAgentAndNode();
    const Creatures_G* agent = mover->agent;
    const auto* game = agent != nullptr ? dynamic_cast<const Game_Z*>(agent->GetWorld().Get()) : nullptr;
    return game != nullptr ? dynamic_cast<CreaturesMove_G*>(game->GetTarget(0).Get()) : nullptr;
}

Enemies_G* CreaturesState_G::GetEnemy() const
{
    mover->CacheAgentAndNode();
    return mover->agent != nullptr && mover->agent->IsEnemy() ? dynamic_cast<Enemies_G*>(mover->agent) : nullptr;
}

// True only between being seen and having noticed: a word of 0x10 gives true, 0x50 gives false.
bool CreaturesState_G::ShouldNotice() const
{
    const uint32_t word = mover->frameFlags;
    return !mover->IsPlayer() && (word & CreatureRequest::kSeen) != 0 && (word & CreatureRequest::kNoticed) == 0;
}

namespace {

constexpr uint32_t kSeenAndNoticed = CreatureRequest::kSeen | CreatureRequest::kNoticed;

} // namespace

bool CreaturesState_G::CanNearAttack() const
{
    // Both bits must be set; comparing with the whole mask rejects a word that holds just one of
    // them.
    if (mover->IsPlayer() || (mover->frameFlags & kSeenAndNoticed) != kSeenAndNoticed)
        return false;
    const Enemies_G* enemy = GetEnemy();
    const CreaturesMove_G* target = GetTarget();
    if (enemy == nullptr || enemy->nearAttack == 0 || target == nullptr || CreatureTargetCountdown(*target) > 0.0f)
        return false;
    // Squares are compared on both sides: a target 3 units away with a reach of 4 gives 9 <= 16. A
    // target exactly at the reach still counts.
    return CreatureDistanceSq(mover->GetPosition(), target->GetPosition()) <=
           enemy->nearAttackDistance * enemy->nearAttackDistance;
}

// Has no distance test, unlike the near and bounce attacks, so a noticed target can be charged
// from any range.
bool CreaturesState_G::CanChargeAttack() const
{
    if ((mover->frameFlags & kSeenAndNoticed) != kSeenAndNoticed)
        return false;
    const Enemies_G* enemy = GetEnemy();
    const CreaturesMove_G* target = GetTarget();
    return enemy != nullptr && enemy->chargeAttack != 0 && target != nullptr && CreatureTargetCountdown(*target) <= 0.0f;
}

bool CreaturesState_G::CanBounceAttack() const
{
    if ((mover->frameFlags & kSeenAndNoticed) != kSeenAndNoticed)
        return false;
    const Enemies_G* enemy = GetEnemy();
    const CreaturesMove_G* target = GetTarget();
    if (enemy == nullptr || enemy->bounceAttack == 0 || target == nullptr || CreatureTargetCountdown(*target) > 0.0f)
        return false;
    return CreatureDistanceSq(mover->GetPosition(), target->GetPosition()) <= enemy->bounceDistance * enemy->bounceDistance;
}

bool CreaturesState_G::AttackSucceeded() const
{
    return (mover->frameFlags & kSeenAndNoticed) == kSeenAndNoticed && !mover->IsPlayer() && mover->hitStrength > 0.0f;
}

bool CreaturesState_G::IsImpacted() const
{
    const Enemies_G* enemy = GetEnemy();
    const uint32_t word = mover->frameFlags;
    // Any one of the bits in kImpacts is enough, but only for an enemy; for other creatures the
    // answer is false whatever the word holds.
    if (enemy == nullptr || (word & CreatureRequest::kImpacts) == 0)
        return false;
    // An enemy that takes no punches ignores the punch bit.
    return !((word & CreatureRequest::kPunched) != 0 && enemy->punchImpact < 0.0f);
}

// The constant false lets an update end with a return of this call, while a normal update returns
// true.
bool CreaturesState_G::GoTo(int32_t state)
{
    mover->SetCommandState(state);
    return false;
}

// Records the key even if it resolves to no animation, and clears the event left by the previous
// one. actionState is not touched.
void CreaturesState_G::Play(int32_t key)
{
    mover->PlayActionAnim(key, 0.0f, kPlayBlend, true, 0);
    mover->animKey = key;
    mover->animEvent = 0;
}

// Gives 0 when nothing is playing, so a state must not divide by it untested.
float CreaturesState_G::AnimLength() const
{
    return mover->GetCurrentAnimLength();
}

StateTemplate_G* CreaturesStatesMachine_G::CreateState(int32_t index)
{
    CreaturesState_G* state = MakeCreatureState(index);
    // The mover is set after construction, so a state's constructor cannot use it. Prepare and the
    // triggers read it without a test, which makes this step necessary before the state is
    // entered.
    if (state != nullptr)
        state->mover = mover;
    return state;
}

const char* CreaturesStatesMachine_G::GetStateName(int32_t index) const
{
    // Indexes such as -1 or 16 give null, so callers must be ready for a missing name.
    return index >= 0 && index < kStateCount ? kCreatureStateNames[index] : nullptr;
}
