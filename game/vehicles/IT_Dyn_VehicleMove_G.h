#pragma once

#include "engine/kernel/Handle_Z.h"
#include "engine/maths/FastRandom.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/maths/Vec4f.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/ZoneValueSet.h"
#include "game/items/PhysicObj_G.h"
#include "game/vehicles/VehiclePedals.h"

#include <cstdint>

class BreadcrumbTrail;
class MVehicle_G;

/// The rigid-body mover of every drivable vehicle: a body of the physics world, stepped with all
/// the others, that turns the driver's controls and its owner's parameter block into motion. The
/// owner (an MVehicle_G) lends the block and receives the pose at the end of every step.
/// Created by class name by the physics item IT_Dyn_Vehicle_G; main thread, inside the physics
/// step. Metres, seconds, radians; engine speed in revolutions per minute, wheel speeds as tyre
/// surface speed.
///
/// How its hooks sit on the physics body's: the world calls BeginStep from the body's PrepareStep
/// and ApplyForces from its FinishStep, after the body's own end-of-step work (the node written
/// from the state): that is the base's step update the vehicle step starts with, so ApplyForces
/// runs no second one. The simple contact response of the external forces is the world's contact
/// solver, which answers every contact of the group; the vehicle adds none of its own. The
/// response filter is the body's OnCollide, kept as the body has it. The rotating parts are the
/// body state's extra coordinates (the engine first, then one per wheel), extraThresholds each
/// part's dead zone. What the physics body has no field for stays in the record: the rotor speed
/// limit, the three body constants, the body flag bits 10 to 22 and the two reference points.
///
/// The wheels are contact probes of the body (its probes list), one per wheel that has a mount,
/// the record's wheelProbe telling which. A probe's localSphere is the wheel point in
/// centre-of-mass space with the travel reference as its radius; its material is the wheel's
/// contact material term for term (frictionA and frictionB the two friction sets, loadBase the
/// speed blend, loadBlend term 26, probeDepthOffset the height offset, normalTilt the ground
/// tilt). What the solver gives back: largestAxialDepth, measured along the body's alternate
/// axis (world up, useAlternateAxis set), is the wheel's compression and load;
/// ratioNumeratorSum / ratioDenominatorSum the friction demanded over the friction available
/// (the slip ratio); frictionForceSum the friction force on the body; largestDepthRatio the
/// impact value that the collision hooks read. The rolling set-up writes the probe's local
/// vectors, which the solver turns to world space each evaluation:
///   localVectors[0]  rolling velocity −h ω (the solver puts the one it applied in its world form)
///   localVectors[1]  the same rolling velocity as the solver's spin input: it rolls the contact
///                    with d × (spin × up) / |d|, d from the contact to the wheel point, which
///                    gives back −h ω on level ground and turns it with the ground's slope
///   localVectors[2]  drive vector −h × entry 68 × the wheel's drive torque: the probe's own
///                    sliding velocity along the heading while the wheel grips (ownSliding 0)
///   localVectors[3]  heading h, the friction axis: frictionA along it, frictionB across
///   localVectors[4]  spin axis (−h ω) × up / r with w = 1 / r
/// ownSliding is set while a driven wheel slides: the solver then takes the wheel's true slip,
/// and the wheel's rotor turns from its torques; a gripping wheel rolls at the ground speed and
/// pushes through its drive vector. The flag word's bit 0 says the wheel touched the generated
/// ground in this step (set by OnCollide, cleared by the begin step).
class IT_Dyn_VehicleMove_G : public PhysicObj_G {
public:
    static constexpr int32_t kWheelSlots = 6;
    static constexpr int32_t kParamCount = 677;
    static constexpr float kNoGround = -10000.0f;
    /// Seconds between two ground probes of a vehicle no local player drives.
    static constexpr float kProbePeriod = 0.25f;
    /// Body flag bits 10 to 22, cleared at every reset.
    static constexpr uint32_t kResetFlagBits = 0x7FFC00u;

    /// The wreck states.
    enum : uint8_t { kIntact = 0, kWrecked = 1, kWreckedByTornado = 2 };

    IT_Dyn_VehicleMove_G();

