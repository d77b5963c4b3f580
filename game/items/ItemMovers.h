#pragma once

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/play/ObjectGame_Z.h"
#include "engine/physics/LodMove_Z.h"
#include "engine/scene/Manipulator_Z.h"
#include "engine/physics/ObjectMove_Z.h"
#include "engine/physics/PhysicObj_Z.h"
#include "game/items/IT_Condition.h"
#include "game/items/PhysicObj_G.h"

#include <cstdint>
#include <string>
#include <vector>

class IT_DECORDYNMESH_G;
class Node_Z;

// The movers and managers of the world items in their least form: their base and the defaults
// their creators set. PhysicObj_G is the rigid body of the game: the same body as PhysicObj_Z
// under its own class. Created by the class manager; main thread; seconds.

/// The mover of a dynamic prop. Each solver step it adds the prop's forces: its weight, a light
/// damping, the speed-proportional drag, buoyancy when immersed (1, 1, 1, 0) and the world's field
/// force clamped at 150 × mass; after the step it plays the impact sound of the hardest touch of
/// another object, sets its sleep ranges from its radius, freezes (or has its spawned item
/// removed) once lost deep under the terrain and, the first time, clears a spot of radius 1 in the
/// generated world's decor. The physics sandbox steps its bodies with the same forces.
class IT_DYNOBJMove_G : public PhysicObj_G {
public:
    static constexpr float kFieldLimitPerMass = 150.0f;
    static constexpr float kDampingPerMass = 0.005f;
    static constexpr float kSoundCooldown = 0.5f;
    static constexpr float kLostDepth = 500.0f;
    static constexpr float kBreakSpeed = 5.0f;
    /// The global parameter entries of the density and of the mass of small bodies.
    static constexpr int32_t kDensityEntry = 150;
    static constexpr int32_t kSmallBodyEntry = 151;
    /// Agent flag bits: spawned props are marked (31) and then removed when lost (30).
    static constexpr uint32_t kSpawnedFlag = 0x80000000u;
    static constexpr uint32_t kRemoveWhenLostFlag = 0x40000000u;
    /// The second-flag bit of a breakable decor mesh.
    static constexpr uint32_t kBreakableDecorKind = 0x800000u;

    void Init() override;
    void Reinit() override;
    /// Volume over 1: volume × density; else volume × entry 151 (an explicit mass wins).
    void UpdateMass() override;
    void OnShapeChanged() override;
    void ApplyExternalForces() override { ApplyPropForces(true); }
    void UpdateViewerDistance() override;
    void BeginStep(MotionState&, float) override;
    void ApplyForces(MotionState&, float dt) override;
    void UpdateFromWorld(float dt) override;
    bool OnCollide(PhysicObj_Z* other, PhysContact& contact) override;

    /// The impact sound of a closing speed: 132 above 1, 131 above 5, none (0) otherwise.
    static int32_t ImpactSymbol(float speed);
    /// Plays the symbol on the owning agent at the pitch factor, unless it plays there already,
    /// then ducks it to 0.55.
    virtual void PlayImpactSound(int32_t symbol, float pitch);
    /// The position of the local player's vehicle; false when there is none.
    virtual bool FindPlayerVehicle(Vec3f& out) const;
    /// The two sleep ranges: clamp(50 r, 50, 500) and half of it.
    static void RangesFor(float radius, float& first, float& second);

    float impactSpeed = 0.0f;
    float soundCooldown = 0.0f;
    uint8_t spotRegistered = 0;
    uint8_t movedOnce = 0;

protected:
    /// The prop's forces, the drag only when asked.
    void ApplyPropForces(bool drag);
    /// The entry of the global parameter table (0 without one).
    static float GlobalParameter(int32_t entry);

private:
    void RegisterClearedSpot();
};

