// One frame of the weather state at a player driving across the wind grid's cells: the layer
// samples, the altitude bands, the wind's angle grid and the gusts, over varied weather layers.
#include "engine/kernel/ParameterStore.h"
#include "game/weather/WeatherLayers.h"
#include "game/weather/WeatherManager_G.h"
#include "tests/support/TerrainBenchWorld.h"
#include "worldgen/terrain/DecorLayerSamplers.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using W = WeatherManager_G;

class BenchParameters : public ParameterStore {
public:
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        switch (index) {
        case W::kBandA: return 400.0f;
        case W::kBandA + 1: return 800.0f;
        case W::kBandA + 2: return 1600.0f;
        case W::kBandA + 3: return 2400.0f;
        case W::kSnowFog: return 0.5f;
        case W::kRainFog: return 0.3f;
        case W::kMaxWind: return 20.0f;
        case W::kGustAmplitudeLow: return 1.2f;
        case W::kGustAmplitudeHigh: return 1.8f;
        case W::kGustDurationLow: return 2.0f;
        case W::kGustDurationHigh: return 6.0f;
        case W::kGustShape: return 0.5f;
        case W::kMaxGusts: return 2.0f;
        default: return 0.0f;
        }
    }
};

void BM_WeatherFrameAcrossGridCells(benchmark::State& state)
{
    TerrainBenchWorld world(0);
    for (int slot : {weatherlayers::kFog, weatherlayers::kRain, weatherlayers::kClouds, decorlayers::kWeatherWind})
        world.Bind(slot, 64, 255.0f, [slot](int32_t x, int32_t z) {
            return std::floor(127.0f + 120.0f * std::sin(0.3f * float(x + slot)) * std::cos(0.2f * float(z)));
        });
    const BenchParameters parameters;
    W weather;
    float x = -3000.0f;
    for (auto _ : state) {
        // 30 units a frame (a fast vehicle at 30 frames a second) crosses a grid cell every 33 frames.
        x = x > 3000.0f ? -3000.0f : x + 30.0f;
        weather.UpdateAmounts(*world.context, {x, 300.0f + 0.1f * x, 0.7f * x + 150.0f}, parameters);
        benchmark::DoNotOptimize(weather.wind);
    }
}

} // namespace

BENCHMARK(BM_WeatherFrameAcrossGridCells);
