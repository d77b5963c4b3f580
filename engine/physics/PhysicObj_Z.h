#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/collision/MotionState.h"
#include "engine/collision/PhysContact.h"
#include "engine/scene/BodyShapes.h"
#include "engine/physics/LodMove_Z.h"

#include <cstdint>
#include <vector>

class NodeObject_Z;
class PhysicWorld_Z;

/// What a body remembers of one object it touched: the last normal and, for the current step,
/// the fastest point velocity seen against it and where.
struct ContactLink {
    Vec3f normal;
    Vec3f peakVelocity;
    Vec3f peakPoint;
    uint32_t key = 0;
    uint32_t previousKey = 0;
    uint8_t touched = 0;
};

/// One collision box of a body: centre relative to the centre of mass, half extents, rotation.
struct BodyShapeBox {
    Vec3f centre;
    Vec3f half;
    Quat rotation;
};

/// One collision sphere of a body: centre relative to the centre of mass and radius.
struct BodyShapeSphere {
    Vec3f centre;
    float radius = 0.0f;
};

/// The rigid-body mover: moves its node as a body with mass, inertia, forces, damage and sleep.
/// The one physics world advances every registered body once a frame, groups touching bodies and
/// integrates each group; the game's body movers derive from PhysicObj_G and override the hooks.
/// Created by the class manager; main thread; world units, kilograms, seconds.
class PhysicObj_Z : public LodMove_Z {
public:
    static constexpr float kDefaultRadius = 0.2f;
    static constexpr float kSpeedLimit = 50.0f;
    static constexpr float kSleepSeconds = 2.0f;
    static constexpr float kSleepMoveLimit = 0.04f;
    static constexpr float kSleepActivityLimit = 0.4f;
    static constexpr float kNoWater = -100000.0f;
    static constexpr int32_t kMaxContactLinks = 256;
    static constexpr int32_t kModeFrozen = 7;
    static constexpr int32_t kMaxContactRecords = 256;
    static constexpr float kRecentContactSeconds = 1.0f;

    /// Rigid contacts that separate at 10 × depth per second, without bounce, with grip 0.6
    /// before sliding at 0.5.
    static ContactMaterial DefaultBodyMaterial();

    void Init() override;
    void Reinit() override;
    /// A body is placed by RespawnAt only.
    void PlaceAt(const Vec3f& position, const Vec3f& target, const Vec3f* direction, float dt, int32_t flag) override;
    bool OnImpact(const MoveHit& hit, const Vec3f& position, int32_t flag) override;
    float GetLimitValue() override { return waterLevel; }
    void SetSecondaryLimit(float value) override { secondLevel = value; }
    void SetLimitValue(float value) override;
    void ClearLimitValue() override;

    // Hooks: the body itself does nothing here, the game's movers override them.
    virtual void UpdatePaused() {}
    virtual void OnDestroyed() {}
    virtual void OnSubstep(MotionState&, float) {}
    virtual void OnShapeChanged() {}
    virtual void BeginStep(MotionState&, float) {}
    virtual void ApplyForces(MotionState&, float) {}
    virtual void UpdateFromWorld(float) {}
    virtual void BeforeForces() {}
    virtual void ApplyExternalForces() {}
    virtual void AfterAccelerations() {}
    /// After every velocity advance of every integration stage, beside the speed clamp: the
    /// owner keeps its rotating parts (the state's extra rates) within their limits.
    virtual void ClampRotorSpeeds() {}
    virtual void AfterSubstep() {}
    virtual void ReservedB() {}
    virtual void UpdateViewerDistance() {}
    virtual bool ResolvePenetration(int32_t, Vec3f&, Quat&) { return false; }
    /// Records a touch of the object key in the contact memory.
    virtual void FindContact(uint32_t key, const Vec3f& point, const Vec3f& normal);
    virtual void Activate() {}
    virtual void Deactivate() {}
    /// The shapes of the collision shape set of the node's object (include mask 2), one by one
    /// from cursor 0, centres relative to the centre of mass; false when there are no more.
    virtual bool NextShapeBox(BodyShapeBox& out, int32_t& cursor);
    virtual bool NextShapeSphere(BodyShapeSphere& out, int32_t& cursor);
    /// Resets the stored ground plane, then takes it from a 50-unit cast along gravity from 5
    /// above the centre of mass (ground point, normal and, on a moving surface, its velocity).
    virtual void ProbeGroundBelow();
    /// Height of the stored ground plane under the point, measured along up:
    /// point.y − ((point − plane point) · n) / (n · up); writes the plane's normal and surface
    /// velocity.
    virtual float GetGroundHeightAt(const Vec3f& point, Vec3f& surfaceVelocity, Vec3f& normal);
    /// Ground height under the point from a 50-unit cast along gravity from 5 above it; −5000
    /// when nothing is hit.
    virtual float ProbeGroundAt(const Vec3f& point, Vec3f& groundPoint, Vec3f& surfaceVelocity);