    void Init() override;
    void Reinit() override;
    void UpdatePaused() override;
    void ApplyExternalForces() override;
    void UpdateViewerDistance() override;
    void BeginStep(MotionState& motion, float dt) override;
    void ApplyForces(MotionState& motion, float dt) override;
    /// Each force evaluation, before the contacts are made: UpdateWheelContacts.
    void BeforeForces() override;
    /// Each force evaluation, after the contact forces: ComputeRotorTorques.
    void AfterAccelerations() override;
    /// After each velocity advance: engine between 500 (and the idle speed, entry 324) and entry
    /// 323, wheels within ±83.34, and the drive line locked while the clutch holds.
    void ClampRotorSpeeds() override;
    /// The collision hook: refuses other bodies unless the owner is solid, marks a wheel's
    /// contact with the generated ground (bit 0 of its flag word), sets the body contact's
    /// material term 4 against objects, runs the agents' side effects and the brake timers, then
    /// the impact record, the breakable check and the collision damage. It reads the impulse
    /// estimate the commit gives the contact (PhysContact's impulse fields).
    bool OnCollide(PhysicObj_Z* other, PhysContact& contact) override;
    /// Rounds the normal of a body-shell contact so that fast vehicles slide over edges and
    /// kerbs; a contact with another body loses terms 0 and 2 of both friction sets. Nothing
    /// while wrecked.
    void OnContactCreated(PhysContact& contact) override;

    /// Rolling velocity, drive vector, heading and spin axis of every wheel contact.
    void UpdateWheelContacts();
    /// Engine and wheel rotor torques into the state's extra accelerations; the wheels' drive
    /// torques for the next rolling set-up.
    void ComputeRotorTorques();
    /// The wheel's mount: the body object's named sphere ("DYN_FL", "DYN_BL", "DYN_FR", "DYN_BR",
    /// "DYN_L", "DYN_R" in wheel order) with its probe radius; false when there is none.
    virtual bool FindWheelMount(int32_t wheel, Sphere& out);
    /// The body box from the parameter block's two shape vectors (entries 3 to 5 the half
    /// extents, 6 to 8 the centre, both in the body frame) while they are set; the object's
    /// collision shapes otherwise.
    bool NextShapeBox(BodyShapeBox& out, int32_t& cursor) override;
    bool NextShapeSphere(BodyShapeSphere& out, int32_t& cursor) override;

    /// Binding by the owner: owner handle and pointer, the parameter block, the four clamps.
    void Bind(Handle_Z ownerHandle, MVehicle_G* owner, float* params);
    /// The physics item re-reads its parameters: the block and the owner are let go.
    void Unbind();
    /// The vehicle reset (initialisation, re-initialisation, wake-up); stops after the
    /// physics-base values without a bound block.
    void ResetVehicle();
    /// The owner hands the vehicle to the physics: the body activated and out of its sleep, its
    /// quiet time started again where it stands (a body at rest sleeps at its first solve, and a
    /// vehicle set down above the ground must first fall onto its wheels), regrouped at the next
    /// step, and the vehicle reset. A vehicle that a local player drives never sleeps: nothing
    /// else would wake it. (Hides the body's own wake-up, which the physics world calls.)
    void Wake();
    /// The ground under the point: a ray from 0.25 above it down 100 against the world's objects
    /// (masks 0x202 and 0x10FC1), then the generated terrain where it is higher. Never fails: with
    /// no hit the height is −10000 and the normal up.
    virtual void ProbeVehicleGround(const Vec3f& point, float& height, Vec3f& normal);

    /// A player holds its vehicle where it has just put it: the body awake (Wake, which also resets
    /// the vehicle and its wheels), marked held, and its node carrying kHeldNodeFlag. A held
    /// vehicle takes no controls: its player lets it go once play runs.
    void Hold();
    /// Lets the vehicle go: the held mark cleared, and kHeldNodeFlag when the hold set it. (Release
    /// is the object model's own operation.)
    void ReleaseHold();
    /// Whether the vehicle stands where it may stay (IsSafePoint at its body's position); a player
    /// that changes its model elsewhere puts it back on its trail first.
    bool CheckPlacement();
    /// The node flag of a held vehicle.
    static constexpr uint32_t kHeldNodeFlag = 0x8000000;
    /// Set by Hold, cleared by ReleaseHold.
    uint8_t held = 0;
    /// The hold set kHeldNodeFlag on a node that lacked it.
    uint8_t heldFlagAdded = 0;

