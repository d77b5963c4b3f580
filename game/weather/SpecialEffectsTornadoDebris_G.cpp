/*
 * Fills a static vertex buffer with random debris quads and moves them through shader constants
 * alone. Start asks for a buffer by setting rebuild, BuildVertexBuffer fills it once, and Update
 * then only advances the box offset. FillShaderConstants reads the camera afresh on each call, so
 * the box follows the view without touching the vertices.
 */
#include "game/weather/SpecialEffectsTornadoDebris_G.h"

#include "engine/maths/ShuffleRandom.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "game/weather/FxTankSupport.h"

#include <algorithm>
#include <cmath>

SpecialEffectsTornadoDebris_G::SpecialEffectsTornadoDebris_G(SpecialEffectsManager_G* manager) : effects(manager)
{
    drawLayer = kDrawLayer;
    viewDistance = FxTankParameter(kRadius);
}

void SpecialEffectsTornadoDebris_G::Stop()
{
    StopAndReleaseBuffer();
    // A stopped box stays without a buffer until the next Start asks for one.
    rebuild = 0;
}

void SpecialEffectsTornadoDebris_G::Start(int32_t count)
{
    capacity = active = count;
    running = 1;
    rebuild = 1;
}

void SpecialEffectsTornadoDebris_G::Update(float dt)
{
    SpecialEffectsTank_G::Update(dt);
    viewDistance = FxTankParameter(kRadius);
    const float windSpeed = wind.Length();
    // Still air would divide by zero below, so the box keeps its offset.
    if (windSpeed <= 0.0f)
        return;
    // The box drifts along the wind at a bounded speed, whatever the wind's strength.
    const float speed = std::clamp(windSpeed, FxTankParameter(kDriftSpeedLow), FxTankParameter(kDriftSpeedHigh));
    // Dividing by the wind speed leaves only the direction: a 40 m/s wind clamped to 10 moves the
    // box at 10 x 0.3 = 3 m/s.
    boxOffset += wind * (speed / windSpeed * 0.3f * dt);
}

void SpecialEffectsTornadoDebris_G::BuildVertexBuffer(Renderer_Z& renderer)
{
    const uint32_t bytes = static_cast<uint32_t>(capacity) * 4u * sizeof(FxTankVertex);
    if (vertexBuffer != nullptr)
        renderer.ReleaseVertexBuffer(vertexBuffer);
    vertexBuffer = renderer.CreateVertexBuffer(bytes, Renderer_Z::kPooledBufferFlags);
    float rect[4];
    FxMaterialRectangle(effects, fxMaterial, rect);
    if (vertexBuffer != nullptr) {
        if (auto* out = static_cast<FxTankVertex*>(vertexBuffer->Lock(0, bytes, 0))) {
            const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (int32_t i = 0; i < capacity; ++i) {
                float data[4];
                for (float& d : data)
                    d = 2.0f * RandomF() - 1.0f;
                // Picks one of four equal texture columns: a draw of 0.6 gives 2.394, floored to
                // 2, so u runs from 0.5 to 0.75.
                const float column = std::floor(RandomF() * 3.99f) * 0.25f;
                WriteFxTankQuad(out + 4 * i, data, {column, column + 0.25f, rect[1], rect[1] + rect[3]}, ones);
            }
            vertexBuffer->Unlock();
        }
    }
    // Assigned even when creation gave null, so the record never keeps the buffer released above.
    primitiveRecord->vertexBuffer = vertexBuffer;
    primitiveRecord->stride = sizeof(FxTankVertex);
    rebuild = 0;
}

void SpecialEffectsTornadoDebris_G::FillShaderConstants(Float4* c)
{
    FxTankCamera camera;
    CurrentFxTankCamera(camera);
    const Vec3f centre = camera.Ahead({0.0f, 0.0f, viewDistance});
    c[0] = {centre.x, centre.y, centre.z, w};
    c[1] = {boxOffset.x, boxOffset.y, boxOffset.z, viewDistance};
    c[2] = {FxTankParameter(kShapeA), FxTankParameter(kShapeB), FxTankParameter(kShapeC), FxTankParameter(kShapeD)};
}
