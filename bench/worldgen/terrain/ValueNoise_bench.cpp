// ValueNoise::Sample with the terrain's first detail set-up (3 octaves, wavelength 15) on points
// that walk the plane in small steps (mostly corner-cache hits) and on scattered random points
// (mostly refinements); libnoise's Perlin module with the same octave count on the same points.

#include "worldgen/terrain/ValueNoise.h"

#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kOctaves = 3;
// The coherent set lays these out as 16 rows of 256 points; the scattered set draws the same
// number, so items per second compare across all four runs.
constexpr int kNoisePoints = 4096;

struct Points {
    std::vector<float> x;
    std::vector<float> z;
};

const Points& Coherent()
{
    // Built once, on the first call. The benchmark functions evaluate it as an argument, so the
    // cost falls before the timed loop starts.
    static const Points points = [] {
        Points p;
        for (int i = 0; i < kNoisePoints; ++i) {
            // x climbs from -500 to -405.65 over one row. At i = 256 it returns to -500 while z
            // moves from 200 to 200.41, so neighbouring samples stay under half a unit apart
            // except at a row's end.
            p.x.push_back(-500.0f + 0.37f * float(i % 256));
            p.z.push_back(200.0f + 0.41f * float(i / 256));
        }
        return p;
    }();
    return points;
}

const Points& Scattered()
{
    static const Points points = [] {
        Points p;
        // The fixed seed gives each run the same points, and both noises the same input.
        std::mt19937 random(42);
        std::uniform_real_distribution<float> coordinate(-70000.0f, 70000.0f);
        for (int i = 0; i < kNoisePoints; ++i) {
            p.x.push_back(coordinate(random));
            p.z.push_back(coordinate(random));
        }
        return p;
    }();
    return points;
}

void SampleValueNoise(benchmark::State& state, const Points& points)
{
    uint8_t table[256];
    std::mt19937 random(7);
    for (uint8_t& b : table)
        b = static_cast<uint8_t>(random());
    auto noise = std::make_unique<ValueNoise>();
    // Set-up happens outside the timed loop, and a refused one aborts rather than letting a rate
    // for unprepared noise be reported.
    if (!noise->Setup(table, kOctaves, 15.0f, 11.324f, 0.025f, 0.15f, 0.5f))
        std::abort();
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kNoisePoints; ++i)
            sum += noise->Sample(points.x[size_t(i)], points.z[size_t(i)]);
        // Without a use of the sum the compiler could drop the sampling loop.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNoisePoints);
}

void SamplePerlin(benchmark::State& state, const Points& points)
{
    noise::module::Perlin perlin;
    perlin.SetOctaveCount(kOctaves);
    // libnoise takes a frequency, the reciprocal of the wavelength of 15 units given to
    // ValueNoise.
    perlin.SetFrequency(1.0 / 15.0);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i < kNoisePoints; ++i)
            sum += perlin.GetValue(points.x[size_t(i)], 0.0, points.z[size_t(i)]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNoisePoints);
}

void BM_ValueNoiseSampleCoherent(benchmark::State& state) { SampleValueNoise(state, Coherent()); }
void BM_ValueNoiseSampleRandom(benchmark::State& state) { SampleValueNoise(state, Scattered()); }
void BM_LibnoisePerlinCoherent(benchmark::State& state) { SamplePerlin(state, Coherent()); }
void BM_LibnoisePerlinRandom(benchmark::State& state) { SamplePerlin(state, Scattered()); }

} // namespace

BENCHMARK(BM_ValueNoiseSampleCoherent);
BENCHMARK(BM_ValueNoiseSampleRandom);
BENCHMARK(BM_LibnoisePerlinCoherent);
BENCHMARK(BM_LibnoisePerlinRandom);
