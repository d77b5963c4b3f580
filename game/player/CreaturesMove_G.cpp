/*
 * Runs a creature's frame: it gathers controls, estimates motion from the node's movement, steps
 * the behaviour state and limits the resulting velocity. Two state machines share the mover: the
 * command machine turns the queued command into a control record, and the behaviour machine reads
 * that record once it has been merged with the previous frame's. The agent and node pointers are
 * cached and dropped by ResetCreature, so they must be fetched again after each reset. Commands
 * are queued by the Queue methods and run from index 0.
 */
#include "game/player/CreaturesMove_G.h"

#include "engine/agents/ABC_Agent.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/player/CommandStatesMachine_G.h"
#include "game/player/CreaturesStatesMachine_G.h"
#include "game/player/PlayerAgents.h"
#include "game/player/PlayerClasses.h"

#include <cmath>

namespace {

/// Agent flags that a respawn clears before the agent wakes up again.
constexpr uint32_t kAgentRespawnCleared = 0x20000 | 0x40000;
/// Motion flags that the reset sets: ground probe and collision test, and the collision classes.
constexpr uint32_t kCreatureResetFlags = 0xc0000 | 0x1c00;
/// Bit of the node's attached object that hides the creature's own mesh.
constexpr uint32_t kObjectMeshHidden = 0x2;
constexpr float kCreatureTimeConstant = 0.02f;

template <class T>
void DampTowardsEstimate(T& value, const T& target, float k, float dt)
{
    value = value + (target - value) * CreaturesMove_G::EstimateDampFraction(k, dt);
}

} // namespace

CreaturesMove_G::CreaturesMove_G()
{
    ResetPadState(controls);
}

CreaturesMove_G::~CreaturesMove_G()
{
    // The machines own their state objects only through the mover: they let them go first.
    if (StatesMachine_G* machine = StateMachine())
        machine->Reset();
    if (StatesMachine_G* machine = CommandMachine())
        machine->Reset();
}

StatesMachine_G* CreaturesMove_G::StateMachine() const
{
    return dynamic_cast<StatesMachine_G*>(stateMachine.Get());
}

StatesMachine_G* CreaturesMove_G::CommandMachine() const
{
    return dynamic_cast<StatesMachine_G*>(commandMachine.Get());
}

// Can be called again without harm: a machine is made only where the handle is empty, while the
// back pointer is set each time. The casts skip a machine that could not be made.
void CreaturesMove_G::CreateMachines()
{
    ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr)
        return;
    if (stateMachine.Get() == nullptr)
        stateMachine = classes->NewObjectAutoName("CreaturesStatesMachine_G");
    if (commandMachine.Get() == nullptr)
        commandMachine = classes->NewObjectAutoName("CommandStatesMachine_G");
    if (auto* machine = dynamic_cast<CommandStatesMachine_G*>(commandMachine.Get()))
        machine->mover = this;
    if (auto* machine = dynamic_cast<CreaturesStatesMachine_G*>(stateMachine.Get()))
        machine->mover = this;
}

Vec3f CreaturesMove_G::GetPosition() const
{
    // The cached node is empty after a reset, so the lookup stands in for it; with neither, the
    // answer is the origin.
    const Node_Z* shown = node != nullptr ? node : GetNode();
    return shown != nullptr ? shown->GetWorldMatrix().Translation() : Vec3f();
}

Vec3f CreaturesMove_G::GetForward() const
{
    const Node_Z* shown = node != nullptr ? node : GetNode();
    // Without a node the identity rotation is used, which gives (0, 0, 1).
    Vec3f forward = Quat::RotateVector(shown != nullptr ? shown->worldRotation : Quat(), Vec3f(0.0f, 0.0f, 1.0f));
    forward.Normalize();
    return forward;
}

int32_t CreaturesMove_G::GetCreatureState() const
{
    const StatesMachine_G* machine = StateMachine();
    // The machine's index counts only once a state object exists; until then the answer is -1.
    return machine != nullptr && machine->GetState() != nullptr ? machine->GetCurrentState() : -1;
}

int32_t CreaturesMove_G::GetRequestedCreatureState() const
{
    const StatesMachine_G* machine = StateMachine();
    return machine != nullptr ? machine->GetRequestedState() : -1;
}

