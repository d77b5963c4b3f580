/*
 * Fills a volume around the camera's view with rain quads and adds occasional bursts from a
 * particle emitter. BuildVertexBuffer writes random quads once per rebuild; after that the motion
 * reaches the shader through constants. Update derives the streak, the fall velocity and the
 * running scroll offset that FillShaderConstants reads, so it should run first in a frame. It also
 * counts down to the next Burst, which spawns through the emitter that the constructor gave to the
 * manager.
 */
#include "game/weather/SpecialEffectsRainTank_G.h"

#include "engine/kernel/Globals.h"
#include "engine/maths/CRandom.h"
#include "engine/maths/ShuffleRandom.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <cmath>
#include <numbers>

SpecialEffectsRainTank_G::SpecialEffectsRainTank_G(SpecialEffectsManager_G* manager) : effects(manager)
{
    geometryKind = kOrientedBillboards;
    drawLayer = kDrawLayer;
    viewDistance = FxTankParameter(kViewDistance);
    // Without a manager no burst emitter is made, which is why Burst tests for null.
    if (effects == nullptr)
        return;
    auto* e = new Emitter;
    effects->AddEmitter(true, e);
    burstEmitter.Attach(e);
    e->SetSpawnMode(0);
    e->SetMotionMode(0);
    e->SetParticleFlags(1);
    e->SetOpacityCurve(&ParticleCurveSine);
    e->SetSizeCurve(&ParticleCurveGrow);
    e->SetDrawLayer(kEmitterLayer);
    e->SetParticlesPerSpawn(1);
    e->SetAccelerationRange({-1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f});
    e->SetSizeRange(FxTankParameter(kBurstSizeLow), FxTankParameter(kBurstSizeHigh));
    e->SetRotationSpeedRange(0.2f, 0.5f);
    e->SetLifeRange(FxTankParameter(kBurstLifeLow), FxTankParameter(kBurstLifeHigh));
    e->SetOffsetRange({}, {});
    e->SetVelocityRange({}, {});
    e->SetMaterial(kEmitterMaterial);
    e->SetPosition({});
    e->Start();
}

SpecialEffectsRainTank_G::~SpecialEffectsRainTank_G()
{
    burstEmitter.Stop();
}

void SpecialEffectsRainTank_G::Stop()
{
    StopAndReleaseBuffer();
}

void SpecialEffectsRainTank_G::SetPosition(const Vec3f& v)
{
    // Saved before the base call, after which the old position could be gone.
    previousPosition = position;
    SpecialEffectsTank_G::SetPosition(v);
}

void SpecialEffectsRainTank_G::Update(float dt)
{
    SpecialEffectsTank_G::Update(dt);
    // Starting from the smoothed value means that a target left unwritten causes no change. Each
    // update closes a quarter of the gap: from 0 towards 8 it gives 2, then 3.5.
    Vec3f target = smoothedVelocity;
    GetLocalPlayerVelocity(target);
    // Once a frame, whatever its length: the streaks lean towards the vehicle's motion.
    smoothedVelocity += (target - smoothedVelocity) * 0.25f;
    streak = smoothedVelocity * FxTankParameter(kStreakVelocity) + wind * 0.3f;
    const float longest = FxTankParameter(kStreakMax);
    if (streak.Length() > longest)
        streak.SetLength(longest);
    // Only half of the sideways lean goes into the fall: a streak of (4, -1, 0) and a fall speed
    // of -10 give (2, -11, 0).
    fallVelocity = Vec3f(0.5f * streak.x, FxTankParameter(kFallSpeed) + streak.y, 0.5f * streak.z);
    scrollOffset += fallVelocity * dt;
    burstTimer -= dt;
    // Bursts wait for a full tank, and the capacity test rules out an empty one, where both counts
    // are 0. The timer runs on meanwhile, so one already at 0 or below fires as soon as the tank
    // fills.
    if (capacity > 0 && active == capacity && burstTimer <= 0.0f)
        Burst();
}

