#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/world/ObjectLightRecord.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/CreatureVolumeMover.h"

#include <cstdint>

class Animation_Z;
class Creatures_G;
class Node_Z;
class StatesMachine_G;

/// One queued command of a creature: its kind (the command machine's state index) and what the
/// kinds read of it. World units, metres per second, seconds.
struct CreatureCommand {
    int32_t kind = 0;
    uint32_t nodeKey = 0;
    /// The target of a goto-position; the direction of a relative-direction command.
    Vec3f position;
    /// The distance under which the creature counts as arrived.
    float radius = 0.0f;
    float speed = 0.0f;
    float duration = 0.0f;
    /// The radius of an enemy's idle circle.
    float size = 0.0f;
    uint8_t byHandle = 0;
    Handle_Z node;
};

class CreaturesMove_G;

/// What a creature's state and command machines are stepped with: the mover, the frame time and
/// the control record (the command states fill it; the creature states read it merged).
struct CreatureStepContext {
    CreaturesMove_G* mover = nullptr;
    float dt = 0.0f;
    ControlRecord* controls = nullptr;
};

/// The per-frame movement manipulator of a creature, and the base of the player's. Each frame it
/// merges the creature's controls into its control record, estimates its velocity from how its
/// node moved, steps the creature's state machine and limits the velocity; the object step then
/// moves it and MoveToPos turns it toward the facing it wants at a limited rate, levels its tilt
/// and honours placement requests. It also switches the creature's action animations, tracks the
/// trigger volume it stands in and how near it is to the local player. Created by the class
/// manager ("CreaturesMove_G"); update group 8; main thread; world units, seconds, radians.
class CreaturesMove_G : public LodMove_Z, public CreatureVolumeMover {
public:
    static constexpr int32_t kStateTimers = 16;
    static constexpr float kDefaultTurnRate = 12.0f;
    /// Motion flag bits that suspending the motion clears and resuming sets.
    static constexpr uint32_t kMotionFlags = 0x5fc00;
    /// Frame flag bits cleared at the end of every update.
    static constexpr uint32_t kFrameFlagsCleared = 0x791e;
    /// Node flag of a creature that measures how near the local player is.
    static constexpr uint32_t kNodeProximity = 0x2000000;
    /// Bit of an impact's material word that keeps the next-impact action waiting.
    static constexpr uint32_t kMaterialNoAction = 0x8;
    static constexpr float kLowestCommandedY = -4.0f;
    static constexpr float kFastestFall = 15.0f;
    static constexpr float kFastestSpeed = 30.0f;

    CreaturesMove_G();
    ~CreaturesMove_G() override;

    // The manipulator.
    void Init() override;
    bool Mark() override;
    void Reinit() override;
    void Activated() override {}
    void Deactivated() override {}
    void Update(float dt) override;

    // The mover's step.
    void MoveToPos(SeadQuery& query, const Vec3f& position, Vec3f& target, Vec3f& speed, Vec3f& result,
                   float step) override;
    /// The base operation with its query of mode 2.
    void CollideLinkedObjects(SeadQuery& query) override;
    /// The contact-volume tracking; the base ground query does not run.
    void RunCollisionQuery(SeadQuery& query, float dt) override;
    /// The base handling, then the impact record and the next-impact action.
    bool OnImpact(const MoveHit& hit, const Vec3f& position, int32_t flag) override;
    float GetLimitValue() override { return limitValue; }
    void SetSecondaryLimit(float value) override { secondaryLimit = value; }
    void SetLimitValue(float value) override { limitValue = value; }
    float GetBounceUp() override { return 0.5f; }
    float GetBounceFriction() override { return 0.5f; }
    float GetBounceSide() override { return bounceSide; }
    float GetSlopeLimit() override { return 0.5f; }
    float GetHangDrop() override { return -0.02f; }