const char* CreaturesMove_G::GetCreatureStateName(int32_t state) const
{
    const StatesMachine_G* machine = StateMachine();
    const char* name = machine != nullptr ? machine->GetStateName(state) : nullptr;
    return name != nullptr ? name : "none";
}

int32_t CreaturesMove_G::GetCurrentCommandKind() const
{
    // ResetCommands leaves the index at 0 with an empty queue, so the index must be checked
    // against the count as well as against 0.
    if (currentCommand < 0 || static_cast<uint32_t>(currentCommand) >= commands.GetCount())
        return -1;
    return commands[static_cast<uint32_t>(currentCommand)].kind;
}

// Both the current and the requested state must be WAIT, so that a change already asked for is not
// overwritten. Steering straight up or down does not count.
void CreaturesMove_G::StartRunningWhenSteered()
{
    // Nothing in the behaviour states leaves WAIT: a creature whose command steers it (an enemy's
    // idle circle) starts running here, and so becomes able to notice and attack.
    if (IsPlayer() || GetCreatureState() != CreaturesStatesMachine_G::kWait ||
        GetRequestedCreatureState() != CreaturesStatesMachine_G::kWait)
        return;
    const Vec3f& steer = controls.directionA;
    if (steer.x * steer.x + steer.z * steer.z > 0.0f)
        SetCommandState(CreaturesStatesMachine_G::kRun);
}

void CreaturesMove_G::Init()
{
    CreateMachines();
    LodMove_Z::Init();
    ResetCreature();
    // Has to follow ResetCreature, which clears both cached pointers.
    CacheAgentAndNode();
    if (GetGroup() != kGroupCreatures)
        SetGroup(kGroupCreatures);
    carryBones[0] = 17;
    carryBones[1] = 59;
    carryBones[2] = 56;
    ShowBodyGroups();
    timeConstant = kCreatureTimeConstant;
}

bool CreaturesMove_G::Mark()
{
    if (!LodMove_Z::Mark())
        return false;
    // The machines are marked only when the base call answers true; a false answer ends the walk
    // here.
    if (BaseObject_Z* machine = stateMachine.Get())
        machine->Mark();
    if (BaseObject_Z* machine = commandMachine.Get())
        machine->Mark();
    return true;
}

void CreaturesMove_G::Reinit()
{
    LodMove_Z::Reinit();
    ShowBodyGroups();
    ResetCreature();
    CacheAgentAndNode();
    if (node != nullptr) {
        node->LinkSeads(true);
        if (node->object != nullptr)
            node->object->flags &= ~kObjectMeshHidden;
    }
    if (auto* owned = dynamic_cast<ABC_Agent*>(owner.Get())) {
        owned->ClearFlags(kAgentRespawnCleared);
        owned->WakeUp();
    }
    timeConstant = kCreatureTimeConstant;
}

void CreaturesMove_G::ResetCreature()
{
    moveFlags |= kCreatureResetFlags;
    // Makes the next EstimateMotion take the node's present place as its starting point, so that a
    // respawn elsewhere does not read as a huge velocity.
    reseedMotion = 1;
    SetBounceSide(0.707f);
    tiltUp = Vec3f(0.0f, 1.0f, 0.0f);
    downDirection = Vec3f(0.0f, -1.0f, 0.0f);
    wantedFacing = Vec3f();
    facingHoldTimer = 0.0f;
    commandedVelocity = commandedVelocityCopy = Vec3f();
    smoothedCommandedVelocity = smoothedVelocity = Vec3f();
    smoothedSpeed = 0.0f;
    estimatedVelocity = previousVelocity = angularVelocity = Vec3f();
    velocity = Vec3f();
    previousRotation = Quat();
    groundQueried = 1;
    for (float& timer : stateTimers)
        timer = -1.0f;
    animSpeed = 1.0f;
    actionState = -1;
    turnRate = kDefaultTurnRate;
    contactRequery = 1;
    contactFirstCall = 1;
    // A placeholder far from the origin that holds until Update copies the node's position.
    position = Vec3f(10000.0f, 10000.0f, 10000.0f);
    agent = nullptr;
    node = nullptr;
    // The player answer was derived from the agent dropped above, so it has to be worked out again
    // with the new one.
    playerCached = 0;
    stateCountdown = 0.0f;
    stateFrameByte = 0;
    proximityLevel = 2;
}