    /// Height of the fluid surface at the point, with its velocity and normal: the water level, or
    /// the ground for a body whose surface comes from the ground; small travelling ripples added.
    virtual float GetWaterSample(const Vec3f& point, Vec3f& surfaceVelocity, Vec3f& normal);
    /// ApplyBuoyancy when the centre of mass lies below the water level + r (+ 1 on a ground
    /// surface).
    virtual void ApplyBuoyancyIfImmersed(float scale, float drag, float damping, float planing);
    /// Lift and water drag at the eight corners of the local box; a held body is pulled back to
    /// its hold point.
    virtual void ApplyBuoyancy(float scale, float drag, float damping, float planing);
    /// The force at one corner immersed at most span deep.
    virtual void ApplyCornerImmersion(const Vec3f& corner, float span, float scale, float drag, float damping,
                                      float planing);
    /// Force at a world point: into the force accumulator, and its moment about the centre of mass.
    void AddForceAtPoint(const Vec3f& force, const Vec3f& point);

    /// r and the values derived from it and from the current margin.
    void SetRadius(float r);
    /// Mass from the explicit mass (density follows) or from volume × density.
    virtual void UpdateMass();
    /// Once before the first step: gravity, box, radius, volume, mass and inertia from the shapes.
    /// A body without shapes gets volume 0.0001 and identity inertia.
    void FirstSetup();
    /// Speed-proportional drag: 0.001 × mass × speed, the speed counting at most 10.
    void AddDragForces();
    void AddForce(const Vec3f& force) { forceSum = forceSum + force; }
    void AddTorque(const Vec3f& torque) { torqueSum = torqueSum + torque; }
    /// Force and torque from the accumulators into the current state's accelerations.
    void ComputeAccelerations();
    /// The body's sleep test of this step (see the world's group solve).
    bool CanSleep(float dt);
    /// Per-body work before a group is integrated.
    bool PrepareStep(float dt);
    /// The pre-step ground probe: every 0.1 s, at the first step, and always while asked to
    /// keep probing; the ground distance and the hit identifiers of the body's own cast.
    void RunGroundProbe(float dt);
    /// The substep this body would like: shorter for fast small bodies among contacts.
    float EstimateSubstep(bool groupHasContacts, float dt);
    /// Per-body end of step: node, activity, damage, destruction, contact memory.
    void FinishStep(float dt);
    /// Takes orientation and position from the node (the centre-of-mass offset applied).
    void SyncStateFromNode();
    /// Writes the node from the state.
    void WriteNodeFromState();
    /// After every step: switches the mover bits through which the body takes part in collisions.
    /// A body whose water level was never set or cleared collides always; one whose level was set
    /// switches its collisions on once every 1 to 2 s and off again at the next after-step.
    void UpdateCollisionState(float dt);
    /// Starts again at the position: Reinit, the owner agent's reset, the node shown and placed,
    /// the state taken from it.
    void RespawnAt(const Vec3f& position);
    /// The same with a rotation; the body is also regrouped.
    void RespawnAtRotation(const Vec3f& position, const Quat& rotation);
    /// Forgets what the body's past steps left in it: accumulated forces, the contact memory and
    /// remembered impulses, the sleep and activity measures and the ground probe's clock. A body
    /// placed afresh then moves the same whatever it went through before.
    void ForgetPastSteps();
    /// Parks the body: its node hidden, the body frozen and asleep, its collision bits cleared.
    void Freeze();
    /// Clears the group's sleep, and wakes the body when it sleeps.
    void Wake();
    bool IsFree() const { return attachmentStrength < 0.0f; }