    /// Fills this frame's control record: here the queued command runs with it (RunCommand); the
    /// player's mover reads its pad when no command is queued.
    virtual void FillControls(float dt, ControlRecord& record);
    virtual void SuspendMotion();
    virtual void ResumeMotion();
    virtual float GetTuningValue() { return 0.1f; }
    /// PlaceAt (Part of the placement operations); the player's mover overrides it.
    virtual void Place(const Quat& rotation, const Vec3f& position, bool teleport);
    /// The previous estimate was faster than 0.1.
    virtual bool WasMoving() const { return previousVelocity.LengthSq() > 0.01f; }
    /// The agent's speed, kept for when the agent is gone.
    virtual float GetAgentSpeed();
    virtual void SetBounceSide(float value) { bounceSide = value; }

    // What the trigger volumes read and write.
    Vec3f& MoverVelocity() override { return velocity; }
    const Vec3f& MoverVelocity() const override { return velocity; }
    void ClearMotionAccumulators() override { ClearMotionVectors(); }
    uint32_t& MovementFlags() override { return moveFlags; }

    /// Resolves the owning agent and the node once.
    void CacheAgentAndNode();
    /// The commanded velocity (its y raised to -4), also the base velocity that the step uses.
    void SetVelocity(const Vec3f& v);
    void ClearMotionVectors();
    bool IsPlayer();
    /// Makes the creature and command machines by class name, owned by this mover.
    void CreateMachines();
    /// Empties the command queue and sends the command machine back to no state; -1.
    int32_t ResetCommands();
    /// Requests the creature state; asking for the requested one enters it afresh. The pending
    /// creature state is dropped.
    void SetCommandState(int32_t state);
    /// Drops the creature state, then requests state 0 (INIT).
    void ResetCreatureState();
    /// The follow-up of a blow that broke a breakable: the creature state pending on the mover
    /// becomes the machine's request. False, nothing changed, when none is pending or the mover
    /// has no creature machine.
    bool PickPendingAction();
    /// Steps the current command's state with the record; false (nothing written) when no command
    /// is queued. The machine is given the command's state when it has none.
    bool RunCommand(float dt, ControlRecord& record);
    /// Appends a wait of 1e12 seconds behind what is queued.
    void QueueWaitForever();
    /// Replaces the queue with a goto-position (radius 0.5) at that speed.
    void QueueGotoPosition(const Vec3f& target, float speed);
    /// Replaces the queue with a goto-node (radius 0.2, speed 1).
    void QueueGotoNode(Handle_Z target);
    /// Appends the arrival marker (a wait without end) behind the goto queued last: the current
    /// command becomes the marker once the creature has reached the goto's target.
    void QueueArrivalMarker();
    /// A goto-position reports that the creature stands within its radius; the next update moves
    /// on to the command queued behind it, if any.
    void ReportCommandArrived() { commandArrived = 1; }
    /// Set by the console toggle that stops the enemies' idle circling.
    static inline uint8_t enemiesFrozen = 0;

    /// Merges a freshly filled record into the stored one's history (press and release edges,
    /// held and elapsed times); the record then holds the merged controls.
    static void MergeControls(const ControlRecord& previous, ControlRecord& filled, float dt);
    /// The frame-rate independent damping of the motion estimate: the part of the way toward the
    /// target that a value covers in dt with factor k.
    static float EstimateDampFraction(float k, float dt);

    // Placement, turning and ground contact.
    void PlaceAt(const Quat& rotation, const Vec3f& position, bool teleport);
    using LodMove_Z::PlaceAt;
    /// Places at once and again at the next MoveToPos, so that it holds against one collision step.
    void RequestPlacement(const Quat& rotation, const Vec3f& position);
    /// An object transition moves the creature: while it does, the creature is placed by script.
    void BeginScriptedPlacement() { scriptedPlacement = 1; }
    void EndScriptedPlacement() { scriptedPlacement = 0; }
    /// A scripted placement: placed at once, and flagged as placed by script.
    void PlaceByScript(const Quat& rotation, const Vec3f& position)
    {
        PlaceAt(rotation, position, true);
        placedByScript = 1;
    }
    void TurnToFace(const Vec3f& point);
    void SetWantedFacing(const Vec3f& direction);
    void SetLookAt(const Vec3f& point);
    Vec3f GetForwardXZ() const;
    void RunGroundQuery();
    void RequestGroundQuery();
    /// Sets the on-ground bit when this step's collision move landed the creature on a floor,
    /// clears it when the step found none under it.
    void UpdateGroundContact();
    /// On a generated world: a target at or below the terrain is put on it and the creature
    /// stands there.
    void StandOnTerrain(Vec3f& target);
    /// A light volume was entered or left (the volume's byte): the node takes the light of the
    /// smallest light volume around it, or its own light back when none is.
    void ReevaluateLight();

