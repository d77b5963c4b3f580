/*
 * Runs a creature's behaviour between two state changes. MakeCreatureState turns a state index
 * into a new state object. Its Enter usually plays an animation and may store its length; its
 * Updates compare the time since entry with that length, move the creature through its mover and
 * ask for the next state. An Update calls the base Update first, so that frameTime and total are
 * current when it reads them. The attack states share LandHit for the target and
 * HitBreakablesByAttack for breakables, and a creature that is itself impacted leaves for the
 * impact state before it steps.
 */
#include "game/player/CreaturesStatesMachine_G.h"

#include "engine/agents/BehaviorEntry.h"
#include "game/player/CreatureBreakableHits.h"
#include "game/player/CreaturesMove_G.h"
#include "game/player/Enemies_G.h"
#include "game/player/PlayerClasses.h"

#include <cmath>

// The sixteen behaviour states. In every update "GoTo" asks the machine for the next state and
// ends the update; "Stand" is one standing step.

namespace {

using Machine = CreaturesStatesMachine_G;

/// The state bit a running step passes to the footstep effects.
constexpr uint32_t kRunStepWord = 0x80000000u;
constexpr uint32_t kRidingStepWord = 0x8000000u;
/// A creature counts as stopped below this share of its maximum speed.
constexpr float kStopShare = 0.025f;
// Serves as both the offset ahead of the creature and the radius. With a forward of length 1, the
// near hit covers positions between 0 and 0.3 straight ahead, both ends left out.
constexpr float kNearHitReach = 0.15f;
constexpr float kChargeSpeed = 6.0f;
constexpr float kChargeTime = 1.0f;
// Radius around the point one forward vector ahead: with a forward of length 1, a target is hit
// from 0.3 behind the creature to 2.3 in front of it.
constexpr float kChargeReach = 1.3f;
constexpr float kChargeStrength = 3.0f;
// Bounce times count from entry: the creature stands until 0.43, leaps until 0.6 and stands again
// until the animation ends. The leap is thus 0.17 seconds at 1.9 a second, about 0.32 units.
constexpr float kBounceStart = 0.43f;
constexpr float kBounceEnd = 0.6f;
constexpr float kBounceSpeed = 1.9f;
constexpr float kBounceReach = 1.5f;
constexpr float kSlideSpeed = 2.0f;
constexpr float kDefaultSlide = 1.3f;
constexpr float kSuccessHold = 1.0f;

/// Whether play is suspended for the target: its player's mover asks the level every frame.
bool CreatureGameplaySuspended(const CreaturesMove_G& target)
{
    // A mover of another class gives a null cast and counts as not suspended, so it gets the
    // request bit in any case.
    const auto* player = dynamic_cast<const PlayerMove_G*>(&target);
    return player != nullptr && player->gameplaySuspended != 0;
}

/// An attack lands on the target: its request bit (unless play is suspended), its hit record, and
/// the attacker's strength.
void LandHit(CreaturesMove_G& attacker, CreaturesMove_G& target, uint32_t bit, float strength, const Vec3f& direction)
{
    // Suspension holds back the bit alone: strength, flag and direction are written all the same.
    // A second hit in the same window sets the same bit again.
    if (!CreatureGameplaySuspended(target))
        target.frameFlags |= bit;
    attacker.hitStrength = strength;
    target.hitFlag = 1;
    target.hitDirection = -direction;
}

// Passes through in one Update: it brings the mover to rest, plays the agent's initial action
// unless that is 0, and moves on. Without an agent it goes to WAIT.
class CS_Class_INIT : public CreaturesState_G {
public:
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        mover->BringToRest();
        const Creatures_G* agent = mover->agent;
        if (const int32_t k = agent != nullptr ? agent->GetInitialAction() : 0; k != 0)
            Play(k);
        return GoTo(agent != nullptr ? agent->GetStartState() : Machine::kWait);
    }

protected:
    bool SetsMotionOnEntry() const override { return false; }
};

class CS_Class_INACTIVE : public CreaturesState_G {
public:
    void Enter(void* context) override
    {
        CreaturesState_G::Enter(context);
        mover->IsPlayer();
    }
    void Exit(void*) override { mover->IsPlayer(); }
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        mover->StandStep(frameTime);
        return true;
    }

protected:
    bool SetsMotionOnEntry() const override { return false; }
};

