#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Sphere.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"
#include "game/agents/BaseAgent_G.h"
#include "game/agents/ControlRecord.h"
#include "game/agents/GameAgentClass.h"
#include "game/agents/ZoneValueSet.h"
#include "game/vehicles/BreadcrumbTrail.h"
#include "game/vehicles/EngineSoundCurves.h"
#include "game/vehicles/LiveryState.h"
#include "game/vehicles/PilotReactions.h"
#include "game/vehicles/PoseCapture.h"
#include "game/vehicles/SoundChannel.h"
#include "game/vehicles/VehicleLights.h"
#include "game/vehicles/WheelSurface.h"
#include "game/weather/SpecialEffectsEmitterRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class Camera_Z;
class Game_SoundMgr;
class Renderer_Z;
class SoundManager_Z;
struct SoundMixRecord;
struct PhysContact;
class IT_Dyn_VehicleMove_G;
class IT_Pilot;
class VehicleControlScript;
class VehicleTraceFile;
class Skel_Z;
class VehiclesDataMgr_G;
class World_Z;
class SpecialEffectsFlameEmitter_G;
class SpecialEffectsWheelEmitter_G;
struct SpecialEffectsParticle_G;
struct SpecialEffectsRibbon_G;
template <class T>
class SpecialEffectsEmitter_G;

/// The agent that stands for one vehicle in the world and shows it: it holds the parameter block
/// that it lends to the vehicle mover (under a separate physics node), receives the pose each
/// step, places the body and the wheels, samples the driving surface under the wheels and spends
/// its slower work by distance to the local player's camera. Every live vehicle agent stands in
/// one vehicle list in the order it entered the world. Created by the class manager; main thread.
/// World units, seconds and radians.
class MVehicle_G : public GameAgentClass<MVehicle_G, BaseAgent_G> {
public:
    static constexpr int kCommandArguments = 3;
    static constexpr int32_t kParamCount = 677;
    static constexpr int32_t kWheelSlots = 6;
    static constexpr int32_t kDentSet = 0;
    static constexpr int32_t kDamageSet = 1;
    static constexpr int32_t kDirtSet = 2;
    /// The distance of a vehicle that sees no local player's camera, and the slow timer at reset
    /// (so that the first display update runs the slow part).
    static constexpr float kFarAway = 10000000.0f;
    /// Bit 27 of the body object's flag word: the object answers the spatial grid's collision queries.
    static constexpr uint32_t kSolidObjectFlag = 0x8000000;
    /// The agent flag that every vehicle agent carries.
    static constexpr uint32_t kVehicleAgentFlag = 0x400000;
    /// Marker bits of the physics body's node, which the items test when a body touches them, and
    /// the same bits of its physics agent's kind word, which the body's contact hook tests: a car
    /// of the traffic, the local player's vehicle and an AI car.
    static constexpr uint32_t kTrafficBodyMarker = 0x2;
    static constexpr uint32_t kLocalPlayerBodyMarker = 0x4;
    static constexpr uint32_t kAiCarBodyMarker = 0x8;
    /// A sleeping body whose recorded target moves faster than this (units a second; the remote
    /// pad gives no throttle below 1) or stands farther away than kWakeDistance is woken.
    static constexpr float kWakeSpeed = 1.0f;
    static constexpr float kWakeDistance = 1.0f;

    MVehicle_G();
    ~MVehicle_G() override;
    void Init() override;
    void Reset() override;
    bool Mark() override;
    void AddToWorld(Handle_Z worldHandle) override;
    void RemoveFromWorld() override;

    /// Every live vehicle agent, in the order of entry into the world.
    static const DynArray_Z<MVehicle_G*, 8>& List();

    // Set-up.
    /// Builds the display for catalogue model modelIndex: nothing when it is already set; another
    /// model's instances go first. The libraries are loaded by three console lines; a model whose
    /// name cannot go into a console line is refused with a ">?" line and no line runs.
    void Setup(int32_t modelIndex);
    /// The model's six resources, its parameter block unpacked into params and the wheel count;
    /// false (nothing changed) for an index outside the catalogue or a block that does not unpack.
    bool SetupModel(const VehiclesDataMgr_G& catalogue, int32_t index);
    /// Builds the body skeleton's rig (its tyres and body meshes) from the vehicle's library entry,
    /// binds the wheels to the skeleton's wheel bones and measures the body (the last step of Setup).
    void BindRig();
    /// Makes the physics node instance, binds its mover to this agent and gives it the player's
    /// movement handle (0 for none); false when no mover resolves.
    bool AttachPhysics(Handle_Z playerMove);
    void DetachPhysics();
    /// Writes position and orientation and, with a physics node, puts that node and its mover's
    /// body there.
    void SetPose(const Vec3f& at, const Quat& rotation);
    /// The rider whose control record the mover copies each step (its movement handle).
    void BindRider(Handle_Z playerMove);
    /// Sets (or clears) the marker bits on the physics body's node and its agent's kind word;
    /// nothing without a body.
    void MarkBody(uint32_t markers, bool on);
    void ResetDisplayState();
    void SetSolid(bool value);
    void SetColour(int32_t index, bool reset);
    void SetEngineSpeed(float speed);
    void SetEngineLoad(float load) { engineLoad = load; }
    /// velocity + angularVelocity x (p - position).
    Vec3f GetPointVelocity(const Vec3f& p) const;
    /// The mover of the physics node, or null.
    IT_Dyn_VehicleMove_G* GetDynMove() const;
    /// Whether node is one of the vehicle's own (the agent's node, the body, pilot or physics
    /// node) or lies below one of them.
    bool OwnsNode(const Node_Z& node) const;