void SpecialEffectsRainTank_G::Burst()
{
    ++burstCount;
    const float low = FxTankParameter(kBurstIntervalLow);
    // Reset before the emitter test, so a missing emitter is not tried again at every update.
    // Bounds of 2 and 6 with a draw of 0.5 give 4 seconds.
    burstTimer = low + RandomF() * (FxTankParameter(kBurstIntervalHigh) - low);
    Emitter* e = burstEmitter.Get();
    if (e == nullptr)
        return;
    const Float4 colour{FxTankParameter(kBurstColourRed), FxTankParameter(kBurstColourRed + 1),
                        FxTankParameter(kBurstColourRed + 2), FxTankParameter(kBurstColourRed + 3)};
    e->SetColourRange(colour, colour);
    const float a0 = RandomF() * 2.0f * std::numbers::pi_v<float> - std::numbers::pi_v<float>;
    const float radiusLow = FxTankParameter(kBurstRadiusLow);
    const float rb = radiusLow + RandomF() * (FxTankParameter(kBurstRadiusHigh) - radiusLow);
    const float spread = FxTankParameter(kBurstSpread);
    e->SetOffsetRange({spread, spread / 2.0f, spread}, {-spread, -spread / 2.0f, -spread});
    e->SetVelocityRange({wind.x, wind.y - 16.0f, wind.z}, {0.8f * wind.x, 0.8f * wind.y - 12.0f, 0.8f * wind.z});
    for (int k = 0; k < 4; ++k) {
        // The four spawns stand 22.5 degrees apart, an arc of 67.5 degrees from a random start.
        const float a = a0 + static_cast<float>(k) * std::numbers::pi_v<float> / 8.0f;
        // The sum and difference turn the direction by 45 degrees and lengthen it by the root of
        // 2: a = 0 gives (rb, rb), about 1.41 rb from the tank.
        e->SetPosition({position.x + rb * (std::cos(a) - std::sin(a)), position.y + 25.0f,
                        position.z + rb * (std::cos(a) + std::sin(a))});
        e->Spawn();
    }
}

void SpecialEffectsRainTank_G::BuildVertexBuffer(Renderer_Z& renderer)
{
    // Four vertices for each drop of the capacity.
    const uint32_t bytes = static_cast<uint32_t>(capacity) * 4u * sizeof(FxTankVertex);
    if (vertexBuffer != nullptr)
        renderer.ReleaseVertexBuffer(vertexBuffer);
    vertexBuffer = renderer.CreateVertexBuffer(bytes, Renderer_Z::kPooledBufferFlags);
    float rect[4];
    FxMaterialRectangle(effects, fxMaterial, rect);
    if (vertexBuffer != nullptr) {
        if (auto* out = static_cast<FxTankVertex*>(vertexBuffer->Lock(0, bytes, 0))) {
            CRandom& columns = SharedCRandom();
            for (int32_t i = 0; i < capacity; ++i) {
                float data[4];
                for (int k = 0; k < 3; ++k)
                    data[k] = 2.0f * RandomF() - 1.0f;
                // One float carries a whole number of at least 1 and a random fraction: draws of
                // 0.5 and 0.25 give 500.25.
                const float n = std::trunc(RandomF() * 999.0f) + 1.0f;
                data[3] = n + RandomF();
                // The middle half of one of the rectangle's four columns.
                const float column = static_cast<float>(columns.Next() & 3);
                // For a rectangle from 0 with width 1, column 2 spans 0.5 to 0.75, and the quad
                // takes 0.5625 to 0.6875.
                const float uLeft = rect[0] + rect[2] / 4.0f * (column + 0.25f);
                WriteFxTankQuad(out + 4 * i, data, {uLeft, uLeft + rect[2] / 8.0f, rect[1] + rect[3], rect[1]}, nullptr);
            }
            vertexBuffer->Unlock();
        }
    }
    // Written even if creation failed, so that the record does not keep the released buffer.
    primitiveRecord->vertexBuffer = vertexBuffer;
    primitiveRecord->stride = sizeof(FxTankVertex);
    rebuild = 0;
}

// Writes c[0] to c[7], so the array needs room for eight entries.
void SpecialEffectsRainTank_G::FillShaderConstants(Float4* c)
{
    FxTankCamera camera;
    CurrentFxTankCamera(camera);
    const Vec3f centre = camera.Ahead({fallVelocity.x, 0.5f * fallVelocity.y, viewDistance + fallVelocity.z});
    const float size = FxTankParameter(kVolumeSize);
    c[0] = {size, size, size, 0.0f};
    // The sideways streak goes in whole here, while fallVelocity holds half of it; the vertical
    // sum is the same in both.
    c[1] = {streak.x, FxTankParameter(kFallSpeed) + streak.y, streak.z, 30.0f};
    c[2] = {FxTankParameter(kShapeFirst), FxTankParameter(kShapeFirst + 1), FxTankParameter(kShapeFirst + 2), 0.3f};
    c[3] = {FxTankParameter(kShapeFirst + 3), FxTankParameter(kShapeFirst + 4), 0.0f, 0.0f};
    c[4] = {centre.x, centre.y, centre.z, 0.0f};
    c[5] = {scrollOffset.x, scrollOffset.y, scrollOffset.z, 1.0f};
    c[6] = {0.0f, 0.0f, 0.0f, 0.0f};
    c[7] = {0.0f, 0.0f, 0.0f, 0.0f};
}
