/*
 * Turns a queued command into steering: each moving state reads its CreatureCommand and writes
 * directions into the frame's control record. CreateState makes a state from a table by command
 * index and gives it the mover; from then on each step brings a CommandStep, which the base class
 * stores before the derived state uses it. States that head for a point share SteerTo, which
 * measures distance on the ground plane. Only the absolute-position goto reports arrival to the
 * mover, and the circling state reports a sighting through the mover's request word.
 */
#include "game/player/CommandStatesMachine_G.h"

#include "engine/agents/Agent_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/AgentKindFlags.h"
#include "engine/play/Game_Z.h"
#include "game/player/CreaturesMove_G.h"
#include "game/player/CreaturesStatesMachine_G.h"
#include "game/player/Enemies_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"

#include <cmath>

namespace {

/// A goto-node toward a player stops this close to it (the vehicle's own length keeps it off).
constexpr float kPlayerNodeStop = 1.1f;
/// The least speed of a relative-direction command.
constexpr float kLeastRelativeSpeed = 0.1f;
/// A circle smaller than this is taken as one of radius 1.
constexpr float kSmallestCircle = 0.000001f;

// Reads the node's world matrix afresh, not the mover's stored position; a mover without a node
// counts as standing at the origin.
Vec3f CreaturePosition(const CreaturesMove_G& mover)
{
    const Node_Z* node = mover.GetNode();
    return node != nullptr ? node->GetWorldMatrix().Translation() : Vec3f();
}

class COM_Class_GotoAbsPos : public CommandStateTemplate_G {
public:
    bool Update(void* context) override
    {
        CommandStateTemplate_G::Update(context);
        if (SteerTo(command->position))
            mover->ReportCommandArrived();
        return true;
    }
};

class COM_Class_GotoRelDir : public CommandStateTemplate_G {
public:
    bool Update(void* context) override
    {
        CommandStateTemplate_G::Update(context);
        const float v = std::max(command->speed, kLeastRelativeSpeed);
        // The command's position serves as a direction here and is not normalised, so its length
        // scales the result too: position (1, 5, 0) with speed 0 gives (0.1, 0, 0). Only
        // directionA is written, unlike in Steer.
        record->directionA = Vec3f(command->position.x * v, 0.0f, command->position.z * v);
        return true;
    }
};

class COM_Class_GotoNode : public CommandStateTemplate_G {
public:
    // The target's place is read again every step, so a moving node is followed. SteerTo's answer
    // is dropped: this command never reports arrival and stays current until something else
    // replaces it.
    bool Update(void* context) override
    {
        CommandStateTemplate_G::Update(context);
        const auto* target = dynamic_cast<const Node_Z*>(command->node.Get());
        // A handle that no longer leads to a node leaves the record as the caller passed it,
        // without steering.
        if (target == nullptr)
            return true;
        const Vec3f at = target->GetWorldMatrix().Translation();
        const auto* agent = dynamic_cast<const Agent_Z*>(target->ownerHandle.Get());
        if (agent != nullptr && (agent->kindFlags & AgentKindFlags::Player) != 0 &&
            (at - CreaturePosition(*mover)).Length() < kPlayerNodeStop)
            return true;
        SteerTo(at);
        return true;
    }
};

/// The enemies' idle circle around their move reference, looking for the player as they go.
class COM_Class_GoRound : public CommandStateTemplate_G {
public:
    void Enter(void* context) override
    {
        CommandStateTemplate_G::Enter(context);
        const Creatures_G* creature = mover->agent;
        if (creature == nullptr || !creature->IsEnemy())
            return;
        if (const auto* reference = dynamic_cast<const Node_Z*>(mover->moveReference.Get()))
            centre = reference->GetWorldMatrix().Translation();
        // The radius divides the speed below, so a zero size must not get through.
        radius = command->size < kSmallestCircle ? 1.0f : command->size;
        speed = command->speed;
        rate = speed / radius;
    }
    bool Update(void* context) override
    {
        CommandStateTemplate_G::Update(context);
        // The base update has already added this frame's time, so the point on the circle moves on
        // while the enemies are frozen, and they head for its new place afterwards.
        if (CreaturesMove_G::enemiesFrozen != 0)
            return true;
        const float a = elapsed * speed * rate;
        // The answer is not needed: a sighting travels on as the seen bit in the mover's
        // frameFlags.
        LookForTarget();
        SteerTo(Vec3f(centre.x + std::cos(a) * radius, centre.y, centre.z + std::sin(a) * radius));
        return true;
    }