    bool IsAnyWheelOnGround() const;
    bool AreAllWheelsOnGround() const;
    /// The wheel's compression (its load); 0 for a wheel without contact or past the count.
    float GetWheelLoad(int32_t wheel) const;
    /// Friction demanded over available: 1e5 without load, 0 when less than 1e-6 is available
    /// or past the count; 1 or more slides.
    float GetWheelSlipRatio(int32_t wheel) const;
    /// Rear wheels that grip or are unloaded: wheel 1 under 3 wheels, 1 and 3 under 6, else
    /// 1, 3, 4 and 5 (a wheel counts with a slip ratio of at least 1 and a load).
    bool HasEnoughWheelContact() const;
    /// Up to 4 wheels: the front wheels unloaded while a rear one carries.
    bool IsOnRearWheels() const;
    float GetMaxWheelRoughness() const;
    /// The ground speed the engine gives in the gear: rpm / total ratio × π/30 × mean driven
    /// radius; 0 in neutral.
    float GetEngineAngularSpeed() const;
    /// The wheel torque the engine gives in that gear at that road speed.
    float GetTotalGearRatio(int32_t gear, float speed) const;
    /// The contact record of the wheel; null without one.
    const ContactProbe* GetWheelContact(int32_t wheel) const;
    float GetEngineRpm() const { return record.engineRotor >= 0 ? state.extraRates[record.engineRotor] : 0.0f; }
    /// The wheel rotor's speed (tyre surface speed, metres per second).
    float GetWheelRotorSpeed(int32_t wheel) const;
    /// How far the clutch of a running gear change engages (1 with none).
    float GetGearClutch() const;
    int32_t GetGear() const { return record.gear; }
    /// The entry, 0 without a bound block or out of range.
    float Param(int32_t entry) const;
    const PedalValues& Pedals() const { return pedals; }
    /// The target the network correction pulls toward (the owner hands it over); position and
    /// orientation correction are switched on with it.
    void SetNetTarget(const Vec3f& position, const Quat& orientation);
    void SetNetVelocity(const Vec3f& velocity);
    uint32_t GetWheelCount() const { return record.wheelCount; }
    MVehicle_G* GetOwner() const { return ownerAgent; }
    bool HasLocalPlayer() const { return record.hasLocalPlayer != 0; }
    /// The local player's movement object that drives the vehicle (0: none).
    void SetPlayerMove(Handle_Z move) { playerMove = move; }

