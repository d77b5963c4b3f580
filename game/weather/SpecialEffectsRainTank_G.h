#pragma once

#include "game/weather/SpecialEffectsEmitterRef.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsTank_G.h"

class SpecialEffectsManager_G;

/// The falling rain streaks around the camera, made and driven by the splash tank. Each streak is
/// a quad of the tank's own buffer: three random numbers in [-1, 1) and n + f (n from 1 to 999, f
/// in [0, 1)) as its data, one of the four columns of the FX material chosen by the C library's
/// generator. In full rain it now and then spawns a burst of four particles 25 units above the
/// player. Registers of FillShaderConstants (eight float4):
///   c0 = (p5040, p5040, p5040, 0)          volume size on each axis
///   c1 = (streak x, p5058 + streak y, streak z, 30)
///   c2 = (p5044, p5045, p5046, 0.3)
///   c3 = (p5047, p5048, 0, 0)
///   c4 = (volume centre, 0)   camera + its rotation of (fall x, fall y / 2, view distance + fall z)
///   c5 = (scroll offset, 1)
///   c6 = c7 = 0
/// Owned by the effects manager's tank list; main thread; seconds, metres.
class SpecialEffectsRainTank_G : public SpecialEffectsTank_G {
public:
    enum Parameter : int32_t {
        kVolumeSize = 5040,
        kStreakMax = 5042,
        kStreakVelocity = 5043,
        kShapeFirst = 5044,   ///< 5044 to 5046 go to c2, 5047 and 5048 to c3
        kViewDistance = 5049,
        kBurstSizeLow = 5050,
        kBurstSizeHigh = 5051,
        kBurstLifeLow = 5052,
        kBurstLifeHigh = 5053,
        kBurstColourRed = 5054,   ///< 5054 to 5057
        kFallSpeed = 5058,
        kBurstIntervalLow = 5059,
        kBurstIntervalHigh = 5060,
        kBurstRadiusLow = 5061,
        kBurstRadiusHigh = 5062,
        kBurstSpread = 5063,
    };
    static constexpr int32_t kDrawLayer = 16;
    static constexpr int32_t kEmitterLayer = 30;
    static constexpr int32_t kEmitterMaterial = 46;
    static constexpr int32_t kRegisterCount = 8;

    using Emitter = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;

    /// Registers its burst emitter with the effects manager, when there is one.
    explicit SpecialEffectsRainTank_G(SpecialEffectsManager_G* effects);
    ~SpecialEffectsRainTank_G() override;

    /// Not running; the buffer released and rebuild set.
    void Stop() override;
    void ResetAll() override {}
    void Update(float dt) override;
    void* GetParticles() override { return nullptr; }
    void BuildVertexBuffer(Renderer_Z& renderer) override;
    void SetPosition(const Vec3f& v) override;
    void FillShaderConstants(Float4* registers) override;

    Vec3f previousPosition;
    SpecialEffectsEmitterRef<Emitter> burstEmitter;
    Vec3f scrollOffset;
    float burstTimer = 0.0f;
    Vec3f smoothedVelocity;
    Vec3f streak;
    Vec3f fallVelocity;
    SpecialEffectsManager_G* effects = nullptr;
    /// Bursts made since the tank was made.
    int32_t burstCount = 0;

private:
    void Burst();
};