void CreaturesMove_G::ShowBodyGroups()
{
    // The skeleton's bone groups come with the creature's display; until then the body shows
    // whole and there is nothing to unhide.
}

// Fills only empty pointers, so cached ones stay as they are, even if the owner changes, until
// ResetCreature clears them.
void CreaturesMove_G::CacheAgentAndNode()
{
    if (agent == nullptr)
        agent = dynamic_cast<Creatures_G*>(owner.Get());
    if (node == nullptr)
        node = GetNode();
}

bool CreaturesMove_G::IsPlayer()
{
    if (playerCached == 0) {
        CacheAgentAndNode();
        // Nothing is cached while the agent is missing, so a later call asks again instead of
        // keeping a false answer.
        if (agent == nullptr)
            return false;
        player = agent->IsPlayer() ? 1 : 0;
        playerCached = 1;
    }
    return player != 0;
}

// Without an agent the last speed read is returned.
float CreaturesMove_G::GetAgentSpeed()
{
    CacheAgentAndNode();
    if (agent != nullptr) {
        agentSpeed = agent->GetSpeed();
        agentSpeedKept = 1;
    }
    return agentSpeed;
}

void CreaturesMove_G::SuspendMotion()
{
    moveFlags &= ~kMotionFlags;
    motionSuspended = 1;
}

void CreaturesMove_G::ResumeMotion()
{
    moveFlags |= kMotionFlags;
    motionSuspended = 0;
}

// Raises a vertical speed below kLowestCommandedY to that value and leaves upward speed alone.
// LimitVelocity later bounds only velocity, so commandedVelocity keeps what was asked for.
void CreaturesMove_G::SetVelocity(const Vec3f& v)
{
    Vec3f commanded = v;
    if (commanded.y < kLowestCommandedY)
        commanded.y = kLowestCommandedY;
    commandedVelocity = commanded;
    commandedVelocityCopy = commanded;
    velocity = commanded;
}

void CreaturesMove_G::ClearMotionVectors()
{
    for (Vec3f& v : motionVectors)
        v = Vec3f();
}

int32_t CreaturesMove_G::ResetCommands()
{
    commands.Clear();
    if (StatesMachine_G* machine = CommandMachine())
        machine->Reset();
    // The queue is empty now, so the next command added lands at index 0 and is at once the
    // current one.
    currentCommand = 0;
    previousCommand = -1;
    commandArrived = 0;
    return -1;
}

// Asks the behaviour machine for a state and drops any pending follow-up, so that an action chosen
// for the earlier state cannot fire after this one.
void CreaturesMove_G::SetCommandState(int32_t state)
{
    commandState = state;
    if (StatesMachine_G* machine = StateMachine())
        machine->RequestState(state);
    previousCommand = -1;
    pendingCreatureState = -1;
}

void CreaturesMove_G::ResetCreatureState()
{
    if (StatesMachine_G* machine = StateMachine())
        machine->Reset();
    pendingCreatureState = -1;
    SetCommandState(0);
}

// Uses up the pending action: SetCommandState sets it back to -1, so a second call answers false.
// A punch that breaks several breakables therefore changes the state once.
bool CreaturesMove_G::PickPendingAction()
{
    if (pendingCreatureState < 0 || StateMachine() == nullptr)
        return false;
    SetCommandState(pendingCreatureState);
    return true;
}

bool CreaturesMove_G::RunCommand(float dt, ControlRecord& record)
{
    if (currentCommand < 0 || static_cast<uint32_t>(currentCommand) >= commands.GetCount())
        return false;
    const CreatureCommand& command = commands[static_cast<uint32_t>(currentCommand)];
    StatesMachine_G* machine = CommandMachine();
    if (machine == nullptr)
        return false;
    // Starts the current command when the machine has no state yet, as with the first one queued.
    if (machine->GetState() == nullptr)
        machine->RequestState(command.kind);
    CommandStep step{dt, &record, &command};
    // Cleared before the step, so that only an arrival reported during this update moves the queue
    // on.
    commandArrived = 0;
    machine->Update(&step);
    // A goto with a command behind it (a cut-scene's arrival marker) hands over once arrived;
    // the machine makes the next command's state at its next update, outside this state's own.
    if (commandArrived != 0 && static_cast<uint32_t>(currentCommand) + 1 < commands.GetCount()) {
        // With a goto at 0 and a marker at 1, arrival gives 0 + 1 < 2 and the marker becomes
        // current. A goto with nothing behind it stays current and goes on steering.
        ++currentCommand;
        machine->RequestState(commands[static_cast<uint32_t>(currentCommand)].kind);
    }
    commandArrived = 0;
    return true;
}