/// The mover of the currency barrels: touched by the local player's vehicle, an AI car or a
/// remote player's car, the barrel is collected (the reward only for the local player).
class IT_DYNCOLLECTMove_G : public IT_DYNOBJMove_G {
public:
    bool OnCollide(PhysicObj_Z* other, PhysContact& contact) override;
};
/// The helicopter's mover: it keeps the engine sound (symbol 271 of the bank) playing on the
/// helicopter's node and moves nothing.
class IT_HelicoMove : public LodMove_Z {
public:
    static constexpr int32_t kEngineSound = 271;
    static constexpr float kSoundNear = 200.0f;
    static constexpr float kSoundFar = 600.0f;
    /// Motion bits 10 to 19 and 24, cleared at Init and Reinit.
    static constexpr uint32_t kClearedMotion = 0x10FFC00;
    void Init() override;
    void Reinit() override;
    void Update(float dt) override;
};
/// The spinning pick-up's manipulator: each frame it is taken (node hidden) once game player 0 is
/// nearer than 2.5 m, and it turns the node to the angle of the game clock.
class IT_SPINCOLLECTManipulator_G : public LodMove_Z {
public:
    static constexpr float kTakeDistance = 2.5f;
    void Init() override;
    void Reinit() override;
    void Update(float dt) override;
    /// The angle of the clock: (milliseconds mod 1000) × 2π / 1000.
    static float SpinAngle(uint64_t milliseconds);
    /// The node turned in place about (0, 1, 0) to the angle of the game's clock, which every
    /// spinning item shares.
    static void TurnToClock(Node_Z& node);
    /// The node turned to the clock's angle.
    virtual void SpinStep();

    uint8_t taken = 0;
};
/// A livery never turns.
class IT_LIVERYManipulator_G : public IT_SPINCOLLECTManipulator_G {
public:
    void SpinStep() override {}
};
class IT_PANORAMAPOINTManipulator_G : public IT_SPINCOLLECTManipulator_G {};
class IT_YURNManipulator_G : public IT_SPINCOLLECTManipulator_G {};

/// A prop mover that the wind pushes: the prop's forces, then mass × the wind at the centre.
class RollingBushMove_G : public IT_DYNOBJMove_G {
public:
    void ApplyExternalForces() override;
};
/// The power-job item's manipulator: the first approach of game player 0 nearer than 2.5 m to any
/// power-job item draws the stunt challenge's kind, once per program run. The marker turns with the
/// spinning pick-ups, at the game clock's angle.
class IT_POWERJOBManipulator_G : public LodMove_Z {
public:
    static constexpr float kDrawDistance = 2.5f;
    static constexpr uint32_t kNodeMoveFlag = 0x8000000;
    /// The draw, then the marker turned as the spinning pick-ups turn.
    void Update(float dt) override;
    /// The draw at a distance from game player 0: true when it drew the kind.
    static bool DrawAt(float distance);
};

class IT_COLLECT_G;
class Node_Z;

/// The collectible's mover: it spins and pulses the waiting item, hops a popped-out item home in
/// 0.7 s (0.3 m above its line at the middle) and then pulls it to player 0, blinks a refused
/// item (alpha 1 → 0.2 → 1 over 0.6 s) and fades a shown item in over 0.3 s. Beyond 20 m of the
/// first camera it only finishes a fade-in. Seconds, metres.
class IT_COLLECTMove_G : public ObjectMove_Z {
public:
    static constexpr float kFarDistanceSq = 400.0f;
    static constexpr float kHopTime = 0.7f;
    static constexpr float kHopHeight = 0.3f;
    static constexpr float kFadeTime = 0.3f;
    static constexpr float kBlinkHalf = 0.3f;
    /// The pull towards player 0 per metre of distance.
    static constexpr float kAttractionGain = 20.0f;