// Moves the creature by its controls. The tests run in a fixed order (notice, near, charge,
// bounce) and the first that holds skips the step, so a creature able to make both a near and a
// charge attack makes the near one.
class CS_Class_RUN : public CreaturesState_G {
public:
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        if (ShouldNotice())
            return GoTo(Machine::kNoticed);
        if (CanNearAttack())
            return GoTo(Machine::kNearAttack);
        if (CanChargeAttack())
            return GoTo(Machine::kAttackCharge);
        if (CanBounceAttack())
            return GoTo(Machine::kAttackBounce);
        mover->StepFromControls(frameTime);
        // Height is left out, so falling does not keep a stopped creature in the run.
        const float s = std::sqrt(mover->velocity.x * mover->velocity.x + mover->velocity.z * mover->velocity.z);
        const Creatures_G* agent = mover->agent;
        // An agent speed of 4.0 gives a limit of about 0.1: a horizontal speed of 0.05 ends the
        // run, 0.2 carries on.
        if (agent != nullptr && agent->GetSpeed() * kStopShare > s)
            return GoTo(Machine::kWait);
        const float animSpeed = agent != nullptr ? agent->GetRunAnimSpeed() : 1.0f;
        // Matches the animation to the ground speed: 3.0 over a run animation speed of 2.0 plays
        // it at 1.5. A zero would divide by zero, so it leaves the animation speed as it was.
        if (animSpeed != 0.0f)
            mover->SetAnimSpeed(s / animSpeed);
        mover->RunStep(frameTime, 0, kRunStepWord);
        mover->ranThisFrame = 1;
        return true;
    }
};

/// A state that plays one animation on entry and only keeps time.
template <int32_t Key, class Base = CreaturesState_G>
class PlayingState : public Base {
public:
    // The base entry comes first, so the key's animation is started last. Base is a template
    // parameter, and without "this->" the compiler would not look for Play in it.
    void Enter(void* context) override
    {
        Base::Enter(context);
        this->Play(Key);
    }
};

class CS_Class_WAIT : public PlayingState<1> {};
class CS_Class_DYNWAIT : public PlayingState<1, CreaturesDynState_G> {};

class CS_Class_DYNRUN : public PlayingState<7, CreaturesDynState_G> {
public:
    bool Update(void* context) override
    {
        // Names CreaturesState_G and so passes over any Update that CreaturesDynState_G has; the
        // two DYNEVE states do the same.
        CreaturesState_G::Update(context);
        if (!mover->IsMoving())
            return GoTo(Machine::kDynWait);
        // Another animation may have replaced the run. Key 7 is played again once total is past
        // the delay, which with the default of 0.0 means the first update whose total is above
        // zero.
        if (mover->animKey != 7 && replayDelay < total)
            Play(7);
        mover->RunStep(frameTime, 0, kRunStepWord);
        mover->ranThisFrame = 1;
        return true;
    }

    /// Seconds after entry before another animation gives way to the run again.
    float replayDelay = 0.0f;
};

class CS_Class_DYNEVEWAIT : public PlayingState<1, CreaturesDynState_G> {
public:
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        mover->RunStep(frameTime, 0, kRidingStepWord);
        mover->ranThisFrame = 1;
        // The squared speed can be compared directly because the limit is 1.0: a speed of 1.2
        // gives 1.44 and starts the run.
        if (mover->velocity.LengthSq() >= 1.0f)
            return GoTo(Machine::kDynEveRun);
        return true;
    }
};

class CS_Class_DYNEVERUN : public PlayingState<7, CreaturesDynState_G> {
public:
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        if (mover->velocity.LengthSq() <= 1.0f)
            return GoTo(Machine::kDynEveWait);
        mover->RunStep(frameTime, 0, kRunStepWord);
        mover->ranThisFrame = 1;
        return true;
    }
};

class CS_Class_NOTICED : public PlayingState<8> {
public:
    void Enter(void* context) override
    {
        PlayingState::Enter(context);
        duration = AnimLength();
        const Enemies_G* enemy = GetEnemy();
        // Minus one stands for no reaction command and also for no enemy, so the block below does
        // not reach through a null enemy. A command of the kind already current is left alone
        // instead of being added afresh.
        const int32_t kind = enemy != nullptr ? enemy->reactionCommand.kind : -1;
        if (kind != -1 && kind != mover->GetCurrentCommandKind()) {
            mover->ResetCommands();
            mover->ResetCommands();
            mover->commands.Add(enemy->reactionCommand);
        }
    }
    // Raised on leaving, so the request is made however the state ends, not just when the
    // animation has run out.
    void Exit(void*) override { mover->frameFlags |= CreatureRequest::kNoticed; }
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        if (total >= duration)
            return GoTo(Machine::kWait);
        if (const CreaturesMove_G* target = GetTarget())
            mover->SetLookTarget(target->GetPosition());
        mover->StandStep(frameTime);
        return true;
    }

    float duration = 0.0f;
};

/// The attacks end when their animation is over: in ATTACKSUCCESS when the attack hit, else in WAIT.
int32_t CreatureAfterAttack(const CreaturesState_G& state)
{
    return state.AttackSucceeded() ? Machine::kAttackSuccess : Machine::kWait;
}

