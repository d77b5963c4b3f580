#include "game/weather/SpecialEffectsEmitter_G.h"

#include "bench/game/weather/NullDeviceRenderer.h"
#include "game/weather/SpecialEffectsManager_G.h"

#include <benchmark/benchmark.h>

namespace {

// One update of an emitter holding range(0) particles that move by motion mode range(1); nothing
// spawns or expires while it is measured.
void BM_EmitterUpdate(benchmark::State& state)
{
    SpecialEffectsEmitter_G<SpecialEffectsParticle_G> emitter;
    emitter.SetSpawnMode(3);
    emitter.SetParticlesPerSpawn(static_cast<int32_t>(state.range(0)));
    emitter.SetMotionMode(static_cast<uint8_t>(state.range(1)));
    emitter.SetParticleFlags(0);
    emitter.SetVelocityRange({-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f});
    emitter.SetAccelerationRange({0.0f, -9.81f, 0.0f}, {0.0f, -9.81f, 0.0f});
    emitter.SetOpacityCurve(&ParticleCurveFadeOut);
    emitter.SetSizeCurve(&ParticleCurveGrow);
    emitter.SetLifeRange(1000.0f, 1000.0f);
    emitter.Start();
    emitter.Update(0.0f);
    emitter.SetSpawnMode(0);
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        emitter.SetPosition({x, 0.0f, 0.0f});
        emitter.Update(1.0f / 30.0f);
    }
    benchmark::DoNotOptimize(emitter.Particles().data());
    state.counters["particles/s"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmitterUpdate)
    ->ArgsProduct({{10, 1000, 10000}, {0, 1, 2, 3, 4}})
    ->ArgNames({"particles", "motion"})
    ->Unit(benchmark::kMicrosecond);

// A spawn every update (the redraw of every range included), particles living a few frames.
void BM_EmitterSpawns(benchmark::State& state)
{
    SpecialEffectsEmitter_G<SpecialEffectsParticle_G> emitter;
    emitter.SetIntervalRange(0.0f, 0.0f);
    emitter.SetLifeRange(0.1f, 0.2f);
    emitter.SetSizeRange(0.5f, 1.0f);
    emitter.SetVelocityRange({-1.0f, 0.0f, -1.0f}, {1.0f, 2.0f, 1.0f});
    emitter.SetColourRange({0.5f, 0.5f, 0.5f, 0.5f}, {1.0f, 1.0f, 1.0f, 1.0f});
    emitter.Start();
    for (auto _ : state)
        emitter.Update(1.0f / 30.0f);
    state.counters["spawns/s"] =
        benchmark::Counter(static_cast<double>(emitter.spawnCount), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmitterSpawns)->Unit(benchmark::kMicrosecond);

// The whole vertex list of a trail of 31 points rebuilt from its first point.
void BM_TrailRebuild31(benchmark::State& state)
{
    SpecialEffectsRibbonTrail_G trail;
    trail.size = 0.2f;
    for (int i = 0; i < 31; ++i)
        trail.AddPoint({0.5f * static_cast<float>(i), 0.0f, 0.1f * static_cast<float>(i % 3)},
                       Float4{1.0f, 1.0f, 1.0f, 1.0f}, Vec3f(), Vec3f(0.0f, 1.0f, 0.0f));
    for (auto _ : state) {
        trail.firstPointToRebuild = 0;
        trail.textureOffset = 0.0f;
        trail.Update(0.0f);
        benchmark::DoNotOptimize(trail.vertices.GetArray());
    }
}
BENCHMARK(BM_TrailRebuild31)->Unit(benchmark::kNanosecond);

// One update of a wheel's track emitter that holds its steady share of records (30 kept, the ones
// fading out and the growing one), driving range(0) hundredths a frame: under the 0.5 spacing the
// last point is dragged, above it points are laid and every few frames a record is finished and
// kept in the manager's pages while the oldest starts to fade.
void BM_TrackEmitterUpdate(benchmark::State& state)
{
    NullDeviceRenderer device;
    if (!device.created) {
        state.SkipWithError("no null device");
        return;
    }
    SpecialEffectsManager_G manager;
    manager.Init();
    auto* track = new SpecialEffectsEmitter_G<SpecialEffectsRibbonTrail_G>;
    track->SetSpawnMode(3);
    track->SetParticleFlags(0x1E);
    track->SetMotionMode(1);
    track->SetSizeRange(0.2f, 0.2f);
    track->SetVelocityRange({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    manager.AddTrailEmitter(track);
    track->Start();
    const float speed = static_cast<float>(state.range(0)) * 0.01f;
    float x = 0.0f;
    // 1,500 frames at 0.6 lay about 50 records: the first have faded out and gone.
    for (int frame = 0; frame < 1500; ++frame) {
        x += 0.6f;
        track->SetPosition({x, 0.0f, 0.02f * static_cast<float>(frame % 7)});
        track->Update(1.0f / 30.0f);
    }
    int64_t records = 0;
    for (auto _ : state) {
        x += speed;
        track->SetPosition({x, 0.0f, 0.0f});
        track->Update(1.0f / 30.0f);
        records += track->ParticleCount();
    }
    state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TrackEmitterUpdate)->Arg(20)->Arg(60)->ArgName("hundredths")->Unit(benchmark::kMicrosecond);

} // namespace