    // Placement, physics on demand and remote steering (MVehicle_G_Remote.cpp).
    /// Without a physics body: placed kinematically. With one: recorded as the target (a pose
    /// that is not finite is refused and the last good one kept); beyond the teleport distance
    /// (20 for a remote vehicle, 50 otherwise) the body is moved there at once.
    void MoveTo(const Vec3f& at, const Quat& rotation, const Vec3f& bodyAt);
    /// Sets position, body position and the normalised orientation and marks the vehicle placed.
    void PlaceKinematic(const Vec3f& at, const Quat& rotation, const Vec3f& bodyAt);
    /// With a physics body: recorded as the target velocities (refused when not finite);
    /// otherwise written to velocity and angularVelocity.
    void SetVelocities(const Vec3f& linear, const Vec3f& angular);
    /// MoveTo with the point raised by the mean rest clearance along the orientation's up axis.
    void MoveToGround(const Vec3f& at, const Quat& rotation);
    /// The orientation and the ground point under the vehicle (position lowered by the clearance).
    void GetGroundPose(Vec3f& at, Quat& rotation) const;
    /// Gives or takes the physics body of a physics-on-demand vehicle by its rank and distance;
    /// hands a present body its targets, waking it when it sleeps while they move on.
    void UpdatePhysicsPresence();
    /// Whether the recorded target moves faster than kWakeSpeed or stands farther than
    /// kWakeDistance from the vehicle; false without a target.
    bool TargetMovesOn() const;
    /// The pad that steers the body toward the recorded target; neutral without a body, a target
    /// or a target velocity.
    void ComputeRemoteControls(ControlRecord& pad);
    /// The same with the mover whose driven-wheel speed the controller reads (null: speed 0).
    void ComputeRemoteControls(ControlRecord& pad, const IT_Dyn_VehicleMove_G* mover);
    /// The controls the mover uses this step: the held pad ("VehiclePad") over a playing control
    /// script over the rider's (riderGave) or, without a rider, the remote pad toward a recorded
    /// target or else the owner's controller's pad.
    void ControlsForStep(ControlRecord& controls, bool riderGave, float dt, const IT_Dyn_VehicleMove_G* mover);
    /// Holds the pad until ReleasePad.
    void HoldPad(const ControlRecord& pad);
    void ReleasePad() { padHeld = 0; }
    /// Plays the script from its start (null stops it).
    void PlayControlScript(std::unique_ptr<VehicleControlScript> script);
    /// Traces every mover step into the file (null stops and closes it).
    void SetTrace(std::unique_ptr<VehicleTraceFile> file);
    /// Called by the mover at the end of each step: appends the trace row.
    void WriteTraceRow(const IT_Dyn_VehicleMove_G& mover, float dt);

    // Per frame.
    /// The display update that ends every mover step (and that owners call for vehicles without one).
    void UpdateDisplay(float dt);
    /// The update while the physics is paused; counts them.
    void UpdatePaused() { ++pausedUpdates; }
    void UpdateBodyNodes();
    void UpdateSolidFlag();
    void UpdateWheelPosition(int32_t wheel, float dt);
    void UpdateWheelTransform(int32_t wheel, float dt);
    void UpdateWheelSurfaces();
    void ResetWheelGround();
    /// Spin rate, steering and probe of a wheel: spin from the velocity, the front wheels' steering
    /// toward half the yaw rate. Split from UpdateWheelPosition so that it runs without a skeleton.
    void ComputeKinematicWheel(int32_t wheel, float dt);