    // The state classes' motion routines.
    /// Bit of the motion flags that the step sets while the mover touches the ground.
    static constexpr uint32_t kOnGround = 0x100;
    /// Frame flag that makes the fall a fixed step of the fall acceleration.
    static constexpr uint32_t kFrameFixedFall = 0x20;
    static constexpr float kFootstepPeriod = 0.125f;
    static constexpr float kStandStillShare = 0.33f;
    /// The velocity of this step from the wanted motion, the fall and the ground.
    void StepStateVelocity(float dt);
    /// Stops the horizontal motion, then steps as StepStateVelocity does.
    void StopAndFall(float dt);
    /// Moves with the horizontal velocity given and falls.
    void MoveWithGravity(const Vec3f& horizontal, float dt);
    /// How far the secondary limit exceeds entry 121 on ground class 1; 0 elsewhere.
    float GetGroundExcess();
    /// Every 0.125 s starts the footstep effects that the ground and state words call for and
    /// stops the others.
    void UpdateFootstepEffects(float dt, uint32_t extraGround, uint32_t stateWord);
    /// Stops every effect of the creature's node.
    void StopAllEffects();
    /// Entry n of the creature's parameter row (0 without a creature).
    float CreatureParam(int32_t n);
    /// The fall acceleration of the creature (0 without one).
    float FallAcceleration();

    // Action animations and proximity.
    /// Where an action starts in an animation of that length for a start fraction.
    static float ActionStartTime(float fraction, float length);
    /// Whether time t lies inside an event window (codes 210 to 211) of the animation.
    static bool AnimEventWindowContains(const Animation_Z& animation, float t);
    void PlayActionAnim(int32_t key, float fraction, float blend, bool loop, uint8_t flag);
    void PlayAnimAt(int32_t key, float start, float blend);
    void SetAnimSpeed(float speed);
    void StopAction();
    virtual float GetCurrentAnimLength();
    virtual bool IsInEventWindow();
    void SetAction(int32_t action);
    void SetActionAt(int32_t action);
    void UpdateProximity();
    /// A creature with a head record in its bone manipulator turns its head for this frame toward
    /// its look point, else, the faster it moves, toward where it is going; at most kHeadTurnLimit
    /// either side of its facing.
    void TurnHeadTowardAim();
    static constexpr float kHeadTurnLimit = 1.2f;
    /// The speed (m/s) at which the head follows the motion fully.
    static constexpr float kHeadFullTurnSpeed = 5.0f;
    void EndScriptedControl();
    void ShowNode();