class CS_Class_NEARATTACK : public PlayingState<10> {
public:
    void Enter(void* context) override
    {
        PlayingState::Enter(context);
        duration = AnimLength();
    }
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        // The end of the animation is tested before the impact, so when both fall in one update
        // the attack's own result decides. ATTACKCHARGEIMPACT asks in the reverse order.
        if (total > duration)
            return GoTo(CreatureAfterAttack(*this));
        if (IsImpacted())
            return GoTo(Machine::kImpactEnemies);
        if (CreaturesMove_G* target = GetTarget()) {
            const Vec3f at = target->GetPosition();
            mover->FacePoint(at);
            if (mover->IsInEventWindow()) {
                const Vec3f f = mover->GetForward();
                if ((at - (mover->GetPosition() + f * kNearHitReach)).Length() < kNearHitReach)
                    LandHit(*mover, *target, CreatureRequest::kHitNear, 1.0f, f);
            }
        }
        if (mover->IsInEventWindow())
            HitBreakablesByAttack(*mover, CreatureAttackType::Near(),
                                  Sphere{mover->GetPosition() + mover->GetForward() * kNearHitReach, kNearHitReach});
        mover->StandStep(frameTime);
        return true;
    }

    float duration = 0.0f;
};

class CS_Class_ATTACKSUCCESS : public PlayingState<9> {
public:
    void Enter(void* context) override
    {
        PlayingState::Enter(context);
        duration = AnimLength() + kSuccessHold;
    }
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        if (total > duration)
            return GoTo(Machine::kWait);
        if (IsImpacted())
            return GoTo(Machine::kImpactEnemies);
        if (const CreaturesMove_G* target = GetTarget())
            mover->FacePoint(target->GetPosition());
        mover->StandStep(frameTime);
        return true;
    }

    float duration = 0.0f;
};

// Has two phases, told apart by the mover's animation key: 13 is the wind-up, which stands and
// faces the target, and 12 is the run along a direction fixed when it starts. A hit leads to the
// impact state, a run without one to the slide.
class CS_Class_ATTACKCHARGE : public PlayingState<13> {
public:
    void Enter(void* context) override
    {
        PlayingState::Enter(context);
        duration = AnimLength();
        if (Enemies_G* enemy = GetEnemy())
            enemy->StartBehavior(Enemies_G::kProjectileBehavior, -1);
    }
    void Exit(void*) override
    {
        if (Enemies_G* enemy = GetEnemy())
            enemy->StopBehavior(Enemies_G::kProjectileBehavior);
    }
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        if (IsImpacted())
            return GoTo(Machine::kImpactEnemies);
        CreaturesMove_G* target = GetTarget();
        if (mover->animKey == 13) {
            if (total > duration) {
                Play(12);
                chargeDirection = mover->GetForward();
                // The run itself throws: one projectile as it starts.
                if (Enemies_G* enemy = GetEnemy())
                    enemy->PostMsgNoSender(Enemies_G::kMsgThrow, 0.0f);
            } else {
                if (target != nullptr)
                    mover->FacePoint(target->GetPosition());
                mover->StandStep(frameTime);
            }
        }
        // A separate test and not an else, so the update in which key 12 is played can also take
        // the first running step.
        if (mover->animKey == 12) {
            // The duration stays the wind-up's: the charge itself lasts one second.
            if (total > duration + kChargeTime)
                return GoTo(Machine::kAttackChargeSlide);
            mover->WalkStep(chargeDirection * kChargeSpeed, frameTime);
            const Vec3f f = mover->GetForward();
            HitBreakablesByAttack(*mover, CreatureAttackType::Charge(), Sphere{mover->GetPosition() + f, kChargeReach});
            if (target != nullptr && (target->GetPosition() - (mover->GetPosition() + f)).Length() < kChargeReach) {
                LandHit(*mover, *target, CreatureRequest::kHitCharge, kChargeStrength, f);
                return GoTo(Machine::kAttackChargeImpact);
            }
        }
        return true;
    }

    float duration = 0.0f;
    Vec3f chargeDirection;
};

