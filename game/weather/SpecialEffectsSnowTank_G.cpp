/*
 * Draws snow from a buffer of random numbers that stays unchanged between builds, so the movement
 * comes from the shader constants alone. BuildVertexBuffer writes one quad per unit of capacity,
 * Update adds to scrollOffset, and FillShaderConstants hands that offset to the vertex program
 * with the camera and the wind. The share of active flakes also sets the fall speed, so heavier
 * snow changes the motion as well as the amount.
 */
#include "game/weather/SpecialEffectsSnowTank_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsManager_G.h"

SpecialEffectsSnowTank_G::SpecialEffectsSnowTank_G(SpecialEffectsManager_G* manager) : effects(manager)
{
    drawLayer = kDrawLayer;
    viewDistance = FxTankParameter(kViewDistance);
    // Without a manager there is no emitter, but the layer and view distance above are already
    // set.
    if (effects == nullptr)
        return;
    auto* e = new Emitter;
    // Listed while its layer is still the default one, as every tank's emitter is.
    effects->AddEmitter(true, e);
    emitter.Attach(e);
    e->SetSpawnMode(0);
    e->SetMotionMode(0);
    e->SetParticleFlags(1);
    e->SetOpacityCurve(&ParticleCurveFadeOutSqrt);
    e->SetSizeCurve(&ParticleCurveGrowSoft);
    e->SetDrawLayer(kEmitterLayer);
    e->SetParticlesPerSpawn(1);
    e->SetAccelerationRange({-1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
    e->SetSizeRange(FxTankParameter(kSizeLow), FxTankParameter(kSizeHigh));
    e->SetRotationSpeedRange(-2.8f, -2.0f);
    e->SetLifeRange(FxTankParameter(kLifeLow), FxTankParameter(kLifeHigh));
    e->SetOffsetRange({}, {});
    e->SetVelocityRange({}, {});
    const Float4 colour{FxTankParameter(kColourRed), FxTankParameter(kColourRed + 1), FxTankParameter(kColourRed + 2),
                        FxTankParameter(kColourRed + 3)};
    // Both ends of the range are the same, so the colour does not vary between particles.
    e->SetColourRange(colour, colour);
    e->SetMaterial(kEmitterMaterial);
    e->SetPosition({});
    e->Start();
}

SpecialEffectsSnowTank_G::~SpecialEffectsSnowTank_G()
{
    emitter.Stop();
}

void SpecialEffectsSnowTank_G::Stop()
{
    StopAndReleaseBuffer();
}

float SpecialEffectsSnowTank_G::FallSpeed() const
{
    // With speeds of -2 for none and -6 for full, 250 active of 1000 give -2 + 0.25 x -4 = -3. A
    // capacity of 0 counts as no snow instead of dividing by zero.
    const float r = capacity > 0 ? static_cast<float>(active) / static_cast<float>(capacity) : 0.0f;
    const float none = FxTankParameter(kFallNone);
    return none + r * (FxTankParameter(kFallFull) - none);
}

void SpecialEffectsSnowTank_G::Update(float dt)
{
    SpecialEffectsTank_G::Update(dt);
    const Vec3f h = wind * 0.5f;
    // The offset is summed step by step, so a change of wind or fall speed alters only the rate;
    // multiplying the speed by the total time would make the snow jump.
    scrollOffset += Vec3f(h.x, h.y + FallSpeed(), h.z) * dt;
}

void* SpecialEffectsSnowTank_G::GetParticles()
{
    return particles.empty() ? nullptr : particles.data();
}

void SpecialEffectsSnowTank_G::BuildVertexBuffer(Renderer_Z& renderer)
{
    const uint32_t bytes = static_cast<uint32_t>(capacity) * 4u * sizeof(FxTankVertex);
    // The old buffer goes first, since the pointer to it is overwritten next.
    if (vertexBuffer != nullptr)
        renderer.ReleaseVertexBuffer(vertexBuffer);
    vertexBuffer = renderer.CreateVertexBuffer(bytes, Renderer_Z::kPooledBufferFlags);
    float rect[4];
    FxMaterialRectangle(effects, fxMaterial, rect);
    // The rectangle holds a corner and a size, while the quad wants both u edges and then both v
    // edges.
    const FxTankQuadUv uv{rect[0], rect[0] + rect[2], rect[1], rect[1] + rect[3]};
    if (vertexBuffer != nullptr) {
        if (auto* out = static_cast<FxTankVertex*>(vertexBuffer->Lock(0, bytes, 0))) {
            for (int32_t i = 0; i < capacity; ++i) {
                float seeds[4];
                // One set of four serves the whole quad, so its corners stay together as one
                // flake. A draw of 0.25 becomes -0.5.
                for (float& s : seeds)
                    s = 2.0f * RandomF() - 1.0f;
                WriteFxTankQuad(out + 4 * i, seeds, uv, nullptr);
            }
            vertexBuffer->Unlock();
        }
    }
    primitiveRecord->vertexBuffer = vertexBuffer;
    primitiveRecord->stride = sizeof(FxTankVertex);
    rebuild = 0;
}

void SpecialEffectsSnowTank_G::FillShaderConstants(Float4* c)
{
    const float size = FxTankParameter(kVolumeSize);
    FxTankCamera camera;
    CurrentFxTankCamera(camera);
    const Vec3f centre = camera.Ahead({0.0f, 0.0f, viewDistance});
    c[0] = {size, size, size, FxTankParameter(kVolumeParameter)};
    c[1] = {scrollOffset.x, scrollOffset.y, scrollOffset.z, viewDistance};
    c[2] = {FxTankParameter(kShapeFirst), FxTankParameter(kShapeFirst + 1), FxTankParameter(kShapeFirst + 2),
            FxTankParameter(kShapeFirst + 3)};
    c[3] = {FxTankParameter(kFlakeParameter), 0.0f, 0.0f, 0.0f};
    c[4] = {centre.x, centre.y, centre.z, 0.0f};
    c[5] = {camera.position.x, camera.position.y, camera.position.z, viewDistance};
    c[6] = {wind.x, wind.y, wind.z, 0.0f};
}