    // What the behaviour states ask of the mover.
    /// The world translation of the mover's node (the origin without one).
    Vec3f GetPosition() const;
    /// The unit forward direction: the node's rotation applied to (0, 0, 1).
    Vec3f GetForward() const;
    /// Turns the node at once to face the point.
    void FacePoint(const Vec3f& point) { TurnToFace(point); }
    /// A point the creature turns towards in its next updates.
    void SetLookTarget(const Vec3f& point) { SetLookAt(point); }
    /// One step standing: no horizontal velocity, the fall kept.
    void StandStep(float dt) { StopAndFall(dt); }
    /// One step moving with that horizontal velocity, falling.
    void WalkStep(const Vec3f& horizontal, float dt) { MoveWithGravity(horizontal, dt); }
    /// One step moving as the control record steers (its first direction, a velocity).
    void StepFromControls(float dt);
    /// A running step's footstep effects; the velocity is the one the state set.
    void RunStep(float dt, uint32_t extraGround, uint32_t stateWord);
    /// Forces and velocity cleared, then the ground placement asked for.
    void BringToRest();
    /// The creature moved in its last update.
    bool IsMoving() const { return estimatedVelocity.LengthSq() > 0.0001f; }
    /// The behaviour machine's current state; -1 without one.
    int32_t GetCreatureState() const;
    int32_t GetRequestedCreatureState() const;
    /// Its name ("none" without one).
    const char* GetCreatureStateName(int32_t state) const;
    /// The kind of the command the mover runs; -1 when none is queued.
    int32_t GetCurrentCommandKind() const;
    /// A plain creature that stands in WAIT while its command steers it starts RUN.
    void StartRunningWhenSteered();

    /// The animation key the behaviour states last played, and its event byte.
    int32_t animKey = 0;
    uint8_t animEvent = 0;
    int32_t pendingAnim = 0;
    uint8_t collisionDisabled = 0;
    uint8_t ranThisFrame = 0;
    Handle_Z lastContact;
    Handle_Z previousContact;
    /// The hit record: set on the target by an attack (flag and direction), the strength on the
    /// attacker.
    int32_t hitFlag = 0;
    Vec3f hitDirection;
    float hitStrength = 0.0f;

    Handle_Z stateMachine;
    /// The creature state asked for from outside the machine; -1 when none.
    int32_t pendingCreatureState = -1;
    /// The node an enemy circles around (its move reference).
    Handle_Z moveReference;
    float stateTimers[kStateTimers] = {};
    Handle_Z commandMachine;
    Creatures_G* agent = nullptr;
    Node_Z* node = nullptr;
    DynArray_Z<CreatureCommand> commands;
    int32_t currentCommand = 0;
    int32_t previousCommand = -1;
    /// Set by the running goto-position in the update in which the creature arrived.
    uint8_t commandArrived = 0;
    ControlRecord controls;
    uint8_t playerCached = 0;
    uint8_t player = 0;
    uint8_t controlsFrozen = 0;
    /// The trigger volume agent found under the creature (kept by handle: volumes come and go).
    Handle_Z contactVolume;
    uint8_t contactRequery = 1;
    uint8_t contactFirstCall = 1;
    uint32_t groundMaterial = 0;
    uint32_t impactValue = 0;
    Vec3f tiltUp{0.0f, 1.0f, 0.0f};
    uint8_t motionSuspended = 0;
    uint8_t groundQueried = 1;
    Node_Z* impactSurface = nullptr;
    Vec3f impactPoint;
    float limitValue = 0.000001f;
    float secondaryLimit = 0.0f;
    Quat requestedRotation;
    Vec3f requestedPosition;
    uint8_t placementPending = 0;
    uint8_t scriptedPlacement = 0;
    uint8_t placedByScript = 0;
    uint8_t rotationForced = 0;
    uint8_t positionForced = 0;
    Vec3f lookAtPoint;
    uint8_t lookAtActive = 0;
    uint8_t reseedMotion = 1;
    float turnRate = kDefaultTurnRate;
    uint32_t frameFlags = 0;
    int32_t actionState = -1;
    int32_t nextImpactAction = 0;
    float animSpeed = 1.0f;
    /// Seconds since the footstep effects were last evaluated, and which of them run (bit i:
    /// entry i of the footstep table).
    float footstepTimer = 0.0f;
    uint32_t footstepRunning = 0;
    uint8_t beyond20 = 1;
    uint8_t beyond15 = 1;
    /// The state classes' countdown (seconds, lowered every frame) and one-frame byte.
    float stateCountdown = 0.0f;
    uint8_t stateFrameByte = 0;
    int32_t proximityLevel = 2;
    Vec3f position{10000.0f, 10000.0f, 10000.0f};
    Vec3f wantedFacing;
    Vec3f commandedVelocity;
    Vec3f angularVelocity;
    Vec3f estimatedVelocity;
    float facingHoldTimer = 0.0f;
    Vec3f smoothedCommandedVelocity;
    Vec3f smoothedVelocity;
    float smoothedSpeed = 0.0f;
    Vec3f commandedVelocityCopy;
    Vec3f previousPosition;
    Vec3f previousVelocity;
    Quat previousRotation;
    Vec3f motionVectors[3];
    Vec3f motionInput;
    uint8_t agentSpeedKept = 0;
    float agentSpeed = 0.0f;
    float previousStep = 0.0f;
    float bounceSide = 0.707f;
    /// The light the node had before a light volume lit it; kept while a volume's light stands.
    BaseObject_Z* ownLight = nullptr;
    uint8_t ownLightKept = 0;
    /// The environment the creature's object is lit by, handed over by its contact volume.
    ObjectLightRecord environment;
    LightRecordOwner environmentOwner;