    Vec3f centre;
    float rate = 0.0f;
    float radius = 0.0f;
    float speed = 0.0f;
};

// The command kinds that only keep time.
class COM_Class_WaitFor : public CommandStateTemplate_G {};
class COM_Class_Say : public CommandStateTemplate_G {};
class COM_Class_Restart : public CommandStateTemplate_G {};
class COM_Class_AvoidNode : public CommandStateTemplate_G {};
class COM_Class_FollowSpline : public CommandStateTemplate_G {};
class COM_Class_FollowSplineConstraint : public CommandStateTemplate_G {};
class COM_Class_GoLine : public CommandStateTemplate_G {};
class COM_Class_GoSquare : public CommandStateTemplate_G {};
class COM_Class_DontMove : public CommandStateTemplate_G {};
class COM_Class_DoNothing : public CommandStateTemplate_G {};
class COM_Class_StayAttack : public CommandStateTemplate_G {};
class COM_Class_Chase : public CommandStateTemplate_G {};

// Gives every state class a creator of one common signature, so that the table can hold plain
// function pointers.
template <class T>
CommandStateTemplate_G* Make()
{
    return new T();
}

/// The command table, by index.
constexpr CommandStateTemplate_G* (*kMakers[CommandStatesMachine_G::kStateCount])() = {
    &Make<COM_Class_GotoAbsPos>, &Make<COM_Class_GotoRelDir>,   &Make<COM_Class_GotoNode>,
    &Make<COM_Class_WaitFor>,    &Make<COM_Class_Say>,          &Make<COM_Class_Restart>,
    &Make<COM_Class_AvoidNode>,  &Make<COM_Class_FollowSpline>, &Make<COM_Class_FollowSplineConstraint>,
    &Make<COM_Class_GoRound>,    &Make<COM_Class_GoLine>,       &Make<COM_Class_GoSquare>,
    &Make<COM_Class_DontMove>,   &Make<COM_Class_DoNothing>,    &Make<COM_Class_StayAttack>,
    &Make<COM_Class_Chase>,
};

// Same order as kMakers and as the index constants of the header: entry 9 is GOROUND here,
// COM_Class_GoRound there and kGoRound in the class. A new kind has to go into all of them at the
// same place.
constexpr const char* kNames[CommandStatesMachine_G::kStateCount] = {
    "GOTOABSPOS", "GOTORELDIR", "GOTONODE", "WAITFOR", "SAY",      "RESTART",   "AVOIDNODE",  "FOLLOWSPLINE",
    "FOLLOWSPLINECONSTRAINT",   "GOROUND",  "GOLINE",  "GOSQUARE", "DONTMOVE",  "DONOTHING", "STAYATTACK", "CHASE",
};

} // namespace

// The pointers are borrowed. CreaturesMove_G::RunCommand passes a record that lives for one frame
// and a command inside its queue, so they hold only during the current step and are taken again at
// each one.
void CommandStateTemplate_G::Keep(const CommandStep& step)
{
    lastDt = step.dt;
    record = step.record;
    command = step.command;
}

// The context must be a CommandStep, as the cast is unchecked, and the mover must already be set.
void CommandStateTemplate_G::Enter(void* context)
{
    mover->CacheAgentAndNode();
    Keep(*static_cast<const CommandStep*>(context));
    elapsed = 0.0f;
}

// Derived states call this first; before it runs, record still points to the one of an earlier
// step.
bool CommandStateTemplate_G::Update(void* context)
{
    Keep(*static_cast<const CommandStep*>(context));
    elapsed += lastDt;
    return true;
}

void CommandStateTemplate_G::Steer(const Vec3f& direction, float speed)
{
    // At speed 0 the direction is not used at all, so SteerTo may pass one taken from a
    // zero-length offset.
    record->directionA = speed > 0.0f ? direction * speed : Vec3f();
    record->directionB = record->directionA;
}

bool CommandStateTemplate_G::SteerTo(const Vec3f& target)
{
    Vec3f d = target - CreaturePosition(*mover);
    d.y = 0.0f;
    // Taken before Normalize, which would lose the distance. It stays squared, so the tests below
    // compare it with squares.
    const float s = d.x * d.x + d.z * d.z;
    d.Normalize();
    const float r = command->radius;
    // A radius of 0.5 arrives at s <= 0.25. A negative radius never arrives; without the sign test
    // its square would count as a positive one.
    if (r >= 0.0f && s <= r * r) {
        Steer(d, 0.0f);
        return true;
    }
    const float a = mover->agent != nullptr ? mover->agent->GetCurrentSpeed() : 0.0f;
    // With a current speed of 2 and 1.5 left, 4 > 2.25 writes speed 0, yet the answer is still
    // false: only the radius test counts as arrival.
    Steer(d, a * a > s ? 0.0f : command->speed);
    return false;
}

bool CommandStateTemplate_G::LookForTarget()
{
    mover->CacheAgentAndNode();
    const auto* enemy = mover->agent != nullptr && mover->agent->IsEnemy() ? dynamic_cast<const Enemies_G*>(mover->agent)
                                                                            : nullptr;
    if (enemy == nullptr)
        return false;
    const auto* game = dynamic_cast<const Game_Z*>(enemy->GetWorld().Get());
    const auto* target = game != nullptr ? dynamic_cast<const CreaturesMove_G*>(game->GetTarget(0).Get()) : nullptr;
    const auto* player = dynamic_cast<const PlayerMove_G*>(target);
    if (target == nullptr || (player != nullptr && player->gameplaySuspended != 0))
        return false;
    // An enemy that sees by volume does not see by distance.
    if (enemy->seeByVolume != 0 || enemy->seeByVolumeObject != 0)
        return false;
    const Vec3f d = target->GetPosition() - mover->GetPosition();
    // Only the sign matters, so d needs no normalising; a target exactly to the side gives 0 and
    // still counts as in front.
    if (enemy->seeFront != 0 && Vec3f::Dot(mover->GetForward(), d) < 0.0f)
        return false;
    // Compares squares, height included: a see distance of 10 notices a target 8 away (100 > 64),
    // and a see distance of 0 notices nothing.
    if (enemy->seeDistance * enemy->seeDistance > d.LengthSq()) {
        mover->frameFlags |= CreatureRequest::kSeen;
        return true;
    }
    return false;
}

// The caller gets a new state to release through DestroyState, or null for an index outside the
// table.
StateTemplate_G* CommandStatesMachine_G::CreateState(int32_t index)
{
    if (index < 0 || index >= kStateCount)
        return nullptr;
    CommandStateTemplate_G* state = kMakers[index]();
    // Must be set before the state is entered, since Enter goes through the mover at once.
    state->mover = mover;
    return state;
}

const char* CommandStatesMachine_G::GetStateName(int32_t index) const
{
    return index >= 0 && index < kStateCount ? kNames[index] : nullptr;
}
