#pragma once

#include "game/weather/SpecialEffectsTank_G.h"

class SpecialEffectsManager_G;

/// The box of wind-blown debris around the camera while a tornado is near: a static buffer of
/// quads at random places in the unit cube, which the vertex program scales to the box, wraps
/// inside it and spins; the box sits ahead of the camera and its offset drifts with the wind.
/// Registers of FillShaderConstants (three float4):
///   c0 = (box centre, 1)         the camera plus its rotation of (0, 0, radius)
///   c1 = (box offset, radius)
///   c2 = (p5502, p5501, p5500, p5506)
/// Made and started by the weather effects; owned by the effects manager's tank list. Main
/// thread; seconds, metres.
class SpecialEffectsTornadoDebris_G : public SpecialEffectsTank_G {
public:
    enum Parameter : int32_t {
        kShapeC = 5500,
        kShapeB = 5501,
        kShapeA = 5502,
        kRadius = 5503,
        kDriftSpeedLow = 5504,
        kDriftSpeedHigh = 5505,
        kShapeD = 5506,
    };
    static constexpr int32_t kDrawLayer = 26;

    explicit SpecialEffectsTornadoDebris_G(SpecialEffectsManager_G* effects = nullptr);

    /// Stops and gives the buffer back; the next Start builds it again.
    void Stop() override;
    /// capacity = active = count, running; the buffer is rebuilt at the next fill.
    void Start(int32_t count) override;
    void ResetAll() override {}
    /// Time and drift as every tank; the radius and the drifting box offset.
    void Update(float dt) override;
    void* GetParticles() override { return nullptr; }
    void BuildVertexBuffer(Renderer_Z& renderer) override;
    void FillShaderConstants(Float4* registers) override;

    Vec3f boxOffset;
    float w = 1.0f;
    SpecialEffectsManager_G* effects = nullptr;
};