    /// What the vehicle reset puts back: every field at its reset value, in the record's order
    /// (the binding, the player handle and the control record stand outside it).
    struct Record {
        Vec4f netVelocity;
        Vec4f netPosition;
        Quat netOrientation;
        Vec4f impactFirst;
        Vec4f impactSecond;
        Vec4f impactSecondCopy;
        Vec4f shock;
        Vec3f wheelHeading[kWheelSlots] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        Vec3f smoothedWheelHeading[kWheelSlots] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        Vec3f frontSteered{0.0f, 0.0f, 1.0f};
        Vec3f secondSteered{0.0f, 0.0f, 1.0f};
        Vec3f spareA{0.0f, 0.0f, 1.0f};
        Vec3f leftFront;
        Vec3f spareB{0.0f, 0.0f, 1.0f};
        Vec3f rightFront;
        Vec3f appliedComOffset;
        Vec3f probedNormal{0.0f, 1.0f, 0.0f};
        Vec3f smoothedNormal{0.0f, 1.0f, 0.0f};
        Vec3f slowNormal{0.0f, 1.0f, 0.0f};
        Vec3f wind;
        Vec3f impactDirection;
        Vec3f leanOffset;
        float standstillTime = 0.0f;
        float respawnButtonTime = 0.0f;
        float displayLean = -1000.0f;
        float gearPhases[3] = {0.33f, 0.33f, 0.33f};
        float airtime = 0.0f;
        float partialAirtime = 0.0f;
        float touchdownPartialAirtime = 0.0f;
        float takeoffHeight = -10000.0f;
        float gearClock = 0.0f;
        float upsideDownTime = 0.0f;
        int32_t gear = 0;
        int32_t targetGear = 0;
        int32_t decisionGear = 0;
        int32_t previousGear = 0;
        float shownEngineSpeed = 2000.0f;
        float soundEngineSpeed = 2000.0f;
        float antiLock[kWheelSlots] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        float traction = 1.0f;
        float wheelDriveTorque[kWheelSlots] = {};
        float groundContactTime[kWheelSlots] = {};
        float respawnHeightSample = 0.0f;
        float joltTimer = 0.0f;
        float joltMagnitude = 0.0f;
        float bumpTimer[kWheelSlots] = {};
        float bumpPeriod[kWheelSlots] = {};
        float bumpOffset[kWheelSlots] = {};
        float bumpValue[kWheelSlots] = {};
        /// The body shake's own draws: taken from the process-wide generator, whose state hangs on
        /// everything else that drew before (the level's load among them), the shake would move
        /// the body differently from run to run. Started afresh with the record.
        FastRandom shakeRandom;
        float detachCooldown = 0.0f;
        float collisionBrakeTimer = 0.0f;
        float collisionBrakeTimerB = 0.0f;
        float slopeGrip = 1.0f;
        float airControlClock = 0.0f;
        float frontSteerAngle = 0.0f;
        float spareC = 0.0f;
        float steerLimitFollower = 0.0f;
        float spareD = 0.0f;
        float sinceUpshift = 100.0f;
        float sinceDownshift = 100.0f;
        float steerChannels[4] = {};
        float replicatedValue = 0.0f;
        float deepestWaterDepth = 0.0f;
        float wreckTimer = 0.0f;
        float turning = 0.0f;
        float collisionDamage = 0.0f;
        float collisionDamageB = 0.0f;
        float fallTimer = 0.0f;
        float meanDrivenLoad = 0.0f;
        float pedalActivity = 0.0f;
        float breadcrumbTimer = 0.0f;
        float waterDamageTimer = 0.0f;
        float shiftReadiness = 1.0f;
        float yawDamping = 0.0f;
        float spareE = 0.0f;
        float groundHeight = kNoGround;
        float heightAboveGround = 0.0f;
        float engineThrottle = 0.0f;
        float boostMultiplier = 1.0f;
        float steerStrength = 0.0f;
        float steerEffort = 0.0f;
        float speed = 0.0f;
        float drivenWheelSpin = 0.0f;
        float forwardSpeed = 0.0f;
        float holdBrake = 0.0f;
        float probeCountdown = -1.0f;
        float noSteerTime = 0.0f;
        int32_t engineRotor = -1;
        int32_t wheelRotor[kWheelSlots] = {-1, -1, -1, -1, -1, -1};
        uint32_t wheelCount = 0;
        float tornadoTime = 0.0f;
        float largestMassRatio = 0.0f;
        float largestImpulse = 0.0f;
        float largestNonLandingImpulse = 0.0f;
        float spareF[2] = {};
        float throttleOffset = 0.0f;
        uint8_t wreckState = kIntact;
        uint8_t netCorrection = 0;
        uint8_t positionCorrection = 0;
        uint8_t orientationCorrection = 0;
        uint8_t drowned = 0;
        uint8_t boostActive = 0;
        uint8_t boostRequested = 0;
        uint8_t engineCut = 0;
        uint8_t deepWater = 0;
        uint8_t respawnRequested = 0;
        uint8_t revLimiterCut = 0;
        uint8_t hasLocalPlayer = 0;
        /// Raised by the reset: the mover is on its first frame since it was put where it stands
        /// (the registry raises it every frame for the kinematically placed AI cars).
        uint8_t firstFrame = 1;

