/*
 * Draws the wind in two ways: a fixed buffer of streaks that the shader scrolls around the camera,
 * and rows of gust particles spawned through an emitter. Update drives both: the base step runs
 * first, then the gusts, then the fade of the streak count with height, then the scroll offset.
 * BuildVertexBuffer fills the streaks with random seeds, and FillShaderConstants passes on the
 * view distance and scroll offset that Update left behind. The gust emitter exists only when the
 * tank was given an effects manager, so the gust code has to work without one.
 */
#include "game/weather/SpecialEffectsWindTank_G.h"

#include "engine/maths/ShuffleRandom.h"
#include "engine/maths/WellRandom.h"
#include "engine/render/PrimitiveRecord.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/VertexBuffer_Z.h"
#include "game/agents/LocalPlayer.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr uint32_t kBufferUsage = 34;

} // namespace

SpecialEffectsWindTank_G::SpecialEffectsWindTank_G(SpecialEffectsManager_G* manager) : effects(manager)
{
    drawLayer = kDrawLayer;
    viewDistance = FxTankParameter(kViewDistance);
    // Without a manager gustEmitter stays unattached, and UpdateGusts then keeps its timer running
    // but spawns nothing.
    if (effects == nullptr)
        return;
    auto* e = new Emitter;
    effects->AddEmitter(true, e);
    gustEmitter.Attach(e);
    e->SetSpawnMode(Emitter::kSpawnTimed);
    e->SetMotionMode(0);
    e->SetParticleFlags(1);
    e->SetOpacityCurve(&ParticleCurveSine);
    e->SetSizeCurve(&ParticleCurveOne);
    e->SetDrawLayer(kGustLayer);
    e->SetParticlesPerSpawn(1);
    // These ranges are starting values. Each gust writes its own colour, size, life, interval,
    // rotation and velocity before it spawns, while the zero acceleration and offset set below
    // stay in force.
    e->SetColourRange({1.0f, 1.0f, 1.0f, FxTankParameter(kOpacityStrong)},
                      {1.0f, 1.0f, 1.0f, FxTankParameter(kOpacityWeak)});
    e->SetSizeRange(FxTankParameter(kSizeStrong), FxTankParameter(kSizeWeak));
    e->SetRotationSpeedRange(FxTankParameter(kRotationSpeed), FxTankParameter(kRotationSpeed));
    e->SetLifeRange(FxTankParameter(kLifeLow), FxTankParameter(kLifeHigh));
    e->SetIntervalRange(FxTankParameter(kIntervalStrong), FxTankParameter(kIntervalWeak));
    // The parameter counts half turns: 0.5 gives a range from -pi/2 to pi/2.
    const float turn = kPi * FxTankParameter(kRotation);
    e->SetRotationRange(-turn, turn);
    e->SetAccelerationRange({}, {});
    e->SetOffsetRange({}, {});
    e->SetVelocityRange({}, {});
    e->SetMaterial(kGustMaterial);
    e->SetPosition({});
    e->Start();
}

SpecialEffectsWindTank_G::~SpecialEffectsWindTank_G()
{
    gustEmitter.Stop();
}

void SpecialEffectsWindTank_G::Update(float dt)
{
    // The base step has to come first, because the fade below scales whatever active holds at that
    // point.
    SpecialEffectsTank_G::Update(dt);
    viewDistance = FxTankParameter(kViewDistance);
    UpdateGusts(dt);
    if (viewDistance > 0.0f && active > 0) {
        FxTankGround* ground = FxTankGround::Current();
        // Without a ground object the height is measured from y = 0.
        const float altitude = ground != nullptr ? ground->Altitude(position.x, position.z) : 0.0f;
        active = FadedActive(std::fabs(position.y - altitude));
    } else {
        active = 0;  // no view distance: no volume to show streaks in
    }
    // The upper limit is applied last, so it wins if the two parameters cross. With limits 2 and
    // 10, a wind of 20 scrolls the streaks at 10 × 0.3 = 3 per second.
    const float length =
        std::min(std::max(wind.Length(), FxTankParameter(kScrollMin)), FxTankParameter(kScrollMax));
    Vec3f v = wind;
    // A wind of almost no length has no direction to stretch, so it is left as it is and the
    // minimum scroll speed does not apply.
    if (v.Length() > 1e-6f)
        v.SetLength(length);
    scrollOffset += v * (dt * 0.3f);
}

