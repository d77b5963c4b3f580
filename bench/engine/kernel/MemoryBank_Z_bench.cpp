#include "engine/kernel/MemoryBank_Z.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRegionBytes = 16u << 20;
constexpr size_t kSlots = 2048;

/// One step of the mix: which slot, how many bytes, and whether from the top.
struct Step {
    uint32_t slot;
    uint32_t size;
    bool high;
};

/// A fixed sequence of slots and sizes: mostly small blocks, now and then a large one, a quarter
/// of them from the top, as the engine's short-lived buffers come.
std::vector<Step> MakeSteps(size_t count)
{
    std::vector<Step> steps(count);
    uint32_t state = 1;
    for (Step& step : steps) {
        state = state * 1664525u + 1013904223u;
        step.slot = (state >> 8) % kSlots;
        const uint32_t kind = state & 0xFF;
        step.size = kind < 8 ? 4096 + (state >> 20) % 60000 : 8 + (state >> 16) % 500;
        step.high = (state & 0x300) == 0;
    }
    return steps;
}

} // namespace

// Each step frees what the slot holds and allocates a new block in it: a random alloc/free mix
// over about 2,000 live blocks in a 16 MB bank.
static void BM_MemoryBankMix(benchmark::State& state)
{
    const std::vector<Step> steps = MakeSteps(1 << 16);
    auto region = std::make_unique<uint64_t[]>(kRegionBytes / 8);
    MemoryBank_Z bank;
    bank.Init(region.get(), kRegionBytes);
    std::vector<void*> slots(kSlots, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        const Step& step = steps[i];
        bank.Free(slots[step.slot]);
        slots[step.slot] = step.high ? bank.AllocHigh(step.size, 4) : bank.Alloc(step.size, 4);
        benchmark::DoNotOptimize(slots[step.slot]);
        i = i + 1 == steps.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_MemoryBankMix);

// The same mix on the C library's heap.
static void BM_MallocMix(benchmark::State& state)
{
    const std::vector<Step> steps = MakeSteps(1 << 16);
    std::vector<void*> slots(kSlots, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        const Step& step = steps[i];
        std::free(slots[step.slot]);
        slots[step.slot] = std::malloc(step.size);
        benchmark::DoNotOptimize(slots[step.slot]);
        i = i + 1 == steps.size() ? 0 : i + 1;
    }
    for (void* p : slots)
        std::free(p);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_MallocMix);
