#pragma once

#include "game/weather/SpecialEffectsEmitterRef.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsTank_G.h"

#include <vector>

class SpecialEffectsManager_G;

/// Falling snow: a cloud of flakes that always surrounds the camera. Each flake is a quad of the
/// tank's own buffer carrying four random numbers in [-1, 1); the vertex program places it in the
/// snow volume from those numbers and the scroll offset, which the tank moves every frame with the
/// fall speed and the wind. The buffer is built on the first draw after each Start and released by
/// Stop. Registers of FillShaderConstants (seven float4):
///   c0 = (p5001, p5001, p5001, p5004)  volume size on each axis, then p5004
///   c1 = (scroll offset, view distance)
///   c2 = (p5005, p5006, p5007, p5008)
///   c3 = (p5002, 0, 0, 0)
///   c4 = (volume centre, 0)            the point at view distance ahead of the camera
///   c5 = (camera position, view distance)
///   c6 = (wind, 0)
/// Owned by the effects manager's tank list; main thread; seconds, metres.
class SpecialEffectsSnowTank_G : public SpecialEffectsTank_G {
public:
    enum Parameter : int32_t {
        kVolumeSize = 5001,
        kFlakeParameter = 5002,
        kVolumeParameter = 5004,
        kShapeFirst = 5005,   ///< 5005 to 5008 go to c2
        kViewDistance = 5009,
        kSizeLow = 5010,
        kSizeHigh = 5011,
        kLifeLow = 5012,
        kLifeHigh = 5013,
        kColourRed = 5014,    ///< 5014 to 5017: the emitter's colour
        kFallFull = 5026,
        kFallNone = 5027,
    };
    static constexpr int32_t kDrawLayer = 18;
    static constexpr int32_t kEmitterLayer = 22;
    static constexpr int32_t kEmitterMaterial = 46;
    static constexpr int32_t kRegisterCount = 7;

    using Emitter = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;

    /// Registers its (never spawning) flake emitter with the effects manager, when there is one;
    /// the manager's material table gives the flakes' texture rectangle.
    explicit SpecialEffectsSnowTank_G(SpecialEffectsManager_G* effects);
    /// Stops the emitter.
    ~SpecialEffectsSnowTank_G() override;

    /// Not running; the buffer released, so that the next start builds new flakes.
    void Stop() override;
    void ResetAll() override {}
    /// The base step, then the scroll: dt x (wind / 2 + (0, fall speed, 0)).
    void Update(float dt) override;
    void* GetParticles() override;
    void BuildVertexBuffer(Renderer_Z& renderer) override;
    void FillShaderConstants(Float4* registers) override;

    /// Parameter 5027 + active / capacity x (5026 - 5027).
    float FallSpeed() const;

    std::vector<SpecialEffectsParticle_G> particles;
    SpecialEffectsEmitterRef<Emitter> emitter;
    Vec3f scrollOffset;
    SpecialEffectsManager_G* effects = nullptr;
};