int32_t SpecialEffectsWindTank_G::FadedActive(float e) const
{
    // All streaks show up to half the view distance, then their number falls linearly to 0 at the
    // full distance. With a view distance of 100 and 200 active, a height of 75 gives t = 0.5 and
    // 100 streaks.
    const float half = viewDistance * 0.5f;
    if (!(e > half))
        return active;
    if (!(half > 0.0f))
        return 0;  // no view distance: no streak off the ground
    const float t = (e - half) / half;
    return t >= 1.0f ? 0 : static_cast<int32_t>(std::trunc((1.0f - t) * static_cast<float>(active)));
}

SpecialEffectsWindTank_G::GustValues SpecialEffectsWindTank_G::GustValuesAt(float w)
{
    GustValues g;
    // The end counts are cut to whole numbers before the blend and the result is cut again: 3.7
    // and 8.2 become 3 and 8, and w = 0.5 gives 5.5, so 5. Size is cut only after its blend;
    // opacity, interval and speed scale keep their fractions.
    const float high = std::trunc(FxTankParameter(kCountStrong));
    const float low = std::trunc(FxTankParameter(kCountWeak));
    g.count = static_cast<int32_t>(std::trunc(low + w * (high - low)));
    const float weakSize = FxTankParameter(kSizeWeak);
    g.size = std::trunc(weakSize + w * (FxTankParameter(kSizeStrong) - weakSize));
    const float weakOpacity = FxTankParameter(kOpacityWeak);
    g.opacity = weakOpacity + w * (FxTankParameter(kOpacityStrong) - weakOpacity);
    const float weakInterval = FxTankParameter(kIntervalWeak);
    g.interval = weakInterval + w * (FxTankParameter(kIntervalStrong) - weakInterval);
    const float weakScale = FxTankParameter(kSpeedScaleWeak);
    g.speedScale = weakScale + w * (FxTankParameter(kSpeedScaleStrong) - weakScale);
    return g;
}

void SpecialEffectsWindTank_G::UpdateGusts(float dt)
{
    Emitter* e = gustEmitter.Get();
    const float s = wind.Length();
    const float least = FxTankParameter(kGustSpeed);
    // In a weak wind the timer stands still and resumes from its old value later. Past this test s
    // is above the threshold, so a threshold of zero or more also keeps the divisions by s below
    // away from zero.
    if (s <= least) {
        if (e != nullptr)
            e->SetSpawnMode(0);
        return;
    }
    gustTimer -= dt;
    if (gustTimer > 0.0f)
        return;
    // With a threshold of 7, a wind of 17 gives (17 - 7) / (27 - 7) = 0.5; from 27 upwards the
    // weight stays at 1.
    const float w = std::clamp((s - least) / (kStrongWind - least), 0.0f, 1.0f);
    // a = 1 makes every gust alike: exactly c particles of size S and opacity alpha every I
    // seconds; a = 0 spreads the count, size and opacity down to 0 and the interval up to 2 I.
    // (The timer and interval ranges already read a that way; the count, size and opacity take
    // a, not 1 - a, to agree with them.)
    const float a = std::clamp(FxTankParameter(kRandomness), 0.0f, 1.0f);
    const GustValues values = GustValuesAt(w);
    gustTimer = values.interval * (1.0f + RandomUnit() * (1.0f - a));
    // Taking the smaller factor limits the gust's speed to the cap without turning it. For a wind
    // of 20, a scale of 1.5 and a cap of 25, the factor is 1.25 and the gust moves at 25.
    const Vec3f g = wind * std::min(values.speedScale, FxTankParameter(kGustSpeedCap) / s);
    // The wind turned a quarter circle in the horizontal plane. It has length 1 only when the wind
    // has no vertical part, because s is the full length.
    const Vec3f across(wind.z / s, 0.0f, -wind.x / s);
    const float lifeHigh = FxTankParameter(kLifeHigh);
    const float c = static_cast<float>(values.count);
    // The count lies between c × a and c: with c = 10, a = 0.4 and a draw of 0.5 it is 4 + 3 = 7.
    const auto n = static_cast<int32_t>(std::trunc(c * a + RandomUnit() * (c - c * a)));
    if (e == nullptr)
        return;
    e->SetVelocityRange(g, g);
    // Stored as they stand: every spawn draws its own values from them.
    e->colour.minimum = {1.0f, 1.0f, 1.0f, values.opacity};
    e->colour.maximum = {1.0f, 1.0f, 1.0f, values.opacity * a};
    e->life.minimum = FxTankParameter(kLifeLow);
    e->life.maximum = lifeHigh;
    e->SetSizeRange(values.size * a, values.size);
    e->spawnInterval.minimum = values.interval;
    e->spawnInterval.maximum = values.interval * (2.0f - a);
    e->rotation.minimum = -kPi;
    e->rotation.maximum = kPi;
    e->rotationSpeed.minimum = e->rotationSpeed.maximum = FxTankParameter(kRotationSpeed);
    if (n > 0) {
        Vec3f vehicle;
        GetLocalPlayerNodePosition(vehicle);
        Vec3f heading;
        if (!GetLocalPlayerVehicleHeading(heading))
            heading = Vec3f();
        // The row starts upwind by half the distance a gust covers in the longest life, so a
        // particle that keeps its velocity reaches the point ahead of the vehicle halfway through
        // that life. At speed 10 and life 4 it starts 20 back and arrives after 2 seconds.
        const Vec3f centre = vehicle + heading * FxTankParameter(kAhead) - g * (0.5f * lifeHigh);
        const float half = FxTankParameter(kHalfLine);
        for (int32_t i = 0; i < n; ++i) {
            const float t = -half + RandomUnit() * 2.0f * half;
            // One emitter serves the whole row, so it has to be moved before each spawn; it stays
            // at the last point afterwards.
            e->SetPosition(centre + across * t);
            e->Spawn();
            ++gustParticles;
        }
    }
    e->SetSpawnMode(0);
}