    /// The wheel's mounting offset from the block: entries 56 to 58 for wheels 0 and 2, 59 to 61
    /// for the others, x negated for wheels 2 to 5; another number leaves out untouched.
    void GetWheelParamOffset(int32_t wheel, Vec3f& out) const
    {
        if (wheel < 0 || wheel >= kWheelSlots)
            return;
        const float* o = params + (wheel == 0 || wheel == 2 ? 56 : 59);
        out = Vec3f(wheel < 2 ? o[0] : -o[0], o[1], o[2]);
    }
    /// Rest position plus parameter offset minus the body centre offset (0, params[10], params[11]).
    Vec3f GetWheelRestPoint(int32_t wheel) const;
    /// How fast the wheel's rest point moves with the body: the length of the body's velocity at
    /// that point (units per second); what pitches a sliding tyre's squeal.
    float GetWheelRestDistance(int32_t wheel) const;
    /// The world the vehicle is in: its world handle's world, or its game's world; null without one.
    World_Z* GetVehicleWorld() const;
    /// The body skeleton (the body instance's object data), or null.
    Skel_Z* GetBodySkeleton() const;

    // Lights, rig parts, dents and the shadow light (MVehicle_G_Lights.cpp). The body skeleton's
    // rig serves them under its own names:
    //   the light set hidden or shown, and whether it is on   SetHeadlightsVisible, AreHeadlightsVisible
    //   a named light found by its name key                    FindLightMaterial (made by SetupLightMaterial)
    //   rig parts and their spring points                      VehicleRig::dynamicParts and their limbs
    //   the mesh of a rig part                                 FindLinkNodeOfPart
    //   denting the parts inside a sphere                      ApplyRigDamage
    //   resetting the deformable parts                         ResetRigDents (see UpdateDamageZones)
    /// Switches the light set by the weather's daylight factor: off at full daylight, on below it.
    void UpdateLightsState();
    /// Whether the body rig's light set is on; false without a skeleton.
    bool AreLightsOn() const;
    void SetLightsOn(bool on);
    /// The mover's brake as the brake light sees it: 0 without a mover, 1 while it is wrecked or
    /// drowned, else the accelerator in reverse and the brake in any other gear, at least 0.
    float GetBrakeInput() const;
    /// The mover's gear; 1 without a mover.
    int32_t GetGear() const;
    /// The wheel block of the rig, the four named lights and the rig parts (wobble, spin, break
    /// off as debris, spring points) for a step of dt; nothing without the body skeleton.
    void UpdateLightsAndDebris(float dt);
    /// Dents the body afresh when a zone's damage moved by more than 0.01 since it was applied.
    void UpdateDamageZones();
    /// The player's vehicle's dark light "OMBREVOITURES" under its body; RemoveShadowLight gives
    /// it back.
    void PlaceShadowLight();
    void RemoveShadowLight();

    // Pilot body sway, blob shadows (MVehicle_G_Sway.cpp).
    /// The sway of the pilot's node inside the vehicle, then the pilot placed with it.
    void UpdateBodySway(float dt);
    /// The sway's spring for a step of dt (steps with dt 0 or less change nothing).
    void StepBodySway(float dt);
    /// The pilot's lift in the vehicle frame: (0, min(0.005 |velocity|, 0.05), 0).
    void GetPilotLift(Vec3f& out) const;
    /// Where the pilot sits from its seat: the shown sway times entry 631.
    Vec3f GetPilotSwayOffset() const { return swayShown * params[631]; }
    /// The blob shadow under the body (direction d, ground normal n, strength s).
    void UpdateBodyShadow(const Vec3f& d, const Vec3f& n, float s, float dt);
    /// The blob shadow under a wheel (ground normal n, side axis x, strength s).
    void UpdateWheelShadow(const Vec3f& n, int32_t wheel, const Vec3f& x, float s, float dt);

    /// A command its player sends (17: the tutorial starts); the vehicle keeps the last one.
    void ReceiveCommand(int32_t command, const int32_t (&arguments)[kCommandArguments])
    {
        lastCommand = command;
        for (int i = 0; i < kCommandArguments; ++i)
            lastArguments[i] = arguments[i];
    }
    /// Its player was placed elsewhere: the vehicle keeps the placement and counts it.
    void NotifyPlaced(const Vec3f& at, const Quat& rotation)
    {
        placedPosition = at;
        placedRotation = rotation;
        ++placedCount;
    }

    // The pilot figure (MVehicle_G_Pilot.cpp).
    /// The pilot's ejected flag; false without a pilot node.
    bool IsPilotEjected() const;
    /// Sets or clears the skin-hiding flag of the body and pilot skeletons (their skins drawn see-
    /// through): the camera sets it while its inside view, from within the body, is in force.
    void SetViewFlag(bool on);
    /// Ejects the pilot unless it already is and gives its ragdoll the body's velocity; whether
    /// the pilot node resolved.
    bool EjectPilot();
    /// The pilot leaves its ragdoll state (when the pilot node resolves).
    void ResetPilot();
    /// The pilot figure's agent; null without one.
    IT_Pilot* GetPilot() const;
    /// Keeps the riding figure on the body and tells it which vehicle carries its IK markers.
    void PlacePilot(const Vec3f& at, const Quat& rotation);

