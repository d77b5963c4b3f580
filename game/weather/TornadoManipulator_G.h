#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Time40_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/physics/LodMove_Z.h"
#include "game/weather/TornadoDebris.h"

#include <cstdint>
#include <memory>

class IT_DebrisMove;
class Node_Z;
class SpecialEffectsTornado_G;

/// The mover of a full tornado: every frame it walks its two-point route at 25 units a second
/// (turning back at each end when ping-pong), keeps to the ground, spins once every 250 s of the
/// shared clock, drives its tornado effect and, near the local player, pushes physics bodies.
/// Owned by its tornado agent through the class manager; main thread; seconds, world units.
class TornadoManipulator_G : public LodMove_Z {
public:
    static constexpr float kRouteSpeed = 25.0f;
    static constexpr float kTurnDistance = 10.0f;
    static constexpr uint64_t kSpinPeriodMs = 250000;
    static constexpr float kFieldReach = 2000.0f;
    static constexpr float kDebrisReach = 1000.0f;
    static constexpr float kBreakReach = 200.0f;
    static constexpr float kPreciseGroundReach = 500.0f;
    /// The node's value and draw value (both 1 on a new node) as every full step sets them.
    static constexpr float kNodeValue = 100.0f;
    static constexpr float kNodeDrawValue = 0.0f;

    TornadoManipulator_G();
    ~TornadoManipulator_G() override;
    void Init() override;
    void Reinit() override;
    /// Clears node flag 0x08000000, then the step.
    void Update(float dt) override;

    virtual void Step(float dt);
    virtual void StopSounds() {}
    virtual Vec3f& GetPositionRef() { return currentPosition; }
    virtual float GetRadius() const { return 50.0f; }
    virtual void ResetPath() {}

    /// Places the tornado at start, heading for first and back to second, ping-pong as asked.
    void SetRoute(const Vec3f& start, const Vec3f& first, const Vec3f& second, bool pingPong);
    /// Starts the clock at the shared clock's first reading; elapsed follows the shared clock.
    void SyncClock(uint64_t sharedMilliseconds);
    /// Asks the effect to fade; true once it has faded (its objects then released), sounds stopped.
    bool StopEffects();
    /// Spin, route (or the pull of a magnet) and ground: the node's new position and rotation.
    void FollowRoute(float dt, uint64_t sharedMilliseconds);
    /// The spin about the up axis at a shared clock reading: one turn per 250 s.
    static Quat SpinAt(uint64_t sharedMilliseconds);
    /// The spin's angle about the up axis (radians, 0 to -2π) at a shared clock reading.
    static float SpinAngleAt(uint64_t sharedMilliseconds);
    /// The route's move from pos over dt toward the current target; flips the heading (for the
    /// next step) within 10 units of it when ping-pong.
    Vec3f MoveAlongRoute(const Vec3f& pos, float dt);
    /// The higher of the downward ray's hit and the terrain (precise within 500 of the player).
    float GetGroundHeight(const Vec3f& pos) const;
    SpecialEffectsTornado_G* GetEffect() const { return effect.get(); }
    /// Resets the timer to 1 to 2 s; with the local player's vehicle within 500 of p, throws a
    /// piece chosen for p from the item pool at it.
    void ThrowDebris(const Vec3f& p, float& timer, float radius);
    /// Trees inside a tornado event volume, the forest table where the forest is dense (above
    /// 0.5), else the open table.
    DebrisKind ChooseDebris(const Vec3f& p, NameKey_Z& key) const;
    /// Keeps the sound symbols playing on the owner agent's node (mode: the play flags).
    void KeepSoundsPlaying(const int32_t (&symbols)[2], const uint32_t (&modes)[2]);
    /// Stops the two symbols on the owner agent.
    void StopOwnerSounds(const int32_t (&symbols)[2]);

    uint8_t firstFrame = 1;
    Vec3f homePosition;
    float debrisTimer = 0.0f;
    Vec3f currentPosition;
    Time40_Z clockStart;
    uint8_t clockStarted = 0;
    float defaultSpeed = kRouteSpeed;
    Vec3f routeTarget1;
    Vec3f routeTarget2;
    uint8_t routeOn = 0;
    uint8_t pingPong = 0;
    uint8_t headingToTarget1 = 1;
    float elapsed = 0.0f;
    /// The last step's spin angle (radians).
    float spinAngle = 0.0f;
    /// The force field that the last step was due to add (0 when the player was 2000 or more away),
    /// added when the game has a physics world.
    float lastFieldStrength = 0.0f;
    float lastFieldRadius = 0.0f;
    /// The pieces launched so far, and the item chosen by the last throw within reach.
    int32_t thrownCount = 0;
    NameKey_Z lastThrown = 0;

protected:
    /// Whether the effect is big (full tornado) or small.
    virtual bool BigEffect() const { return true; }
    /// The field strength of the step's force field.
    virtual float FieldStrength() const { return 30000.0f; }
    /// Breaking, debris and the force field around centre, with D the player's horizontal distance.
    void ActNearPlayer(const Vec3f& centre, float playerDistance, float dt);
    Node_Z* MovedNode() const;
    /// While its node is in a world, the node takes the generated world's sun light.
    void LightBySun();
    /// Makes the effect when it has gone (a stopped tornado); one fading out fades in again.
    void EnsureEffect();
    /// A new piece of the named item from the item manager's pool: its debris mover, or null.
    virtual IT_DebrisMove* SpawnDebris(NameKey_Z key);
    std::unique_ptr<SpecialEffectsTornado_G> effect;
};

/// The mover of a mother tornado: a full tornado that plays its sounds.
class MotherTornadoManipulator_G : public TornadoManipulator_G {
public:
    static constexpr int32_t kSounds[2] = {126, 128};
    /// Keeps its sounds playing, then as every full tornado.
    void Update(float dt) override;
    void StopSounds() override { StopOwnerSounds(kSounds); }
};

/// The mover of a small tornado: follows its list of points (a negative speed means the default
/// speed) without spin and ends, fading out and hiding its node, when the list is done or when no
/// other tornado is within 5000.
class SmallTornadoManipulator_G : public TornadoManipulator_G {
public:
    /// A point of the path: where to go and how fast (negative: the default speed).
    struct PathPoint {
        float x = 0.0f, y = 0.0f, z = 0.0f, speed = -1.0f;
    };
    static constexpr float kAloneDistance = 5000.0f;
    static constexpr float kTriggerReach = 50.0f;
    static constexpr int32_t kSounds[2] = {127, 129};

    void Init() override;
    void Reinit() override;
    void Step(float dt) override;
    float GetRadius() const override { return 20.0f; }
    void ResetPath() override;
    void StopSounds() override { StopOwnerSounds(kSounds); }
    /// StopEffects; once faded, hides the node and marks the tornado finished.
    void Finish();

    int32_t pathIndex = 0;
    DynArray_Z<PathPoint> path;
    uint8_t finished = 0;

protected:
    bool BigEffect() const override { return false; }
    float FieldStrength() const override { return 100000.0f; }
};
