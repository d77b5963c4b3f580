#pragma once

#include "game/weather/SpecialEffectsBaseEmitter_G.h"
#include "game/weather/SpecialEffectsParticle_G.h"
#include "game/weather/SpecialEffectsQuad_G.h"
#include "game/weather/SpecialEffectsRange.h"
#include "game/weather/SpecialEffectsRibbon_G.h"
#include "game/weather/SpecialEffectsRibbonTrail_G.h"

#include <cstdint>
#include <vector>

/// The effect emitter over one particle kind T (plain sprites, quads, ribbons or trail records):
/// it holds the whole configuration, each value drawn at random between a minimum and a maximum
/// and drawn anew after every spawn, spawns by time, by distance or once, moves its particles by
/// their motion mode, retires them by age, distance or recycling, and hands them to the effects
/// manager's drawing for its kind. Owned by the manager's lists; main thread; seconds, metres.
template <class T>
class SpecialEffectsEmitter_G : public SpecialEffectsBaseEmitter_G {
public:
    /// Spawn mode: its low four bits (1 timed, 2 by distance, 3 once; others never spawn by
    /// themselves) and the distance bits (any distance; within 1000 units instead of 200).
    static constexpr uint32_t kSpawnTimed = 1;
    static constexpr uint32_t kSpawnByDistance = 2;
    static constexpr uint32_t kSpawnOnce = 3;
    static constexpr uint32_t kSpawnAnywhere = 0x10;
    static constexpr uint32_t kSpawnFar = 0x20;
    /// Auto-stop bits: after the maximum running time, after the maximum spawn count.
    static constexpr uint32_t kStopAfterTime = 0x1;
    static constexpr uint32_t kStopAfterCount = 0x2;
    /// Particle flags read here: Stop empties the array; recycling.
    static constexpr uint8_t kStopClears = 0x4;
    /// Draw flags: the texture mirrored in u on half of the particles; sprites sorted far to near.
    static constexpr uint32_t kDrawMirrorHalf = 0x10;
    static constexpr uint32_t kDrawSorted = 0x8;
    /// The array holds this many before recycling starts.
    static constexpr size_t kRecycleFrom = 30;

    SpecialEffectsEmitter_G();
    /// Destroys every particle.
    ~SpecialEffectsEmitter_G() override;

    /// True for plain particles: their handed-over sprites may share any near cluster.
    bool CanShareCluster(int32_t kind) const override;
    /// As the base; with particle flags bit 2 every particle goes at once.
    void Stop() override;
    /// As the base; distance spawning starts afresh from the position.
    void Start() override;
    /// As the base; attached particles are left where they are (motion mode 2).
    void Pause() override;
    /// Keeps the previous position.
    void SetPosition(const Vec3f& p) override;
    void Update(float dt) override;
    /// Hands the particles to the manager's drawing of their kind.
    void Draw(SpecialEffectsManager_G& manager) override;

    /// Creates particles-per-spawn particles (none when far from the local player) and draws the
    /// next values; true when one was created.
    virtual bool Spawn();
    /// Moves, ages and retires every particle; marks the emitter finished when it is stopping and
    /// empty.
    virtual void UpdateParticles(float dt);
    /// Removes the particle (true), or re-arms a fading one for its last 5 seconds (false).
    virtual bool RetireParticle(size_t index);
    virtual void InitParticle(T& particle);
    virtual void UpdateParticle(T& particle, size_t index, float dt);