    /// The record a contact generator fills next (the list's last element), or none when 256
    /// contacts are held.
    PhysContact* GetScratchContact();
    /// Makes the scratch record a contact and appends a fresh scratch record; none when full.
    PhysContact* NewContactRecord();
    /// Empties the contact list, keeping its storage, with a fresh scratch record.
    void ClearContactRecords();
    /// Frees the contact list's storage and the remembered impulses (a sleeping body keeps no
    /// per-step work).
    void ReleaseContactRecords();
    /// The sleep reference position becomes the current position.
    void StorePreviousPosition() { sleepReference = state.position.Xyz(); }
    /// The committed contacts (the scratch record excluded).
    int32_t GetContactCount() const;
    PhysContact* GetContacts() { return contactRecords.data(); }
    /// Enters a filled record between this body and other (or the static world) touching the
    /// object of that key: relative motion, contact memory, closing speed and resting flags.
    /// A record shallower than 1e-6, or one the collision filter refuses, is dropped (none).
    PhysContact* CommitContactRecord(PhysContact& record, PhysicObj_Z* other, uint32_t objectKey);
    /// The record's impulse fields (see PhysContact) from its closing speed and the remembered
    /// impulses.
    void EstimateContactImpulse(PhysContact& record, const Vec3f& point) const;
    /// The local shape lists and flags from the object's collision volumes.
    void BuildCollisionShapes();
    /// Moves the shapes and active probes to world space; clears the probes' statistics.
    void UpdateWorldShapes();
    /// Whether the sphere overlaps a world sphere or box of the body, with its index.
    bool TouchesSphere(const Sphere& sphere, int32_t& index) const;
    /// The world inertia and inverse inertia R I Rᵀ, R I⁻¹ Rᵀ and the world reference point.
    void UpdateWorldInertia();
    /// Caps the linear and the angular speed at the speed limit.
    void ClampSpeeds();
    /// Velocity of the body's point.
    Vec3f PointVelocity(const Vec3f& point) const { return state.PointVelocity(point); }
    /// The key a contact with this body reports as the touched object: the handle of the
    /// body's target object, 0 without one.
    uint32_t TargetKey();
    /// Accept a contact with that object; the collision filter of game movers.
    virtual bool OnCollide(PhysicObj_Z*, PhysContact&) { return true; }
    virtual void OnContactCreated(PhysContact&) {}

    /// Whether any of the three contact switches keeps the body out of body-to-body contacts.
    bool KeptFromBodyContacts() const { return bodyContactsOff != 0 || bodyPairsOff != 0 || bodyTouchOff != 0; }
    /// Turns the three contact switches on or off together.
    void SetContactSwitches(bool on)
    {
        bodyContactsOff = on ? 1u : 0u;
        bodyPairsOff = bodyTouchOff = on ? 1 : 0;
    }

