#pragma once

#include "game/weather/SpecialEffectsEmitterRef.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsParticle_G.h"
#include "game/weather/SpecialEffectsTank_G.h"

#include <cstdint>
#include <vector>

class SpecialEffectsManager_G;

/// The wind on screen: thin streaks in a volume around the camera that scroll with the wind (the
/// tank's own buffer, built once), and gusts: when the wind blows harder than parameter 5404, a
/// row of particles spawned across the wind ahead of the player's vehicle so that it sweeps past
/// it. Registers of FillShaderConstants (three float4):
///   c0 = (volume centre, 0)      the camera position plus its rotation applied to (0, 0, view distance)
///   c1 = (scroll offset, view distance)
///   c2 = (p5272, p5271, p5270, p5276)
/// Owned by the effects manager's tank list; main thread; seconds, metres.
class SpecialEffectsWindTank_G : public SpecialEffectsTank_G {
public:
    enum Parameter : int32_t {
        kShapeThird = 5270,    ///< 5270 to 5272 and 5276 go to c2
        kShapeSecond = 5271,
        kShapeFirst = 5272,
        kViewDistance = 5273,
        kScrollMin = 5274,
        kScrollMax = 5275,
        kShapeFourth = 5276,
        kLifeLow = 5400,
        kLifeHigh = 5401,
        kSizeStrong = 5402,
        kSizeWeak = 5403,
        kGustSpeed = 5404,     ///< the least wind speed that makes gusts
        kSpeedScaleStrong = 5405,
        kGustSpeedCap = 5406,
        kAhead = 5407,
        kOpacityStrong = 5409,
        kOpacityWeak = 5410,
        kRotationSpeed = 5411,
        kIntervalStrong = 5412,
        kIntervalWeak = 5413,
        kHalfLine = 5414,
        kRotation = 5415,
        kCountStrong = 5416,
        kCountWeak = 5417,
        kRandomness = 5418,
        kSpeedScaleWeak = 5419,
    };
    static constexpr int32_t kDrawLayer = 25;
    static constexpr int32_t kGustLayer = 12;
    static constexpr int32_t kGustMaterial = 47;
    static constexpr int32_t kRegisterCount = 3;
    /// The wind speed at which the strong-wind values apply.
    static constexpr float kStrongWind = 27.0f;

    using Emitter = SpecialEffectsEmitter_G<SpecialEffectsParticle_G>;

    /// The values of one gust at an interpolation weight w (0 at parameter 5404, 1 at speed 27).
    struct GustValues {
        int32_t count = 0;
        float size = 0.0f;
        float opacity = 0.0f;
        float interval = 0.0f;
        float speedScale = 0.0f;
    };

    /// Registers its gust emitter with the effects manager, when there is one.
    explicit SpecialEffectsWindTank_G(SpecialEffectsManager_G* effects);
    /// Stops the gust emitter.
    ~SpecialEffectsWindTank_G() override;

    void ResetAll() override {}
    /// The base step, the gusts, the fade with the height above the ground, the scroll.
    void Update(float dt) override;
    void* GetParticles() override;
    void BuildVertexBuffer(Renderer_Z& renderer) override;
    void FillShaderConstants(Float4* registers) override;

    /// Spawns a gust when the wind is strong enough and the gust timer has run out.
    void UpdateGusts(float dt);
    static GustValues GustValuesAt(float w);
    /// The active streaks after the fade with the height e above (or below) the ground.
    int32_t FadedActive(float e) const;

    std::vector<SpecialEffectsParticle_G> particles;
    Vec3f scrollOffset;
    SpecialEffectsEmitterRef<Emitter> gustEmitter;
    float gustTimer = 0.0f;
    SpecialEffectsManager_G* effects = nullptr;
    /// Particles that gusts have asked the emitter for since the tank was made (one far from the
    /// player may not come).
    int32_t gustParticles = 0;
};