    // The pilot's reactions and upright lean (MVehicle_G_Reactions.cpp).
    /// One frame: the reaction rules, the blend on the pilot's tracks, the hips' lean.
    void UpdatePilotReactions(float dt);
    void ResetReactions();
    /// Off stops the pilot's animations; on sets forced reaction 47, clears the big jump and
    /// stand state 4.
    void SetReactionsOff(bool off);
    /// Track 1 or 2 plays the reaction.
    bool IsReactionPlaying(int32_t reaction) const { return reactions.tracks[1] == reaction || reactions.tracks[2] == reaction; }
    /// Takes the pilot's player off the scheduler while the vehicle's physics is paused.
    void PausePilotAnimation();
    /// The reaction's animation on track 0 (blend 0.1, weight 1); nothing when it is there already.
    void PlayReaction(int32_t reaction);
    /// The reaction animation table of the pilot animation kind.
    void SetupReactionAnimations(int32_t kind) { FillPilotReactionAnimations(kind, reactions.animations); }
    /// The "HIPS" bone kept upright against the vehicle's roll, or following the animation.
    enum class HipsLeanMode { Follow, Upright };
    void UpdateHipsLean(HipsLeanMode mode, float dt, float rate, bool copy);

    // What the owners of AI, traffic and marker cars set on a vehicle they make (MVehicle_G_Looks.cpp).
    /// The livery's level of detail: the level the vehicle falls back to, the level shown, and
    /// whether the livery is on at that level.
    struct LiveryLod {
        int32_t baseLevel = 0;
        int32_t currentLevel = 0;
        uint8_t applied = 0;
    };
    /// Whether the vehicle's livery (bodyLivery.requested; -1 none) applies at that level of detail
    /// of its body: a level its rig has a row for (level 0 also without a rig). Asked with level 0
    /// it answers whether the vehicle has a livery at all.
    bool SetLiveryLod(const LiveryLod& record, int32_t level) const;
    /// Asks liveryLod for the level: current level = level and applied when the livery applies
    /// there, else current level = base level and not applied.
    void ShowLiveryAtLod(int32_t level);
    /// Shows the body and pilot nodes when visibilityRequest is set, hides them otherwise.
    void UpdateNodeVisibility();
    /// The two look-target vectors (the traffic passes its velocities, the map objects the forward
    /// axis and zero): the replay fields take them while the vehicle replays, else the vehicle's
    /// velocities (SetVelocities).
    void SetLookTarget(const Vec3f& first, const Vec3f& second);

    // Liveries (MVehicle_G_Livery.cpp; see LiveryState.h).
    /// The body livery back to none applied and livery 0 asked for; the pilot's defaults for the
    /// game's mode.
    void InitLiveries();
    /// Puts the requested body livery on once its textures are loaded; false while it waits.
    bool ApplyBodyLivery();
    /// Asks for a body livery the body skeleton has (livery counted from 0); false, the request
    /// back to the applied one, otherwise.
    bool RequestBodyLivery(int32_t livery, bool force);
    int32_t CountBodyLiveries() const;
    /// What a request of the pilot's looks names.
    enum class PilotLook { HeadVariant, ChestVariant, LegsVariant, BodyVariant, HeadLivery, ChestLivery,
                           LegsLivery, BodyLivery };
    /// Asks for a variant or livery of the pilot figure; false, the request unchanged, when the
    /// figure has none of that number.
    bool RequestPilotLook(PilotLook look, int32_t value);
    /// Applies the pilot's requested looks (all again with force): PilotLiveryState::Apply's bits.
    uint32_t ApplyPilotLivery(bool force);
    /// The numbers of livery choices of the pilot's head, chest, legs and body: the pilot livery's
    /// own counts (PilotLiveryState::CountLiveries) of each part's current variant on the figure;
    /// 0 without a figure.
    int32_t GetHeadPartName() const;
    int32_t GetChestPartName() const;
    int32_t GetLegsPartName() const;
    int32_t GetBodyPartName() const;
    /// The dirt shade v goes into the first user constant of the body and pilot skeletons.
    void ApplyDirtShade(float v);
    /// The pilot figure's skeleton, or null.
    Skel_Z* GetPilotSkeleton() const;

    // The pose capture (see PoseCapture).
    /// Starts capturing this vehicle's motion into the file (host path); false, with a ">?"
    /// line and nothing started, when the file cannot be created.
    bool StartPoseCapture(const char* path, int32_t samplesPerSecond) { return capture.Start(path, samplesPerSecond); }
    void StopPoseCapture() { capture.Stop(); }
    /// The per-frame step of the display update while capturing (dt: the game's frame time).
    void UpdatePoseCapture(float dt);
    /// The pose now: the body node's world position and rotation, the wheel bones' local ones,
    /// the first player's engine, gear and speed, the session clock.
    void TakePoseSample(PoseSample& out);