    // Setters of the configuring code; every range setter draws its current value at once.
    void SetDrawLayer(int32_t layer) { drawLayer = layer; }
    void SetSpawnMode(uint32_t mode) { spawnMode = mode; }
    void SetAutoStop(uint32_t bits) { autoStop = bits; }
    void SetParticleFlags(uint8_t flagBits) { particleFlags = flagBits; }
    void SetMotionMode(uint8_t mode) { motionMode = mode; }
    void SetOpacityCurve(ParticleCurve curve, uint16_t param = 0);
    void SetSizeCurve(ParticleCurve curve, uint16_t param = 0);
    /// The size curve back to ParticleCurveOne.
    void ResetSizeCurve() { SetSizeCurve(&ParticleCurveOne); }
    void SetDrawFlags(uint32_t flagBits) { drawFlags = flagBits; }
    void SetMaterial(int32_t index) { fxMaterial = index; }
    void SetParticlesPerSpawn(int32_t count) { particlesPerSpawn = count; }
    void SetIntervalRange(float low, float high) { spawnInterval.Set(low, high); }
    void SetStepRange(float low, float high) { spawnStep.Set(low, high); }
    void SetSizeRange(float low, float high) { size.Set(low, high); }
    void SetLifeRange(float low, float high) { life.Set(low, high); }
    void SetRotationRange(float low, float high) { rotation.Set(low, high); }
    void SetRotationSpeedRange(float low, float high) { rotationSpeed.Set(low, high); }
    void SetRibbonLengthRange(float low, float high) { ribbonLength.Set(low, high); }
    void SetVelocityRange(const Vec3f& low, const Vec3f& high) { velocity.Set(low, high); }
    void SetAccelerationRange(const Vec3f& low, const Vec3f& high) { acceleration.Set(low, high); }
    void SetOffsetRange(const Vec3f& low, const Vec3f& high) { spawnOffset.Set(low, high); }
    void SetColourRange(const Float4& low, const Float4& high) { colour.Set(low, high); }

    const std::vector<T>& Particles() const { return particles; }
    std::vector<T>& Particles() { return particles; }
    int32_t ParticleCount() const { return static_cast<int32_t>(particles.size()); }

    Vec3f lastSpawnPosition;
    Vec3f frameDisplacement;              ///< position - previous position; zero after a jump of 20
    Vec3f previousPosition;
    uint8_t handOver = 0;                 ///< new particles go to the manager's shared pool
    uint32_t spawnMode = kSpawnTimed;
    uint32_t autoStop = 0;
    uint8_t particleFlags = SpecialEffectsParticle_G::kExpiresWithAge;
    uint8_t motionMode = 2;
    ParticleCurve opacityCurve = &ParticleCurveOne;
    uint16_t opacityCurveParam = 0;
    ParticleCurve sizeCurve = &ParticleCurveOne;
    uint16_t sizeCurveParam = 0;
    uint32_t drawFlags = 0;
    int32_t fxMaterial = -1;              ///< entry of the manager's material table; -1 not set
    SpecialEffectsRange spawnInterval{1.0f, 1.0f, 1.0f};
    float spawnTimer = 0.0f;
    SpecialEffectsRange spawnStep{1.0f, 1.0f, 1.0f};
    SpecialEffectsVectorRange velocity;
    SpecialEffectsVectorRange acceleration;
    SpecialEffectsVectorRange spawnOffset;
    SpecialEffectsRange size;
    SpecialEffectsRange life{1.0f, 1.0f, 1.0f};
    SpecialEffectsColourRange colour;
    SpecialEffectsRange rotation;
    SpecialEffectsRange rotationSpeed;
    SpecialEffectsRange ribbonLength{0.02f, 0.02f, 0.035f};
    int32_t particlesPerSpawn = 1;
    Vec3f upDirection{0.0f, 1.0f, 0.0f};  ///< kept for derived emitters
    float runningTime = 0.0f;             ///< seconds of emission, counted while not paused
    float maxRunningTime = 10.0f;
    int32_t maxSpawnCount = 10;
    int32_t spawnCount = 0;

protected:
    /// Near enough to the local player to spawn (always, without a player).
    bool IsNear() const;
    void SpawnByDistance();
    void DrawNextValues();

    /// The live particles in spawn order; the capacity grows 8 at a time.
    std::vector<T> particles;
};

// The tyre-track emitter: the instance over trail records lays the emitter's path as polylines of
// at most 32 points, keeps each finished one as the manager's persistent geometry and ends old
// tracks by fading them out (SpecialEffectsEmitter_G_Track.cpp).
/// As the template's; with particle flags bit 2 every record's geometry is given back first.
template <>
void SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>::Stop();
/// As the template's; every growing record is finished and kept as geometry.
template <>
void SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>::Pause();
/// A record without the fade flag goes with its geometry (true); one with it starts a 5-second
/// fade as dynamic geometry (false).
template <>
bool SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>::RetireParticle(size_t index);
/// Grows a record along the emitter's path and finishes it at 32 points or after a jump of 4.
template <>
void SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>::UpdateParticle(SpecialEffectsRibbonTrail_G& record,
                                                                          size_t index, float dt);

extern template class SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;
extern template class SpecialEffectsEmitter_G<SpecialEffectsQuad_G>;
extern template class SpecialEffectsEmitter_G<SpecialEffectsRibbon_G>;
extern template class SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>;
