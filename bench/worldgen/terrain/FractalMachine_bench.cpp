// FractalMachine::Evaluate on a 512 x 512 world noise image (format 6) at the world's scale: a
// walk along a row keeps up to 64 cells in the patch cache; a walk along a column replaces its
// one entry at every new cell.

#include "tools/worldtool/NoiseImageWriter.h"
#include "worldgen/terrain/FractalMachine.h"
#include "worldgen/terrain/NoiseImage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kSide = 512;
constexpr int kPoints = 4096;

struct WorldImage {
    std::vector<uint8_t> bytes;
    std::unique_ptr<FractalMachine> machine = std::make_unique<FractalMachine>();

    WorldImage()
    {
        std::vector<float> values;
        for (int32_t z = 0; z < kSide; ++z) {
            for (int32_t x = 0; x < kSide; ++x)
                values.push_back(std::floor(2000.0f + 600.0f * std::sin(x * 0.05f) * std::cos(z * 0.07f)));
        }
        std::string error;
        NoiseImage image;
        if (!NoiseImageWriter::Write({kSide, kSide, 6, 0.0f, 1.0f}, values, bytes, error) ||
            !NoiseImage::Read(bytes.data(), bytes.size(), "bench", image) ||
            !image.Bind(*machine, image.WorldScale(), 10000.0f, 6))
            std::abort();
    }
};

WorldImage& Image()
{
    static WorldImage image;
    return image;
}

// Points 7 units apart: about 39 points per grid cell at the world's scale.
void Walk(benchmark::State& state, bool alongRow)
{
    FractalMachine& machine = *Image().machine;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kPoints; ++i) {
            const float along = -14000.0f + 7.0f * float(i);
            sum += alongRow ? machine.Evaluate(along, 1234.5f) : machine.Evaluate(1234.5f, along);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_FractalMachineEvaluateAlongRow(benchmark::State& state) { Walk(state, true); }
void BM_FractalMachineEvaluateAlongColumn(benchmark::State& state) { Walk(state, false); }

// Across the grid, 2200 units apart: a new cell, and for a column a refilled entry, every time.
void BM_FractalMachineEvaluateColumnMisses(benchmark::State& state)
{
    FractalMachine& machine = *Image().machine;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < 60; ++i)
            sum += machine.Evaluate(1234.5f, -66000.0f + 2200.0f * float(i));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 60);
}

} // namespace

BENCHMARK(BM_FractalMachineEvaluateAlongRow);
BENCHMARK(BM_FractalMachineEvaluateAlongColumn);
BENCHMARK(BM_FractalMachineEvaluateColumnMisses);