class CS_Class_ATTACKBOUNCE : public PlayingState<11> {
public:
    void Enter(void* context) override
    {
        PlayingState::Enter(context);
        duration = AnimLength();
    }
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        const float t = total;
        if (t > duration)
            return GoTo(CreatureAfterAttack(*this));
        if (IsImpacted())
            return GoTo(Machine::kImpactEnemies);
        CreaturesMove_G* target = GetTarget();
        if (t < kBounceStart) {
            if (target != nullptr) {
                mover->SetLookTarget(target->GetPosition());
                // Renewed in each standing update while there is a target. The leap then keeps the
                // last direction and does not follow a target that moves aside.
                bounceDirection = mover->GetForward();
            }
            mover->StandStep(frameTime);
        } else if (t < kBounceEnd) {
            mover->WalkStep(bounceDirection * kBounceSpeed, frameTime);
            HitBreakablesByAttack(*mover, CreatureAttackType::Bounce(),
                                  Sphere{mover->GetPosition() + bounceDirection * kBounceReach, kBounceReach});
            if (target != nullptr &&
                (target->GetPosition() - (mover->GetPosition() + bounceDirection * kBounceReach)).Length() < kBounceReach)
                LandHit(*mover, *target, CreatureRequest::kHitBounce, 1.0f, bounceDirection);
        } else {
            mover->StandStep(frameTime);
        }
        return true;
    }

    Vec3f bounceDirection;
    float duration = 0.0f;
};

// Adds no animation, step or exit of its own: the base class's Update is the one that runs here.
class CS_Class_IMPACTENEMIES : public CreaturesState_G {
protected:
    bool SetsMotionOnEntry() const override { return false; }
};

class CS_Class_ATTACKCHARGESLIDE : public PlayingState<15> {
public:
    void Enter(void* context) override
    {
        PlayingState::Enter(context);
        duration = AnimLength();
        slideDirection = mover->GetForward();
        const Enemies_G* enemy = GetEnemy();
        // Update turns this into a time: the default 1.3 gives 0.65 seconds, which at 2.0 a second
        // is 1.3 units again. If animation 15 is shorter than that, the turn cuts the slide off.
        slideDistance = enemy != nullptr ? enemy->slideDistance : kDefaultSlide;
    }
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        if (total > duration) {
            if (mover->animKey != 15)
                return GoTo(CreatureAfterAttack(*this));
            Play(16);
            // Extends the same clock, since total is not restarted: a slide of 0.8 and a turn of
            // 0.5 seconds end once total passes 1.3.
            duration += AnimLength();
            // Facing the point behind it turns the creature about.
            mover->FacePoint(mover->GetPosition() - mover->GetForward());
        }
        if (IsImpacted())
            return GoTo(Machine::kImpactEnemies);
        // Half the slide distance in seconds at 2.0 a second.
        if (mover->animKey == 15 && slideDistance * 0.5f > total)
            mover->WalkStep(slideDirection * kSlideSpeed, frameTime);
        else
            mover->StandStep(frameTime);
        return true;
    }

    float duration = 0.0f;
    Vec3f slideDirection;
    float slideDistance = kDefaultSlide;
};

class CS_Class_ATTACKCHARGEIMPACT : public PlayingState<14> {
public:
    void Enter(void* context) override
    {
        PlayingState::Enter(context);
        duration = AnimLength();
    }
    bool Update(void* context) override
    {
        CreaturesState_G::Update(context);
        if (IsImpacted())
            return GoTo(Machine::kImpactEnemies);
        if (total > duration)
            return GoTo(CreatureAfterAttack(*this));
        mover->StandStep(frameTime);
        return true;
    }

    float duration = 0.0f;
};

template <class T>
CreaturesState_G* MakeState()
{
    return new T();
}

// The position in this table is the state's index, so the order has to match the machine's state
// constants. One entry too few would still compile and leave a null pointer for MakeCreatureState
// to call.
constexpr CreaturesState_G* (*kCreatureStateMakers[Machine::kStateCount])() = {
    &MakeState<CS_Class_INIT>,         &MakeState<CS_Class_INACTIVE>,          &MakeState<CS_Class_RUN>,
    &MakeState<CS_Class_WAIT>,         &MakeState<CS_Class_DYNWAIT>,           &MakeState<CS_Class_DYNRUN>,
    &MakeState<CS_Class_DYNEVEWAIT>,   &MakeState<CS_Class_DYNEVERUN>,         &MakeState<CS_Class_NOTICED>,
    &MakeState<CS_Class_NEARATTACK>,   &MakeState<CS_Class_ATTACKSUCCESS>,     &MakeState<CS_Class_ATTACKCHARGE>,
    &MakeState<CS_Class_ATTACKBOUNCE>, &MakeState<CS_Class_IMPACTENEMIES>,     &MakeState<CS_Class_ATTACKCHARGESLIDE>,
    &MakeState<CS_Class_ATTACKCHARGEIMPACT>,
};

} // namespace

// Makes a new object at each call, which the caller then owns. An index below zero or from
// kStateCount upwards gives null.
CreaturesState_G* MakeCreatureState(int32_t index)
{
    return index >= 0 && index < Machine::kStateCount ? kCreatureStateMakers[index]() : nullptr;
}
