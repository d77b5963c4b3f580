// The patch cache full: 65,000 records in use, the most its 16-bit slots can name. The fetch of every
// record as a frame's draws do, and one frame's ageing of them all. Items are records.

#include "engine/render/Renderer_Z.h"
#include "platform/resources/PatchSlotCache.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr uint32_t kRecords = 65000;

class IgnoringOwner : public SurfaceSlotOwner {
public:
    void ForgetSlot(uint32_t, uint16_t) override {}
};

void FillCache(PatchSlotCache& cache, IgnoringOwner& owner, std::vector<uint32_t>& slots)
{
    for (uint32_t i = 0; i < kRecords; ++i)
        slots.push_back(cache.List().Take(&owner, static_cast<uint16_t>(i % PatchSlotCache::kBlockSize)));
}

void BM_PatchSlotCacheFetch(benchmark::State& state)
{
    Renderer_Z renderer;
    {
        PatchSlotCache cache(renderer);
        IgnoringOwner owner;
        std::vector<uint32_t> slots;
        FillCache(cache, owner, slots);
        SurfaceSlotList<PatchElement>& list = cache.List();
        for (auto _ : state) {
            for (const uint32_t slot : slots) {
                list.Use(slot);
                benchmark::DoNotOptimize(&list.PayloadOf(slot));
            }
        }
        state.SetItemsProcessed(state.iterations() * kRecords);
    }
    renderer.Close();
}
BENCHMARK(BM_PatchSlotCacheFetch);

// Every record was fetched since the last update, so none is released: the cost is the walk.
void BM_PatchSlotCacheAge(benchmark::State& state)
{
    Renderer_Z renderer;
    {
        PatchSlotCache cache(renderer);
        IgnoringOwner owner;
        std::vector<uint32_t> slots;
        FillCache(cache, owner, slots);
        for (auto _ : state) {
            cache.Update();
            state.PauseTiming();
            for (const uint32_t slot : slots)
                cache.List().Use(slot);
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * kRecords);
    }
    renderer.Close();
}
BENCHMARK(BM_PatchSlotCacheAge);

} // namespace
