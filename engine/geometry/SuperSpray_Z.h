#pragma once

#include "engine/geometry/PlayParticles_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

class ParticlesData_Z;
class ParticlesManager_Z;
class Particles_Z;
class WellRandom;
struct DeflectorPlane;
struct EmitterInstance;
struct ParticleElement;
struct ParticleEmitter;
struct ParticleReservation;

/// The particle player that the game uses. Each frame it emits new particles for every emitter
/// of the node's system, moves and ages the live ones, bounces them on the deflector planes,
/// groups them into bounding spheres and, once every emitter has finished and no particle is
/// left, stops and hides the node. Emitter state i plays emitter i of the node's Particles_Z with
/// instance i of its ParticlesData_Z. Created through the class manager; main thread; seconds.
class SuperSpray_Z : public PlayParticles_Z {
public:
    /// The play state of one emitter.
    struct EmitterState {
        float credit;           ///< particles still owed (the fraction carried over)
        float time;             ///< seconds since the emitter started
        float duration;
        float rate;             ///< 1 / duration (0 for a duration of 0)
        float windResponse;     ///< smoothed wind strength factor, 1 without wind
        uint8_t stopping;       ///< no more emission
        int32_t live;           ///< live particle count
        uint8_t hasTarget;      ///< new particles take the target colour
        Vec3f target;
        uint16_t cursors[3];    ///< rate track, life track, one more that nothing reads
    };

    /// Particles are grouped in runs of this many.
    static constexpr int kGroupRun = 16;
    /// How far a bounced particle is put from the plane.
    static constexpr float kBounceGap = 0.005f;

    SuperSpray_Z();
    ~SuperSpray_Z() override;

    /// Reset, then a new reservation per instance; every emitter restarts without its burst.
    /// When every emitter is one-shot the spray stops at once and hides the node.
    void Reinit() override;
    void Update(float dt) override;
    /// Stores the node and gives it one state per emitter of its system.
    void SetTarget(Handle_Z node) override;
    /// The reset flag, the node shown again, and every running emitter back to its start.
    void Reset() override;
    /// No emitter emits any more; live particles play out.
    void Stop() override;

    /// Reset, then every emitter restarts, bursting when its definition says so.
    void Start();
    /// New particles of emitter index take this colour.
    void SetColour(const Vec3f& colour, int32_t index);
    float GetDuration(int32_t index) const;
    float GetTime(int32_t index) const;

    uint32_t GetStateCount() const { return states.GetCount(); }
    const EmitterState& GetState(int32_t index) const { return states[static_cast<uint32_t>(index)]; }
    /// The generator of the emission's random numbers (the effects' one unless set).
    void SetRandom(WellRandom& generator) { random = &generator; }

    /// Sprays that exist.
    static int32_t sprayCount;

private:
    /// What one frame's update of a node shares between its emitters.
    struct Frame {
        ParticlesManager_Z& manager;
        const Mat4x4& world;
        float scale;
        const DynArray_Z<DeflectorPlane, 8>& planes;
        float dt;
    };

    /// The values that one frame gives every particle an emitter launches.
    struct LaunchValues {
        float life;
        float speed;
        float sizeA;
        float sizeB;
        float rotationSpeed;
        float gravity;
        Vec3f colour;
        bool wind;
        Vec3f windPush;
        float ageStep;          ///< each particle of the frame is this much older than the one before
    };

    void Restart(EmitterState& state, const ParticleEmitter* emitter, bool burst);
    void RestartAll(bool burst);
    const Particles_Z* GetParticles() const;
    ParticlesData_Z* GetData() const;

    void UpdateState(EmitterState& state, const ParticleEmitter& emitter, EmitterInstance& instance, const Frame& frame);
    void Emit(EmitterState& state, const ParticleEmitter& emitter, EmitterInstance& instance, const Frame& frame);
    void Launch(ParticleElement& element, const ParticleEmitter& emitter, const EmitterState& state,
                const Frame& frame, const LaunchValues& values, float age);
    void MoveParticles(ParticleReservation& record, const ParticleEmitter& emitter, const Frame& frame);
    static void Bounce(ParticleElement& element, const Vec3f& old, const ParticleEmitter& emitter,
                       const DynArray_Z<DeflectorPlane, 8>& planes);
    static void GroupParticles(const ParticlesManager_Z& manager, const ParticleReservation& record,
                               EmitterInstance& instance);

    ParticlesData_Z* boundData = nullptr;
    DynArray_Z<EmitterState, 8> states;
    WellRandom* random;
};