// Adds to the queue without clearing it, so it can stand behind a goto. The wait state only counts
// time and nothing in it ends the command.
void CreaturesMove_G::QueueWaitForever()
{
    CreatureCommand wait;
    wait.kind = CommandStatesMachine_G::kWaitFor;
    wait.duration = 1e12f;
    commands.Add(wait);
}

// Replaces the whole queue, so an arrival marker has to be added after this call, not before it.
void CreaturesMove_G::QueueGotoPosition(const Vec3f& target, float speed)
{
    ResetCommands();
    CreatureCommand go;
    go.kind = CommandStatesMachine_G::kGotoAbsPos;
    go.position = target;
    go.radius = 0.5f;
    go.speed = speed;
    commands.Add(go);
}

// Gives the goto a command to hand over to; GetCurrentCommandKind then changes from 0 to 3 on
// arrival.
void CreaturesMove_G::QueueArrivalMarker()
{
    QueueWaitForever();
}

void CreaturesMove_G::QueueGotoNode(Handle_Z target)
{
    ResetCommands();
    CreatureCommand go;
    go.kind = CommandStatesMachine_G::kGotoNode;
    go.byHandle = 1;
    go.node = target;
    go.radius = 0.2f;
    go.speed = 1.0f;
    commands.Add(go);
}

void CreaturesMove_G::FillControls(float dt, ControlRecord& record)
{
    RunCommand(dt, record);
}

void CreaturesMove_G::Place(const Quat& rotation, const Vec3f& at, bool teleport)
{
    PlaceAt(rotation, at, teleport);
}

// Works out button edges and times by comparing last frame's slots with the new ones. A button up
// before and down now, with no latch, gets pressed = 1, sincePress = 0 and a heldTime of one dt;
// when let go it gets released = 1, sinceRelease = 0 and heldTime = 0.
void CreaturesMove_G::MergeControls(const ControlRecord& previous, ControlRecord& filled, float dt)
{
    for (int32_t i = 0; i < ControlRecord::kSlotCount; ++i) {
        const ControlSlot& p = previous.slots[i];
        ControlSlot& n = filled.slots[i];
        // A latch lasts as long as the button is held and keeps it from counting as pressed;
        // letting go clears it.
        n.latch |= p.latch;
        if (n.down == 0)
            n.latch = 0;
        n.sincePress = p.sincePress + dt;
        n.sinceRelease = p.sinceRelease + dt;
        if (p.down != 0 && n.down == 0) {
            n.sinceRelease = 0.0f;
            n.released = 1;
        }
        if (n.latch == 0 && p.down == 0 && n.down != 0)
            n.pressed = 1;
        n.heldTime = n.down != 0 ? p.heldTime + dt : 0.0f;
        if (n.pressed != 0)
            n.sincePress = 0.0f;
    }
}

// The share of the gap to close this frame: x - x²/2 with x = r * dt, the start of the series for
// 1 - exp(-x). For k = 1.2 and dt = 1/60, r is about 6.06, x about 0.101 and the result about
// 0.096. A k of 1 closes nothing.
float CreaturesMove_G::EstimateDampFraction(float k, float dt)
{
    const float r = 30.30303f * (k - 1.0f);
    // Beyond x = 2 the product below turns negative and would push the value away from its target,
    // so it jumps straight there.
    if (0.5f * r * dt > 1.0f)
        return 1.0f;
    const float e = dt * r * (1.0f - 0.5f * r * dt);
    return e < 1.0f ? e : 1.0f;
}

