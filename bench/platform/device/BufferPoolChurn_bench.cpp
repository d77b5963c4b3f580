// Creating and releasing buffers through the device renderer's wrapper pools on the null back end. The
// pools hand out wrappers from blocks of 1024, so once the blocks exist the churn allocates nothing of
// its own. The counter "allocations_per_round" counts the heap allocations of one round: 0 when no
// device buffer is made (flags without a pool), which isolates the pools; with device buffers, what the
// device layer allocates for each buffer.

#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/NullAdapterSource.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

std::atomic<uint64_t> gBenchAllocations{0};

} // namespace

// Not inlined, so the compiler does not pair a replaced new with a free it can see.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    gBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* p) noexcept
{
    std::free(p);
}

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr uint32_t kNoPoolFlags = D3D_Renderer_Z::kBufferWriteOnly;
constexpr int kBuffersPerRound = 1500;

// Creates and releases kBuffersPerRound buffers a round; range(0) chooses device buffers (managed pool)
// or wrappers alone.
void BM_BufferCreateReleaseChurn(benchmark::State& state)
{
    host::NullRecorder recorder;
    NullAdapterSource source(recorder);
    D3D_Renderer_Z renderer;
    D3D_Renderer_Z::Environment env;
    env.adapters = &source;
    env.wait = [](uint32_t) {};
    renderer.SetEnvironment(env);
    if (!renderer.CreateDevice(64, 64, 0, true)) {
        state.SkipWithError("the null device was not created");
        return;
    }
    const uint32_t flags = state.range(0) != 0 ? D3D_Renderer_Z::kRingBufferFlags : kNoPoolFlags;
    std::vector<VertexBuffer_Z*> buffers(kBuffersPerRound);
    const auto round = [&] {
        for (VertexBuffer_Z*& buffer : buffers)
            buffer = renderer.CreateVertexBuffer(256, flags);
        for (VertexBuffer_Z* buffer : buffers)
            renderer.ReleaseVertexBuffer(buffer);
    };
    round();    // warm-up: the pool's blocks are made here
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = gBenchAllocations.load(std::memory_order_relaxed);
        round();
        allocations += gBenchAllocations.load(std::memory_order_relaxed) - before;
        recorder.ClearLines();
    }
    state.counters["allocations_per_round"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["pool_capacity"] = renderer.GetVertexPool().Capacity();
    state.SetItemsProcessed(state.iterations() * kBuffersPerRound);
    renderer.Close();
}
BENCHMARK(BM_BufferCreateReleaseChurn)->Arg(0)->Arg(1);

} // namespace