        // What the physics body has no field for (see the class comment).
        float rotorSpeedLimit = 83.34f;
        float bodyConstants[3] = {0.001f, 0.0025f, 0.0025f};
        uint32_t bodyFlags = 0;
        Vec4f firstReference{0.0f, 0.0f, 0.0f, 1.0f};
        Vec4f secondReference{0.0f, 0.0f, 0.0f, 1.0f};
        /// The body contact material's terms beside the body's own material (terms 1, 2 and 5).
        float materialTerms[5] = {};
        /// The probe of each wheel (−1: the wheel has no contact record).
        int32_t wheelProbe[kWheelSlots] = {-1, -1, -1, -1, -1, -1};
        /// The probe ran in the last step (what the drive trace shows).
        uint8_t probedThisStep = 0;
        /// The camera query answered a viewer position.
        uint8_t viewerFound = 0;
        /// The collision damage of the first kind that the step's wreck check spread and cleared:
        /// the hits' pad vibrations, which the display update asks for after the check, read it.
        float spreadCollisionDamage = 0.0f;
    };

    /// The binding: the MVehicle_G (ObjectMove_Z's owner is the physics item) and its block.
    Handle_Z ownerHandle;
    MVehicle_G* ownerAgent = nullptr;
    float* params = nullptr;
    /// The local player's movement object; resolving it tells whether a local player drives.
    Handle_Z playerMove;
    /// Copied whole from the driver's record each step.
    ControlRecord controls;
    Record record;

private:
    void ApplyClamps();
    void HoldDriveLineEntries();
    void BuildWheelContacts();
    void UpdateWheelCoefficients();
    void ApplyAntiRoll();
    void UpdateWheelStepData(float dt);
    void UpdateGearbox(float dt);
    int32_t ChooseGear();
    void UpdateEngineThrottle(float dt);
    void UpdateBoostMultiplier();
    void UpdateAntiLock(float dt);
    void UpdateShownEngineSpeed(float dt);
    /// How many driven wheels slide (slip ratio of at least 1, an unloaded wheel counting).
    int32_t CountSlidingDriven(int32_t& driven) const;
    /// The mean slip ratio of the driven wheels, an unloaded wheel counting 1.
    float MeanDrivenSlip(bool clampEach) const;
    /// The wheel's heading in the body frame (the left and right front directions for the
    /// front wheels).
    Vec3f WheelHeadingOf(int32_t wheel) const;
    ContactProbe* WheelProbe(int32_t wheel);
    void SetBodyMaterial();
    void AllocateRotors();
    void ReadControls(float dt);
    void UpdateDirt(float dt);
    void UpdateBoostGauge(float dt);
    void HandOver(float dt, const MotionState& motion);
    PedalInputs GatherPedalInputs() const;

public:
    // The parts of the step below, open to the tests and the tools.
    // Steering, lean and air control (IT_Dyn_VehicleMove_G_Steer.cpp).
    /// Steering channels, front wheel angles and steering effort of the begin step.
    void UpdateSteering(const MotionState& motion, float dt);
    void UpdateFrontAngles(float dt);
    void UpdateSteeringEffort(const MotionState& motion, float dt);
    /// Opposite side forces at the front and rear wheels (mirrored in reverse).
    void ApplySteeringForces();
    /// End of step: lean and tilt limit on the ground, air control in the air, the lean's
    /// centre-of-mass shift and the shown wheel headings.
    void UpdateAttitude(MotionState& motion, float dt);
    void ApplyLean(MotionState& motion);
    void ApplyTiltLimit(MotionState& motion);
    void ApplyAirControl(MotionState& motion, float dt);
    Vec3f LeanComOffset() const;
    void ShiftCentreOfMass(MotionState& motion);
    void UpdateDisplayLean(const MotionState& motion, float dt);
    void UpdateShownHeadings(const MotionState& motion, float dt);
    /// The pull toward the recorded network target (position, velocity, heading).
    void ApplyNetCorrection();
    bool WheelSlides(int32_t wheel) const;
    /// The wheel point in centre-of-mass space (zero without a contact record).
    Vec3f WheelPoint(int32_t wheel) const;

    // Body forces (IT_Dyn_VehicleMove_G_Body.cpp).
    void ApplyBodyDrag();
    void ApplyExtraGravity();
    void ApplyWheelDrag();
    void UpdateBodyShake(MotionState& motion, float dt);
    void UpdateWind();

