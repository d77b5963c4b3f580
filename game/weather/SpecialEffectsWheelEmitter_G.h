#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"
#include "engine/render/Float4.h"
#include "game/weather/SpecialEffectsBaseEmitter_G.h"
#include "worldgen/terrain/GroundSharesRecord.h"

#include <cstdint>
#include <memory>

struct FxDebugFlags;
struct SpecialEffectsParticle_G;
struct SpecialEffectsRibbonTrail_G;
template <class T>
class SpecialEffectsEmitter_G;

/// The shares of a wheel emitter's buffer, in driving-surface order.
inline constexpr int32_t kWheelSurfaceCount = kDrivingSurfaceCount;

/// What the ground under a wheel is, from its surface shares: at most one of tarmac, stony, sandy
/// and snowy (in that order of precedence); grassy is tested on any ground; bare is none of them.
struct WheelGround {
    bool tarmac = false, stony = false, sandy = false, snowy = false, grassy = false, bare = false;
    float grassShare = 0.0f;
};
WheelGround ClassifyWheelGround(const float* shares);

/// The wheel's movement state: moving, moving and skidding, skidding on the spot (a burnout), idle.
enum WheelState : int32_t { kWheelMoving = 0, kWheelSkidding = 1, kWheelBurnout = 2, kWheelIdle = 3 };

/// What one frame does to each sub-emitter: leave it, start it or stop it. In simple mode dust and
/// water stand for the two simple sub-emitters and the other three are left.
struct WheelSubEmitterChoice {
    static constexpr int8_t kLeave = 0, kStart = 1, kStop = -1;
    int8_t dust = kLeave, water = kLeave, trail = kLeave, rocks = kLeave, grass = kLeave;
};

/// The sub-emitter choice of a frame: the first matching ground rule (water, rain, grass, tarmac,
/// stones, bare ground, sand or snow), then the debug toggles, which stop what they switch off.
WheelSubEmitterChoice ChooseWheelSubEmitters(const float* shares, float waterDepth, float rain, int32_t state,
                                             bool simple, const FxDebugFlags& toggles);

/// A composite emitter that turns what one wheel (in simple mode a whole computer-driven vehicle)
/// does on the ground into dust and tyre smoke, water or mud spray, flying stones, torn grass and a
/// tyre track. It owns no particles: its sub-emitters are ordinary emitters in the effects
/// manager's lists, which it starts, pauses and re-tunes every frame from the wheel's inputs. The
/// vehicle creates it paused, registers it, calls CreateSubEmitters, and every frame starts it,
/// stores the inputs and calls UpdateWheelEffects. Here Pause is the stopped state and Stop ends
/// it for good. Main thread; metres, seconds, radians.
class SpecialEffectsWheelEmitter_G : public SpecialEffectsBaseEmitter_G {
public:
    using ParticleEmitter = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;
    using TrailEmitter = SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>;

    SpecialEffectsWheelEmitter_G();
    ~SpecialEffectsWheelEmitter_G() override;

    /// Ends the emitter (the manager deletes it at its next update) and its sub-emitters of the mode,
    /// which the manager deletes once their particles are gone.
    void Stop() override;
    /// Runs again, with the sub-emitters of the mode.
    void Start() override;
    /// Stops emitting, with the sub-emitters of the mode.
    void Pause() override;
    /// Places the sub-emitters around the point and pins the end of a growing track to trailPoint.
    void SetPosition(const Vec3f& p) override;
    /// Advances the spray's wobble phase (4 rad/s).
    void Update(float dt) override;
    void Draw(SpecialEffectsManager_G& manager) override;

    /// Creates the sub-emitters of the mode and registers them with the manager (the emitter's own,
    /// else the running game's); nothing without one.
    void CreateSubEmitters(SpecialEffectsManager_G* into = nullptr);
    /// The frame's choice of sub-emitters and their tuning from the stored inputs.
    virtual void UpdateWheelEffects();

    /// Sets the velocity and the speed factor min(|v| / 35, 1).
    void SetVelocity(const Vec3f& v);
    void SetOrientation(const Quat& q) { orientation = q; }
    void SetGroundColour(float r, float g, float b, float a) { groundColour = Float4{r, g, b, a}; }

    uint8_t isPlayer = 0;
    float dustScale = 1.0f;
    float grassScale = 1.0f;
    float rockScale = 1.0f;
    float waterScale = 1.0f;
    float extraScales[2] = {1.0f, 1.0f};
    uint8_t simple = 0;
    TrailEmitter* trail = nullptr;
    ParticleEmitter* dust = nullptr;
    ParticleEmitter* simpleDust = nullptr;
    ParticleEmitter* water = nullptr;
    ParticleEmitter* simpleWater = nullptr;
    ParticleEmitter* rocks = nullptr;
    ParticleEmitter* grass = nullptr;
    float phase = 0.0f;
    float contact = 0.0f;
    float trackWidth = 0.5f;
    uint8_t holdSimpleDust = 1;
    float wheelWidth = 1.0f;
    float skidAmount = 0.0f;
    float speedFactor = 0.0f;
    uint8_t skidding = 0;
    uint8_t moving = 0;
    Vec3f burnoutDirection;
    Quat orientation;
    Vec3f previousPosition;
    Vec3f trailPoint;
    std::unique_ptr<float[]> surfaceShares;
    Vec3f velocity;
    Vec3f axle{1.0f, 0.0f, 0.0f};
    float wheelSpin = 0.0f;
    float waterDepth = 0.0f;
    Float4 groundColour{0.5f, 0.5f, 0.5f, 1.0f};
    int32_t state = kWheelMoving;
    Vec3f groundUp{0.0f, 1.0f, 0.0f};

protected:
    /// The values every sub-emitter's tuning shares in one frame.
    struct Frame {
        float rain = 0.0f;
        WheelGround ground;
        Float4 hsv;
        Vec3f axleWorld;
        Vec3f offset;
        float spinF = 0.0f;
        float lifeK = 1.0f;
        float spacingK = 1.0f;
    };
    /// The base logic; the player's override continues from the frame it leaves.
    Frame RunWheelEffects();

private:
    void ApplyChoice(const WheelSubEmitterChoice& choice);
    void TuneNormal(const Frame& f);
    void TuneSimple(const Frame& f);
    void TuneDust(const Frame& f);
    void TuneRocks(const Frame& f);
    void TuneTrail(const Frame& f);
    void TuneWater(const Frame& f);
    void TuneGrass(const Frame& f);
    void TuneSimpleDust(const Frame& f);
    void TuneSimpleWater(const Frame& f);
    void PinTrackEnd(const Vec3f& p);
};

/// The wheel emitter of the local player's vehicle: after the base logic it re-tunes its running
/// particle sub-emitters from a second set of parameters, keeps their particles (carried with the
/// wheel, layer 11, bell-shaped fade) instead of handing them over, and while its dust runs pulls
/// the screen mud and dirt colours a tenth of the way toward the dust colour.
class SpecialEffectsPlayerWheelEmitter_G : public SpecialEffectsWheelEmitter_G {
public:
    void UpdateWheelEffects() override;
};