    void Init() override;
    void Reinit() override;
    /// Marks its light resource as well.
    bool Mark() override;
    void Update(float dt) override;
    /// After the base query: the halo light follows the item and flickers (see UpdateHalo).
    void RunCollisionQuery(SeadQuery& query, float dt) override;
    /// With the owner's halo flag, its halo and the light resource: the light takes the halo's
    /// settings while its own are the defaults, sits at the item, and its intensity is the halo's
    /// times the shared flicker |sin 2c|; the halo's node is put at the item.
    void UpdateHalo(float dt);
    /// The flicker of every halo this frame: the shared clock advances by dt once a frame (the
    /// item manager's frame counter tells a new frame).
    static float HaloFlicker(float dt);
    /// The waiting pose: spin (2 × clock about y), pulse (1 + 0.1 sin 5 × clock), fade-in.
    void IdleAnimate(float dt);
    void Blink();
    /// Flies to player 0 (on) or stops flying, the node back at home (off).
    void SetAttractTarget(bool on);
    void ResetFade(bool skipFade);

    IT_COLLECT_G* Owner() const;
    Node_Z* OwnerNode() const;

    uint8_t far = 0;
    float waitClock = 0.0f;
    float fadeClock = 0.0f;
    /// The item's effect runs on its node (started while the node shows, released once hidden).
    uint8_t effectAttached = 0;
    /// The halo's light: a "LightData_Z" made by Init.
    Handle_Z lightResource;
    Vec3f hopStart;
    float itemScale = 1.0f;
    float hopDuration = 0.0f;
    float hopClock = -1.0f;
    float blinkClock = -1.0f;
    float blinkReturn = 0.0f;
    uint8_t blinking = 0;
    uint8_t attracted = 0;
    Vec3f attractStart;
    Vec3f attractVelocity;

private:
    void StepAttraction(Node_Z& node, float dt);
    void StepBlink(Node_Z& node, float dt);
    void StepHop(Node_Z& node, float dt);
    void StepEffect(Node_Z& node);

    static inline float haloClock = 0.0f;
    static inline float haloFlicker = 0.0f;
    static inline int32_t haloFrame = -1;
};
class IT_SOURCEENERGYMove_G : public ObjectMove_Z {};

/// The mover of a launched debris piece: gravity, air drag, drag, buoyancy; impact sounds at most
/// every 0.5 s; a lifetime (5 s, 2 s for small pieces, 30 s for a large one near the player)
/// checked about once a second, the last second faded out; then frozen, parked and removed.
/// Init and Reinit turn on its buoyancy switch and the body's three contact switches: a piece
/// meets no other body until its thrower turns them off.
class IT_DebrisMove : public PhysicObj_G {
public:
    static constexpr float kDensity = 100.0f;
    static constexpr float kAirDrag = 0.01f;
    static constexpr float kNearPlayer = 100.0f;
    static constexpr float kLargeRadius = 0.5f;
    static constexpr float kLargeLifetime = 30.0f;

    IT_DebrisMove() = default;
    void Init() override;
    void Reinit() override;
    void OnShapeChanged() override {}
    void ApplyExternalForces() override;
    void UpdateViewerDistance() override;
    void BeginStep(MotionState&, float) override { impactSpeed = 0.0f; }
    void ApplyForces(MotionState&, float dt) override;
    void UpdateFromWorld(float dt) override;
    bool OnCollide(PhysicObj_Z* other, PhysContact& contact) override;
    /// The body's freeze, the removal request, parked.
    void FreezePiece();

    /// Turns and places the node along the velocity, takes the placement and throws the body.
    void Launch(const Vec3f& position, const Vec3f& velocity, const Vec3f& spin);
    /// 132 above 5, 131 above 1, 134 above 0.5, none (0) otherwise.
    static int32_t ImpactSymbol(float speed);
    /// Plays the symbol on the owning agent (sound ranges 50 and 500) unless it plays there.
    virtual void PlayImpactSound(int32_t symbol);
    virtual bool FindPlayerVehicle(Vec3f& out) const;