void* SpecialEffectsWindTank_G::GetParticles()
{
    return particles.empty() ? nullptr : particles.data();
}

void SpecialEffectsWindTank_G::BuildVertexBuffer(Renderer_Z& renderer)
{
    // Built once: the streaks never change, and Stop keeps the buffer.
    const uint32_t bytes = static_cast<uint32_t>(capacity) * 4u * sizeof(FxTankVertex);
    if (vertexBuffer == nullptr)
        vertexBuffer = renderer.CreateVertexBuffer(bytes, kBufferUsage);
    float rect[4];
    FxMaterialRectangle(effects, fxMaterial, rect);
    if (vertexBuffer != nullptr) {
        if (auto* out = static_cast<FxTankVertex*>(vertexBuffer->Lock(0, bytes, 0))) {
            const float ones[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            for (int32_t i = 0; i < capacity; ++i) {
                float seeds[4];
                for (float& s : seeds)
                    s = 2.0f * RandomF() - 1.0f;
                // Picks one of four equal columns of the texture: a draw of 0.6 gives 2.394, cut
                // to 2, so u runs from 0.5 to 0.75. The factor 3.99 keeps even a draw of 1 in the
                // last column. The material's rectangle supplies only the v range.
                const float k = std::trunc(RandomF() * 3.99f) * 0.25f;
                const FxTankQuadUv uv{k, k + 0.25f, rect[1], rect[1] + rect[3]};
                // Each streak takes four consecutive vertices, which must agree with the factor 4
                // in the buffer's size.
                WriteFxTankQuad(out + 4 * i, seeds, uv, ones);
            }
            vertexBuffer->Unlock();
        }
    }
    // The record takes the pointer even when no buffer could be created, so it can be null here.
    primitiveRecord->vertexBuffer = vertexBuffer;
    primitiveRecord->stride = sizeof(FxTankVertex);
    rebuild = 0;
}

void SpecialEffectsWindTank_G::FillShaderConstants(Float4* c)
{
    FxTankCamera camera;
    CurrentFxTankCamera(camera);
    const Vec3f centre = camera.Ahead({0.0f, 0.0f, viewDistance});
    // The caller's array must have room for kRegisterCount entries.
    c[0] = {centre.x, centre.y, centre.z, 0.0f};
    c[1] = {scrollOffset.x, scrollOffset.y, scrollOffset.z, viewDistance};
    c[2] = {FxTankParameter(kShapeFirst), FxTankParameter(kShapeSecond), FxTankParameter(kShapeThird),
            FxTankParameter(kShapeFourth)};
}