// Needs a cached node, which Update checks beforehand.
void CreaturesMove_G::EstimateMotion(float dt)
{
    const Vec3f p = node->GetWorldMatrix().Translation();
    const Quat q = node->worldRotation;
    if (reseedMotion != 0) {
        previousPosition = p;
        previousStep = dt;
        previousRotation = q;
        reseedMotion = 0;
    }
    previousVelocity = estimatedVelocity;
    // The movement between the two samples was made during the previous frame, so it is divided by
    // that frame's time: 0.1 units over 0.02 s gives 5 units per second. The present dt stands in
    // when there is none.
    const float step = previousStep > 0.0f ? previousStep : dt;
    if (step > 0.0f) {
        estimatedVelocity = (p - previousPosition) / step;
        angularVelocity = Quat::ToRotationVector(Quat::MulConjugate(previousRotation, q)) / step;
    }
    DampTowardsEstimate(smoothedVelocity, estimatedVelocity, 1.2f, dt);
    // The larger k makes the commanded velocity follow its target faster than the two estimates
    // do.
    DampTowardsEstimate(smoothedCommandedVelocity, commandedVelocity, 1.5f, dt);
    DampTowardsEstimate(smoothedSpeed, estimatedVelocity.Length(), 1.2f, dt);
    previousStep = dt;
    previousPosition = p;
    previousRotation = q;
}

// Each timer counts the time since its state was last the requested one. The requested state's
// timer is set back after the advance, so it reads 0 for as long as the request stands.
void CreaturesMove_G::StepStateTimers(float dt)
{
    for (float& timer : stateTimers)
        if (timer >= 0.0f)
            timer += dt;
    const StatesMachine_G* machine = StateMachine();
    const int32_t requested = machine != nullptr ? machine->GetRequestedState() : -1;
    if (requested >= 0 && requested < kStateTimers)
        stateTimers[requested] = 0.0f;
}

void CreaturesMove_G::LimitVelocity()
{
    if (velocity.y > kFastestFall)
        velocity.y = kFastestFall;
    if (velocity.y < -kFastestFall)
        velocity.y = -kFastestFall;
    // Comes after the vertical limits and scales the whole vector, so the final vertical speed can
    // be lower than kFastestFall.
    velocity.ClampLength(kFastestSpeed);
}

void CreaturesMove_G::Update(float dt)
{
    if (IsLocalPlayerGameplaySuspended()) {
        // Forgets the buttons, so that one held before the suspension is not carried into the
        // first frame after it.
        ResetPadState(controls);
        return;
    }
    CacheAgentAndNode();
    if (agent == nullptr || node == nullptr)
        return;
    position = node->GetWorldMatrix().Translation();
    if (lightReevaluate != 0)
        ReevaluateLight();
    StepStateTimers(dt);
    if (groundQueried == 0)
        RunGroundQuery();
    // A hidden creature stops here: its commands and behaviour state are not stepped, though its
    // state timers have already moved on.
    if ((node->flags & Node_Z::kHidden) != 0) {
        moveFlags &= ~kMotionFlags;
        SetVelocity(Vec3f());
        ClearMotionVectors();
        return;
    }
    facingHoldTimer += dt;
    motionInput = Vec3f();
    stateCountdown -= dt;
    ControlRecord record;
    if (IsPlayer()) {
        // Frozen controls leave the record unfilled, but it is still merged, so the button times
        // keep running.
        if (controlsFrozen == 0)
            FillControls(dt, record);
        MergeControls(controls, record, dt);
        controls = record;
        // Asked again because filling the controls may itself have suspended play; the behaviour
        // state must not step then.
        if (IsLocalPlayerGameplaySuspended())
            return;
        EstimateMotion(dt);
    } else {
        // Other creatures estimate first, so their commands already see this frame's motion,
        // whereas the player's controls are read before the estimate.
        EstimateMotion(dt);
        if (controlsFrozen == 0)
            FillControls(dt, record);
        MergeControls(controls, record, dt);
        controls = record;
    }
    motionInput = controls.motionInput;
    // Needs the merged controls and has to come before the machine's update, so that the request
    // is in place when the machine steps.
    StartRunningWhenSteered();
    if (StatesMachine_G* machine = StateMachine()) {
        CreatureStepContext context{this, dt, &controls};
        machine->Update(&context);
    }
    // After this frame's animation evaluation (update group 5): the turn holds until the bone
    // manipulator gives the head its rotation back at the start of the next frame.
    TurnHeadTowardAim();
    // The behaviour step may have set a new velocity, so the limits are applied after it.
    LimitVelocity();
    // These request bits are cleared only after the behaviour step, so that what a command sets
    // earlier in the frame can still be read there. A frame that returns early keeps them.
    frameFlags &= ~kFrameFlagsCleared;
    impactSurface = nullptr;
    impactPoint = Vec3f();
}