    // The vehicle's effects (MVehicle_G_Effects.cpp): exhaust smoke and flames with their spark
    // bursts, the damage smoke, the dust and tracks of the wheels and the emitters of scrapes.
    /// One exhaust marker of the body's rig: a named point ("SFX_EXHAUST%i") of a link mesh.
    struct ExhaustMount {
        NameKey_Z key = 0;
    };
    /// The emitter of one scrape: kept while the same two objects touch every frame. The emitter
    /// moves with the contact point and carries its sparks along.
    struct ContactEffect {
        uint8_t refreshed = 0;
        float value = 0.0f;
        const void* objects[2] = {nullptr, nullptr};
        SpecialEffectsEmitterRef<SpecialEffectsEmitter_G<SpecialEffectsRibbon_G>> emitter;
        Vec3f lastPosition;
    };
    static constexpr int32_t kMaxExhausts = 16;
    /// The rear axle's emitter, then one per wheel.
    static constexpr int32_t kWheelEmitterSlots = kWheelSlots + 1;
    /// Looks up the exhaust markers and the fire marker on the body's rig.
    void FindExhaustMounts();
    /// Finds the exhausts and makes their smoke and flame emitters (the rig binding calls it).
    void InitEffects();
    /// Every frame: scrape emitters not fed since the last frame go, then the exhausts' smoke,
    /// flames and sparks, then the damage smoke.
    void UpdateExhaustAndDamageFx(float dt);
    /// The damage smoke follows the worst damaged zone: none below 0.6, effect 0 from 0.6,
    /// effect 1 from 0.85.
    void UpdateDamageSmoke();
    void PlayDamageEffect(int32_t index, bool start);
    void StopDamageEffect();
    /// The simple emitter of the rear axle and the emitter of one wheel (the slow step).
    void UpdateAxleEmitter();
    void UpdateWheelEmitter(int32_t wheel);
    /// The emitter of a body contact (value: its impulse, at the point), within 100 of the camera.
    void FeedContactEffect(const PhysContact& contact, float value, const Vec3f& point);
    /// Lets every emitter of the vehicle go and stops the damage smoke.
    void ReleaseEffects();
    /// How far the wheel's tyre slides past the model's slide threshold; 0 in the air or
    /// without a mover.
    float GetWheelSlide(int32_t wheel) const;
    /// The number of exhausts: the markers when there are any, else the exhaust bones.
    int32_t ExhaustCount() const;

    // Sounds (MVehicle_G_Sounds.cpp, MVehicle_G_EngineSound.cpp, MVehicle_G_SoundGroups.cpp). The
    // body instance's object is the channels' sound bank; nothing sounds unless it has one.
    static constexpr int32_t kSoundChannels = 96;
    static constexpr int32_t kEngineLayers = 6;
    static constexpr int32_t kCurvePoints = EngineSoundCurve::kPoints;
    static constexpr int32_t kAbsorberKeys = 7;
    static constexpr int32_t kFirstBackfireChannel = 80;
    static constexpr int32_t kBackfireChannels = 4;
    using EngineCurve = EngineSoundCurve;
    /// Gives every channel its sound index, fade rates and source, resets the sound state and
    /// builds the engine curves.
    void ArmSoundChannels();
    /// The per-frame sound update (the display update calls it for vehicles within the near-sound
    /// distance).
    void UpdateSounds(float dt);
    /// Silences every channel without disarming them.
    void StopSounds();
    /// Stops every channel and every track of the body, and disarms the channels.
    void ReleaseSounds();
    /// The six layers' crossfade curves from the engine layers' reference speeds.
    void BuildEngineCurves();
    /// The first channel that plays the sound, or null.
    SoundChannel* FindSoundChannel(int32_t sound);
    /// The engine speed response: x shaped by entries 646 and 647.
    float MapEngineSpeed(float x) const;
    /// The curve at x (0..1) by linear interpolation between its points.
    static float EngineCurveAt(const float (&curve)[kCurvePoints], float x);
    /// The engine layers at level V.
    void UpdateEngineSound(float dt, float level);
    void UpdateBackfire(float dt, float level);
    void UpdateLimiterSound();
    /// The groups of the player's vehicle that follow the ground and the hits, each with its
    /// group's volume factor.
    void UpdateDriftSounds(float level);
    void UpdateGravelSounds(float dt, float level);
    void UpdateRollingSounds(float level);
    void UpdateImpactSounds(float dt, float level);
    void UpdateAbsorberSounds(float dt, float level);
    /// The developers' display of the sounds: the load, engine speed and brake bars, every
    /// channel's bars, the six engine curves and the engine speed markers.
    void DrawSoundDebug(Renderer_Z& renderer);
    /// The body instance's object, which carries the sound bank; null handle without a body.
    Handle_Z GetSoundBankObject() const;
    /// The bank number of that object, -1 without one.
    int32_t GetSoundBankNumber() const;
    /// Entry index of the game parameter table; 0 without a table.
    static float SoundTableParam(int32_t index);
    /// The game sound manager's mix record, or null without a game sound manager.
    static SoundMixRecord* GetSoundMix();
    /// Level x e[31] x e[21] x e[group]: the volume factor of a group (0 without a mix record).
    static float GroupSoundLevel(int32_t group);