    float age = 0.0f;
    float shownAlpha = -1.0f;
    float soundCooldown = 0.0f;
    float impactSpeed = 0.0f;
    Vec3f launchPosition;
    uint8_t parked = 0;
    float airDrag = kAirDrag;
    float lifetime = 5.0f;
    float accumulator = 0.0f;
    uint8_t buoyant = 1;
    uint8_t thrown = 0;

protected:
    explicit IT_DebrisMove(float limit) : lifetime(limit) {}
};

/// A small piece: gravity only, 2 s.
class IT_SmallDebrisMove : public IT_DebrisMove {
public:
    IT_SmallDebrisMove() : IT_DebrisMove(2.0f) {}
    void ApplyExternalForces() override { AddWeight(kGravity); }
};

/// The mover of an object a creature throws: a heavy body (density 5000) launched along its
/// velocity, slowed by air drag, faded out during the last second of its lifetime (6 s) and
/// removed after it, or at once when it falls 20 below the terrain.
class ThrownMove_G : public PhysicObj_G {
public:
    static constexpr float kDensity = 5000.0f;
    static constexpr float kAirDrag = 0.01f;
    static constexpr float kLostDepth = 20.0f;

    void Init() override;
    void Reinit() override;
    void OnShapeChanged() override {}
    void ApplyExternalForces() override;
    void UpdateViewerDistance() override;
    void ApplyForces(MotionState&, float dt) override;
    void UpdateFromWorld(float dt) override;
    bool OnCollide(PhysicObj_Z*, PhysContact&) override { return true; }
    /// The body's freeze, then the removal request.
    void FreezeThrown();

    /// Turns and places the node along the velocity, takes the placement and throws the body.
    void Throw(const Vec3f& position, const Vec3f& velocity, const Vec3f& spin);
    /// Targets the local player's node, then throws.
    void AimAtPlayer(const Vec3f& position, const Vec3f& velocity, const Vec3f& spin);
    /// The alpha shown with that much life left: clamp(left, 0, 1) in tenths, rounded.
    static float FadeAlpha(float left);

    Vec3f anchor;
    uint8_t anchorSet = 0;
    uint8_t hasTarget = 0;
    Vec3f target;
    Vec3f startPoint;
    float pullStrength = 0.0f;
    float airDrag = kAirDrag;
    float lifetime = 6.0f;
    float age = 0.0f;
    float shownAlpha = -1.0f;
    uint8_t thrown = 0;

protected:
    void FreeUpdate(float dt);
    void FreeForces();
};

/// A thrown object that can hang on a creature's bone through a spring (10 s while free).
class LinkedThrownMove_G : public ThrownMove_G {
public:
    static constexpr float kLinkedLifetime = 10.0f;
    static constexpr float kSpringReach = 0.2f;

    void Init() override;
    void Reinit() override;
    void ApplyExternalForces() override;
    void UpdateFromWorld(float dt) override;
    /// The spring and damper force towards the hanging point (world space), at the attach point.
    void PullTowards(const Vec3f& hangingPoint);
    /// The world hanging point: the bone's position raised by the bone offset; false when the
    /// link does not resolve to a creature's skeleton.
    virtual bool FindHangingPoint(Vec3f& out) const;

    Handle_Z link;
    int32_t boneIndex = 0;
    float attachOffset = 0.0f;
    float boneOffset = 0.0f;
};

class IT_Break;

/// The glow of a breakable that can still be hit: its node's colour swings as
/// (sin(speed × t + phase) + 1) × 0.25 + 0.5, between 0.5 and 1.0.
class IT_BreakMove : public Manipulator_Z {
public:
    void Init() override;
    void Update(float dt) override;
    /// The glow value at accumulated time t.
    float GlowAt(float t) const;

    IT_Break* breakable = nullptr;
    float phase = 0.0f;
    float speed = 4.0f;
    uint8_t active = 0;
};