    // Airtime, collisions, damage and wreck (IT_Dyn_VehicleMove_G_Damage.cpp).
    /// Airtime and partial airtime; a landing from more than 100 above hits the underbody.
    void UpdateAirtime(float dt);
    /// Spreads the step's damage, wears the underbody, decides the wreck and repairs and places
    /// a wreck when its time comes (the state check calls it).
    void UpdateWreck(float dt);
    /// All wheels in deep water hit the underbody (the state check calls it after the wreck).
    void UpdateWaterDamage(float dt);
    /// Every zone of the three damage records lowered by 1 (floor 0), the deformable parts back.
    void Repair();
    /// The vehicle category of the game's catalogue (-1 unknown).
    int32_t Category() const;
    /// The damage zone directions in body space (zone 9 is the underbody: the zero vector).
    static const Vec3f kZoneDirections[ZoneValueSet::kZoneCount];

    // Recovery, breadcrumbs and placement (IT_Dyn_VehicleMove_G_Recovery.cpp).
    /// The game's teleports, else the wreck, the water damage, the respawn button and the
    /// fall-through check; true when a teleport or the fall-through placed the vehicle.
    bool CheckState(float dt);
    /// Upside down (up · smoothed normal below 0.25) for 1 s while slower than 2, or for 2 s:
    /// the vehicle is put back on its wheels.
    void UpdateUpsideDown(float dt);
    /// The respawn button's hold time and its respawn.
    void UpdateRespawnButton(float dt);
    /// Placed at a respawn point when more than 50 below the ground under it; true then.
    bool CheckFallThrough();
    /// Lays a breadcrumb every second (at once on an empty trail) at a safe point.
    void UpdateBreadcrumbs(float dt);
    /// Whether a breadcrumb may lie at the point (inside the world, upright on all wheels, a
    /// ground that is not steep, no water and nothing blocking).
    bool IsSafePoint(const Vec3f& point);
    /// The respawn point at least minDistance away horizontally on the trail (the nodes newer
    /// than it dropped); false, the current pose given, when the trail has none.
    bool FindRespawnPoint(float minDistance, Vec3f& at, Quat& rotation);
    /// The search above, else the current place heading the same way; placed snapped.
    void RespawnOnBreadcrumbs(float minDistance);
    /// Puts the body at p (snapped to the ground or as given); a local player's vehicle more
    /// than 200 away goes through the game's player teleport, and stays when it cannot.
    void PlaceVehicle(const Vec3f& p, const Quat& q, bool snap);
    /// The point on the nearest road within reach and the road's direction there (the
    /// generated world's road network); false without one.
    virtual bool ProjectVehicleOnRoad(const Vec3f& point, float reach, Vec3f& onRoad, Vec3f& direction);
    /// The newest breadcrumb; false on an empty trail.
    bool GetNewestBreadcrumb(Vec3f& at, Quat& rotation, uint8_t& onRoad) const;
    /// The local player's vehicle near the world's border: the edge fade, and a respawn at it.
    void CheckWorldEdge();
    /// Clears the edge fade.
    void ClearEdgeFade();
    /// The death cut-scene: loaded, its playback frame (-1 none) and the request to start it.
    bool IsDeathRtcLoaded() const;
    int32_t GetDeathRtcFrame() const;
    void StartDeathRtc() const;
    /// The trail the owner keeps (null without an owner).
    BreadcrumbTrail* Trail() const;
    /// Counts of the step's recovery for the trace and the tests: placements and parts thrown.
    int32_t placements = 0;
    int32_t partsThrown = 0;

private:
    float FloorHeightAt(const Vec3f& p);
    void RecordImpact(PhysicObj_Z* other, const PhysContact& contact, float ratio);
    void AddCollisionDamage(const PhysContact& contact, float ratio);
    float MassRatio(PhysicObj_Z* other) const;
    bool IsWheelContactWithinTravel(const PhysContact& contact) const;
    void ThrowLooseParts(const Vec3f& at, int32_t count);
    void BecomeWrecked(uint8_t stateValue);
    bool IsRemoteCopy() const;
    Quat AlignToTerrain(const Quat& q, const Vec3f& at);

    PedalValues pedals;
};