    float params[kParamCount] = {};
    ZoneValueSet damage[3];
    ZoneValueSet appliedDamage[3];
    Handle_Z physicsNode;
    /// The body and pilot node instances.
    Handle_Z bodyNode;
    Handle_Z pilotNode;
    Handle_Z physicsNodeResource;
    Handle_Z bodyNodeResource;
    Handle_Z pilotNodeResource;
    Handle_Z extraResources[3];
    Vec3f position;
    Vec3f bodyPosition;
    Quat orientation;
    Vec3f velocity;
    Vec3f angularVelocity;
    int32_t modelIndex = -1;
    int32_t appliedColour = -1;
    int32_t requestedColour = 0;
    /// The two steering values of the step (steering negated, lean), 0 when wrecked or drowned.
    float steering = 0.0f;
    float lean = 0.0f;
    float engineSpeed = 1000.0f;
    float enginePhase = 0.0f;
    float engineLoad = 0.0f;
    int32_t lastGear = 0;
    float flameLevel = 0.0f;
    float slowTimer = kFarAway;
    float groundShade = -1.0f;
    float dirtShade = -1.0f;
    float viewDistance = kFarAway;

    // Per wheel, in wheel order (see WheelSurface.h).
    float wheelSurfaceShares[kWheelSlots][kSurfaceKinds] = {{1}, {1}, {1}, {1}, {1}, {1}};
    Vec3f wheelRest[kWheelSlots];
    Vec3f wheelHeading[kWheelSlots] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    Vec3f wheelCentre[kWheelSlots];
    Vec3f wheelBackPoint[kWheelSlots];
    Vec3f wheelContact[kWheelSlots];
    Float4 wheelGroundColour[kWheelSlots];
    Vec3f wheelEmitPoint[kWheelSlots];
    Vec3f wheelTrackPoint[kWheelSlots];
    float wheelSpinRate[kWheelSlots] = {};
    float wheelSpinAngle[kWheelSlots] = {};
    float wheelCompression[kWheelSlots] = {};
    float wheelPrevCompression[kWheelSlots] = {};
    float wheelShownCompression[kWheelSlots] = {};
    float wheelSideOffset[kWheelSlots] = {};
    /// The physics resource's wheel spheres ("DYN_FL" ...): offset and probe radius.
    Sphere wheelMarker[kWheelSlots];
    WheelSurface wheelSurface[kWheelSlots];
    float wheelWaterDepth[kWheelSlots] = {};
    uint32_t wheelContactFlags[kWheelSlots] = {};
    Vec3f wheelMarkerOffset[kWheelSlots];
    /// The fade of each wheel's and of the body's blob shadow, 0 to 1.
    float wheelShadowFade[kWheelSlots] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float bodyShadowFade = 1.0f;

    float steerAngle = 0.0f;
    float managerDistance = 1000000.0f;
    int32_t managerRank = 100;
    /// The distance from the local player and the rank among the nearest to it, by which a
    /// physics-on-demand vehicle gets and loses its body (MVehicle_Manager_G::RankVehicles).
    float presenceDistance = 1000000.0f;
    int32_t presenceRank = 100;
    float bodyWidth = 2.5f;
    float bodyLength = 5.0f;
    float bodyRadius = 0.0f;
    float axleTrack = 0.0f;
    float wheelBase = 0.0f;
    /// Kept as the block pairs its entries: the lower entries of each pair go with the rear group
    /// here, the reverse of the radius pairing of the wheel display.
    float meanRestClearance = 0.0f;
    int32_t wheelCount = kWheelSlots;
    Vec3f lastSamplePoint;