    // What cut-scenes ask of a creature's movement. The counts let the cut-scene's callers and
    // the logs see what was asked.
    /// The current command kind of a walker that has reached its mark (the arrival marker).
    static constexpr int32_t kArrivedCommand = 3;
    void ShowModelNode()
    {
        ++modelShows;
        ShowNode();
    }
    /// Stops the creature's animation; no action animation is pending any more.
    void StopAnimation();
    /// Plays an animation of a cut-scene's list once with that blend time, weights and speed 1.
    void PlayCutSceneAnimation(Handle_Z animation, float blend);
    /// Poses the creature with the animation that a cut-scene object plays, from its start, at
    /// that object's speed; the pose loops until the cut-scene gives the creature back.
    void PlayAnimationRecord(Handle_Z animation, float speed);
    Handle_Z posedAnimation;
    float posedSpeed = 0.0f;
    /// Rebuilds the creature's mesh where its node now stands.
    void RefreshMesh() { ++meshRefreshes; }
    int32_t meshRefreshes = 0;
    /// Hands the creature back to its own control (EndScriptedControl): a player drops what a
    /// cut-scene queued, another creature starts its behaviour again.
    void Resume()
    {
        ++resumes;
        EndScriptedControl();
    }
    /// A cut-scene puts the creature on its mark: a teleport, counted.
    void PlaceAt(const Vec3f& at, const Quat& rotation)
    {
        placedPosition = at;
        placedRotation = rotation;
        ++placements;
        PlaceAt(rotation, at, true);
    }
    /// Sends the creature walking to the mark's position at speed, the arrival marker behind the
    /// goto; without a mark the marker alone is queued and the walker has arrived at once.
    void WalkTo(Handle_Z mark, float speed);
    void DropCommands()
    {
        ++commandDrops;
        ResetCommands();
    }
    void SetCarried(bool carried) { carriedByLink = carried ? 1 : 0; }
    /// The creature's hide and show operations.
    void Hide() { hidden = 1; }
    void Show() { hidden = 0; }
    void FaceTowards(const Vec3f& point)
    {
        facing = point;
        TurnToFace(point);
    }
    int32_t modelShows = 0;
    int32_t animationStops = 0;
    int32_t resumes = 0;
    int32_t placements = 0;
    int32_t commandDrops = 0;
    int32_t groundQueries = 0;
    int32_t commandState = -1;
    Vec3f placedPosition;
    Quat placedRotation;
    Vec3f facing;
    /// The object that a cut-scene's command 244 hands the movement (245 clears it).
    Handle_Z heldObject;
    uint8_t carriedByLink = 0;
    uint8_t hidden = 0;

protected:
    StatesMachine_G* StateMachine() const;
    StatesMachine_G* CommandMachine() const;
    /// The reset shared by Init and Reinit.
    void ResetCreature();

private:
    void EstimateMotion(float dt);
    void StepStateTimers(float dt);
    void LimitVelocity();
    /// Shows the player's body groups of the agent's skeleton.
    void ShowBodyGroups();
    void TrackContactVolume(float dt);
};