    MotionState state;
    MotionState iteration;
    MotionState scratch0;
    MotionState scratch1;
    Vec3f forceSum;
    Vec3f torqueSum;
    Vec3f gravity;
    Vec3f comOffset;
    Vec3f shapeCentre;
    Vec3f boxMin;
    Vec3f boxMax;
    float boundingRadius = 0.01f;
    Vec3f sleepReference;
    Mat4x4 inertia = Mat4x4::Identity();
    Mat4x4 inverseInertia = Mat4x4::Identity();
    Mat4x4 worldInverseInertia = Mat4x4::Identity();
    std::vector<ContactLink> contacts;
    std::vector<PhysContact> contactRecords;   ///< committed contacts, then the scratch record
    std::vector<ContactImpulseMemory> impulseMemory;   ///< the last impulse loop's totals
    std::vector<ContactProbe> probes;
    std::vector<BodyLink> links;
    BodyShapes shapes;
    BodyCandidates candidates;
    ContactMaterial material = DefaultBodyMaterial();   ///< the body's side of its contacts
    uint8_t sharedGroup = 0;                   ///< in a shared group: no pairs, no contacts
    Vec3f worldReference;                      ///< the solver's lever origin
    Vec3f referenceOffset;                     ///< its offset in the body frame
    Mat4x4 worldInertia = Mat4x4::Identity();
    float contactForceScale = 1.0f;
    float minVelocityChange = 0.0001f;
    float largestClosing = 0.0f;
    float correctionTolerance = 0.001f;
    int32_t correctionPasses = 5;
    int32_t slidingContacts = 0;
    uint8_t settled = 0;
    uint8_t shareDepth = 0;                    ///< reduce soft contacts by sharing their depth
    uint8_t contactNotification = 0;
    uint8_t collisionFiltering = 0;
    uint8_t contactMemory = 1;
    uint8_t ignoreClosing = 0;
    /// The three contact switches: while one is on, the body meets no other body (the ground and
    /// the world's geometry still hold it). Launched debris starts with them on.
    uint32_t bodyContactsOff = 0;
    uint8_t bodyPairsOff = 0;
    uint8_t bodyTouchOff = 0;
    PhysicWorld_Z* world = nullptr;
    float radius = kDefaultRadius;
    float radiusSq = kDefaultRadius * kDefaultRadius;
    float groupingRadius = kDefaultRadius + 0.5f;
    float margin = 0.5f;
    float marginBase = 0.1f;
    float attachmentStrength = -1.0f;
    float velocityTimeFactor = 1.0f;
    float speedLimit = kSpeedLimit;
    float activity = 0.0f;
    float rawActivity = 0.0f;
    float damageRate = 0.0f;
    float damageTimer = -1.0f;
    float sleepTimer = 1000.0f;
    float sleepMoveLimit = kSleepMoveLimit;
    float sleepActivityLimit = kSleepActivityLimit;
    float mass = 1.0f;
    float inverseMass = 1.0f;
    float density = 2000.0f;
    /// The air drag constants that bodies with an aerodynamic drag of their own use (the
    /// vehicles): the air's density in kg/m³ and the body's frontal area in m². Defaults ours:
    /// sea-level air and one square metre.
    float dragDensity = 1.225f;
    float dragArea = 1.0f;
    float explicitMass = 0.0f;
    float volume = 0.0001f;
    float destroyDelay = -1.0f;
    float health = -1.0f;
    float maxHealth = -1.0f;
    float destroyCountdown = -1.0f;
    float substep = 0.01f;
    float stepRadiusFactor = 0.75f;
    float minSubstep = 0.005f;
    float fixedSubstep = 0.0f;
    float speedThreshold = 0.0f;
    float angularThreshold = 0.0f;
    float waterLevel = kNoWater;
    float buoyancyFactor = 1.0f;
    float worldTime = 0.0f;          ///< the world's simulated time, for the ripples
    Vec3f holdPoint;                 ///< where a horizontally held body is pulled back to (x, z)
    uint8_t inWater = 0;
    uint8_t surfaceFromGround = 0;   ///< the fluid surface is the ground below ("HRDEPTH")
    uint8_t sampleGroundAtPoint = 0;
    uint8_t useSurfaceVelocity = 1;
    uint8_t heldHorizontally = 0;    ///< "HIMMOBILE"
    float secondLevel = 0.0f;
    float previousMeasuredVelocity[3] = {};
    Vec3f measuredAcceleration;
    int32_t integrationMode = 3;
    int32_t group = 0;
    int32_t member = 0;
    uint8_t setUp = 0;
    uint8_t poseTaken = 0;
    uint8_t asleep = 0;
    uint8_t frozen = 0;
    uint8_t noSleep = 0;
    uint8_t destroyAllowed = 1;
    uint8_t destroyed = 0;
    uint8_t destroyRequest = 0;
    uint8_t immune = 0;
    uint8_t regroupRequest = 1;
    uint8_t releaseRequest = 0;
    uint8_t skipAfterStep = 0;
    uint8_t fixedSmallSteps = 0;
    uint8_t gyroscopic = 0;
    uint8_t waterLevelSet = 0;
    uint8_t groundProbedOnce = 0;
    uint8_t alwaysWorld = 0;
    uint8_t forcedCollisions = 0;
    uint8_t selectWorld = 1;     ///< mover bit 0x40000
    uint8_t selectProbe = 1;     ///< mover bit 0x4000
    uint8_t selectMarks = 1;     ///< mover bits 0x30000
    uint8_t keepAwake = 0;
    uint8_t collisionsOn = 0;
    uint8_t started = 0;
    uint8_t viewerRules = 0;
    uint8_t frozenByRequest = 0;
    float viewerDistance = 0.0f;
    float recheckTimer = 0.0f;
    float farSleepSeen = 100.0f;     ///< viewer rules: farther than this a seen body may sleep at once
    float farSleepUnseen = 100.0f;   ///< the same for a body out of view
    float nearSleep = 0.0f;          ///< viewer rules: nearer than this a body in water never sleeps
    uint8_t resting = 0;             ///< the contact solver touched the body in this step
    uint8_t touchedBody = 0;         ///< contact generation found another body touching this one
    uint8_t recentContact = 0;       ///< set by game movers; cleared after 1 s without touching a body
    uint8_t destroyOnTouch = 0;
    float contactTimer = 0.0f;       ///< seconds since the last touch of another body
    /// What the game marks the body as for the contacts of other bodies (a traffic vehicle, a
    /// catchable hub vehicle, an AI car, a livery to collect); the physics never reads it.
    uint32_t contactFlags = 0;
    const NodeObject_Z* shapeSource = nullptr;
    Vec3f groundPoint{0.0f, -5000.0f, 0.0f};
    Vec3f groundNormal{0.0f, 1.0f, 0.0f};
    Vec3f groundVelocity;
    float groundDistance = 0.0f;
    float groundProbeTimer = 0.0f;
    uint32_t groundHitIds[2] = {0, 0};
    uint32_t groundMasks[2] = {0x202, 0x10FC1};
    uint8_t keepProbing[2] = {0, 0};
    uint8_t hasGround = 0;
    // What the physics agent's keywords give the body for the game code to read.
    float speedFactor = 1.0f;
    float damageValue = 1.0f;
    uint32_t explosionEffect = 0;    ///< name key of the explosion effect ("EXPLOFX")
    uint32_t replacementObject = 0;  ///< name key of the object that replaces the destroyed body ("REPLACE")
    uint8_t noMagnet = 0;
    uint8_t explodesOnTouch = 0;     ///< "EXPLOTOUCH", beside the destroy-on-touch and small-step flags
    Vec3f alternateAxis{0.0f, 1.0f, 0.0f};   ///< the axis of probe depths the vehicle mover may choose
    uint8_t useAlternateAxis = 0;

    /// The box, centre and radius from the shapes; then volume, mass and inertia.
    void ComputeBoxAndMass();
    void ComputeMassProperties();

private:
    void CommonReset();
    void UpdateDamage(float dt);
    /// Touching another body restarts the timer (and destroys a body destroyed on touch); past
    /// 1 s without touch the recent-contact flag clears.
    void UpdateContactTimer(float dt);
    void ResetGroundPlane();
    /// The far rule of the viewer: a resting body out past the far distance sleeps after 2 s
    /// whatever else it does; also says whether the near rule holds.
    bool ViewerLetsSleep(float dt, float& near, bool& nearRule);
};