    /// The pad of a vehicle that no local player drives, filled by its owner's controller.
    ControlRecord padRecord;
    /// The held pad of "VehiclePad": replaces the rider's and the controller's while padHeld.
    ControlRecord heldPad;
    uint8_t padHeld = 0;
    /// The recorded target of a vehicle with a physics body, and the remote controller's state.
    Vec3f targetPosition;
    Quat targetOrientation;
    Vec3f targetVelocity;
    Vec3f targetAngularVelocity;
    uint8_t targetValid = 0;
    uint8_t targetVelocityValid = 0;
    /// The owner asks for the softer network correction (with the second collision timer).
    uint8_t netDamped = 0;
    float lastSpeed = 0.0f;
    float lastSpeedError = 0.0f;
    float lastPadCommand = 0.0f;
    std::unique_ptr<VehicleControlScript> controlScript;
    float scriptTime = 0.0f;
    std::unique_ptr<VehicleTraceFile> traceFile;
    /// Pilot state: the mode (0 or 4 let the vehicle drive) and the action (37 to 40 do not).
    int32_t pilotMode = 0;
    int32_t pilotAction = 0;
    /// Two selector values in their least form: quitting a race sets both to 47, the id that
    /// means no reaction.
    static constexpr int32_t kSelectorCount = 2;
    int32_t selectors[kSelectorCount] = {kNoReaction, kNoReaction};
    uint8_t moverStepped = 0;
    uint8_t wheelsPlaced = 0;
    uint8_t moverEngineSpeed = 0;
    uint8_t surfaceSampleValid = 0;
    uint8_t placed = 0;
    uint8_t isPlayerVehicle = 0;
    /// Set by the owners of AI-driven and network cars: the mover leaves their drowned flag alone.
    uint8_t isRemote = 0;
    /// Set by the traffic on the vehicles of hub traffic (0 on road traffic and every other car).
    uint8_t isHubVehicle = 0;
    uint8_t hasPilot = 0;
    uint8_t solid = 0;
    uint8_t physicsOnDemand = 0;
    uint8_t physicsPresent = 0;
    uint8_t effectsReady = 0;
    uint8_t contactThisFrame = 0;
    uint8_t visibleToCamera = 0;
    int32_t displayUpdates = 0;
    int32_t slowUpdates = 0;
    int32_t pausedUpdates = 0;
    float displayTime = 0.0f;
    /// The time of the last slow step (after its clamp to 0.1 s).
    float lastSlowTime = 0.0f;

    /// The trail of safe positions its mover lays (respawn points).
    BreadcrumbTrail breadcrumbs;
    /// The catalogue's vehicle class of the model (-1 unknown).
    int32_t category = -1;
    /// Added to the ground height of every snapped placement of the body: it comes down onto
    /// its wheels from there.
    float spawnHeightOffset = 1.0f;
    Vec3f teleportTarget{0.0f, 0.0f, 0.0f};
    uint8_t teleportRequest = 0;
    Vec3f placedPosition{0.0f, 0.0f, 0.0f};
    Quat placedRotation;
    int32_t placedCount = 0;
    int32_t lastCommand = -1;
    int32_t lastArguments[kCommandArguments] = {-1, -1, -1};
    BodyLiveryState bodyLivery;
    PilotLiveryState pilotLivery;
    /// The model's livery library (its material library under CHARACTERS\LIVERY_LIBS), or none.
    Handle_Z liveryLibrary;
    LiveryLod liveryLod;
    /// The four named lights (VehicleLightName order), the shadow light object of the player's
    /// vehicle, and the debris objects its broken parts have made.
    VehicleLight lights[kVehicleLightCount];
    Handle_Z shadowLight;
    float shadowLightRadius = 0.0f;
    int32_t debrisPlaced = 0;
    /// The owner asks for the vehicle's set-up and for its nodes to show (UpdateNodeVisibility).
    uint8_t setupRequest = 0;
    uint8_t visibilityRequest = 0;
    /// Whether the vehicle may have a physics body of its own (a marker car has none).
    uint8_t localPhysics = 1;
    /// While set the vehicle plays a recording: no display update, and the look targets go to the
    /// replay fields.
    uint8_t replaying = 0;
    Vec3f replayLookTarget[2];
    /// How many choices the pilot figure offers for each of its eight looks, in the order head,
    /// chest, legs, head livery, chest livery, legs livery, body livery, body colour; 0 until the
    /// figure's part lists are built.
    static constexpr int32_t kPilotLooks = 8;
    int32_t pilotChoiceCounts[kPilotLooks] = {};
    uint8_t pilotEjected = 0;
    /// The pilot's reactions and the seconds since a wheel's suspension was last compressed.
    PilotReactionState reactions;
    float airborneClock = 0.0f;
    /// The pilot's sway: the spring's offset (world space) and velocity, the offset shown, and the
    /// velocity and acceleration it last saw.
    Vec3f swayOffset;
    Vec3f swayShown;
    Vec3f swayVelocity;
    Vec3f prevVelocity;
    Vec3f acceleration;
    PoseCapture capture;
    /// The network session's clock (seconds) as last read; kept while no session runs.
    float sessionClock = 0.0f;

