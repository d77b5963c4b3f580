// The landscape's 23 layer rules over one 25 x 25 patch beside the same values from the per-point
// evaluators (625 points, a fresh query record each); one value-noise rule over the patch beside
// libnoise's Perlin module with the same octave count on the same snapped points.

#include "tests/support/TerrainBenchWorld.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/LandscapeLayerRules.h"

#include <benchmark/benchmark.h>
#include <libnoise/noise.h>

#include <vector>

namespace {

using landscaperules::kPatchPoints;

// A cell of 240 units, as the landscape walks it from its corner.
const Vec4f kOrigin(1320.0f, 0.0f, -480.0f, 1.0f);
const Vec4f kStep(-10.0f, -10.0f, -10.0f, -10.0f);
// Decor noise 13: 3 levels over top cells of 500 units.
constexpr int kNoiseRuleField = 13;
constexpr int kNoiseRuleOctaves = 3;
constexpr double kNoiseRuleWavelength = 500.0;

void BM_LandscapeRulesBatch(benchmark::State& state)
{
    TerrainBenchWorld world(1);
    std::vector<float> out(kPatchPoints), scratch(kPatchPoints);
    std::vector<Vec4f> normals(kPatchPoints);
    for (auto _ : state) {
        for (int rule = 1; rule <= landscaperules::kRuleCount; ++rule) {
            EvalLandscapeRule(*world.context, rule, kOrigin, kStep, out.data(), scratch.data(), normals.data());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kPatchPoints * landscaperules::kRuleCount);
}

void BM_LandscapeRulesPerPoint(benchmark::State& state)
{
    TerrainBenchWorld world(1);
    std::vector<float> xs(kPatchPoints), zs(kPatchPoints);
    landscaperules::PatchPoints(kOrigin, kStep, xs.data(), zs.data());
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kPatchPoints; ++i) {
            GroundQuery record;
            for (int rule = 1; rule <= landscaperules::kRuleCount; ++rule)
                sum += EvalLandscapeRuleAt(*world.context, rule, xs[size_t(i)], zs[size_t(i)], record);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPatchPoints * landscaperules::kRuleCount);
}

void BM_LandscapeNoiseRule(benchmark::State& state)
{
    TerrainBenchWorld world(1);
    std::vector<float> out(kPatchPoints);
    ValueNoise& field = world.context->Parameters().NoiseAt(kNoiseRuleField);
    for (auto _ : state) {
        EvalPatchNoise(kOrigin, kStep, field, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPatchPoints);
}

void BM_LibnoisePerlinPatch(benchmark::State& state)
{
    std::vector<float> xs(kPatchPoints), zs(kPatchPoints);
    landscaperules::PatchPoints(kOrigin, kStep, xs.data(), zs.data());
    noise::module::Perlin perlin;
    perlin.SetOctaveCount(kNoiseRuleOctaves);
    perlin.SetFrequency(1.0 / kNoiseRuleWavelength);
    std::vector<double> out(kPatchPoints);
    for (auto _ : state) {
        for (int i = 0; i < kPatchPoints; ++i)
            out[size_t(i)] = perlin.GetValue(xs[size_t(i)], 0.0, zs[size_t(i)]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kPatchPoints);
}

} // namespace

BENCHMARK(BM_LandscapeRulesBatch);
BENCHMARK(BM_LandscapeRulesPerPoint);
BENCHMARK(BM_LandscapeNoiseRule);
BENCHMARK(BM_LibnoisePerlinPatch);