    // The effects' state (see MVehicle_G_Effects.cpp).
    DynArray_Z<ExhaustMount, 8> exhaustMounts;
    uint8_t hasExhaustMounts = 0;
    uint8_t hasFireMount = 0;
    NameKey_Z fireMountKey = 0;
    /// The rig link whose mesh carries the fire marker, as last found.
    Handle_Z fireMount;
    /// The bone-name slots used as exhausts when the rig has no exhaust marker.
    int32_t exhaustParts[kMaxExhausts] = {};
    int32_t exhaustPartCount = 0;
    SpecialEffectsEmitterRef<SpecialEffectsEmitter_G<SpecialEffectsParticle_G>> exhaustSmoke[kMaxExhausts];
    SpecialEffectsEmitterRef<SpecialEffectsFlameEmitter_G> exhaustFlame[kMaxExhausts];
    NameKey_Z damageEffectKeys[2] = {0, 0};
    int32_t engineBone = -1;
    uint8_t damageEffectActive = 0;
    int32_t damageLevel = 0;
    /// The backfire's flame level (decays by 2 a second, 1 at a backfire), read by the exhaust.
    float backfireLevel = 0.0f;
    SpecialEffectsEmitterRef<SpecialEffectsWheelEmitter_G> wheelEmitters[kWheelEmitterSlots];
    std::vector<ContactEffect> contactEffects;
    /// Spark bursts fired by the exhausts, counted for the logs and tests.
    int32_t exhaustBursts = 0;

    // The sound state.
    SoundChannel soundChannels[kSoundChannels];
    uint8_t soundsArmed = 0;
    EngineCurve engineCurves[kEngineLayers];
    /// Normalised engine speed for sound, 0.001..0.99.
    float engineRpmNorm = 0.0f;
    /// engineSpeed at the previous backfire update, and its change per second.
    float prevEngineSpeed = 0.0f;
    float engineAccel = 0.0f;
    /// Seconds until the next backfire may fire.
    float backfireCooldown = 0.0f;
    /// Radians in [0, 2 pi].
    float engineWobblePhase = 0.0f;
    /// The engine load for sound, 0..1.
    float smoothedLoad = 0.0f;
    /// Seconds since the last horizontal impact sound.
    float impactTimer = 1000.0f;
    /// The magnitude of the mover's impact vector at the previous frame, and that vector.
    float lastImpact = 0.0f;
    Vec3f lastImpactVector;
    /// A splash played and the vehicle has not left the water since.
    uint8_t splashArmed = 0;
    /// The gravel share of this frame's tyre slides, and the gravel hits' timing.
    float slideGravel = 0.0f;
    float gravelAccumulator = 0.0f;
    float gravelThreshold = 0.0f;
    /// Name keys of the vibration effects "ABSORBER_1" to "ABSORBER_7".
    uint32_t absorberKeys[kAbsorberKeys] = {};
    /// Each wheel's compression speed at the previous frame and seconds since its last knock.
    float absorberPrevSpeed[kWheelSlots] = {};
    float absorberTimer[kWheelSlots] = {};

private:
    void RemoveInstances();
    void ResetSwayAndShadows();
    /// The blob shadows' strength: clamp(1 - light level, 0.3, 1) x clamp(1 - clouds, 0.2, 1).
    float BlobShadowStrength() const;
    void BreakPart(Skel_Z& skeleton, int32_t part);
    void GiveBodyItsOwnSkeleton();
    /// Builds the body skeleton's rig, level by level, from the vehicle's library entry.
    void SetupBodyRig(Skel_Z& skeleton);
    Handle_Z SpawnInstance(Handle_Z resource);
    bool RunLibraryLines(const VehiclesDataMgr_G& catalogue);
    void ComputeViewDistance();
    void RunSlowStep(float dt);
    void MeasureBody(const Skel_Z* skeleton);
    void PlaceWheelPoints(int32_t wheel, const Vec3f& centre);
};

/// While on, every listed vehicle's sounds are stopped and stay silent (the pause menus turn it
/// on when they open and off when they close).
void SuspendVehicleSounds(bool on);
bool AreVehicleSoundsSuspended();

/// What UpdatePhysicsPresence does: nothing, make the body, or remove it. A body is made for a
/// placed vehicle at rank 3 or better within 150; one is removed past rank 3 or beyond 165, and
/// only while a target is recorded.
enum class PhysicsPresenceChange { None, Create, Remove };
PhysicsPresenceChange DecidePhysicsPresence(bool placed, bool present, bool targetValid, int32_t rank, float distance);

/// Gives the skeleton its user constants when it has none and sets the first float4 to
/// (v, v, v, v); the rest stays as it was (zero when new).
void SetSkeletonShaderValue(Skel_Z& skeleton, float v);
/// The brake input the brake light sees of a mover (MVehicle_G::GetBrakeInput).
float BrakeLightInput(const IT_Dyn_VehicleMove_G* mover);
/// The wheel spin angle wrapped into [0, 2 pi): divided by 2 pi, its floor taken off, times 2 pi.
float WrapWheelSpinAngle(float angle);
/// The engine speed shown without a mover's: |velocity| x 1000, times 0.66 while above 6000.
float DisplayEngineSpeed(float speed);
/// A wheel part's rotation: camber (none when lever is 0) then the heading's conjugate then the spin.
Quat WheelPartRotation(int32_t wheel, float lever, float base, float shownCompression, const Vec3f& heading,
                       float spinAngle);
