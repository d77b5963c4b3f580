// The patch cache full: 65,000 records in use, the most its 16-bit slots can name. The fetch of every
// record as a frame's draws do, and one frame's ageing of them all. Items are records.

#include "engine/render/Renderer_Z.h"
#include "platform/resources/PatchSlotCache.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr uint32_t kRecords = 65000;

class IgnoringOwner : public SurfaceSlotOwner {
public:
    void ForgetSlot(uint32_t, uint16_t) override {}
};

// A patch cache with kRecords records in use; the renderer outlives the cache.
struct FullCache {
    FullCache()
    {
        for (uint32_t i = 0; i < kRecords; ++i)
            slots.push_back(cache->List().Take(&owner, static_cast<uint16_t>(i % PatchSlotCache::kBlockSize)));
    }
    ~FullCache()
    {
        cache.reset();
        renderer.Close();
    }
    void UseAll()
    {
        for (const uint32_t slot : slots)
            cache->List().Use(slot);
    }

    Renderer_Z renderer;
    std::unique_ptr<PatchSlotCache> cache = std::make_unique<PatchSlotCache>(renderer);
    IgnoringOwner owner;
    std::vector<uint32_t> slots;
};

void BM_PatchSlotCacheFetch(benchmark::State& state)
{
    FullCache full;
    SurfaceSlotList<PatchElement>& list = full.cache->List();
    for (auto _ : state) {
        for (const uint32_t slot : full.slots) {
            list.Use(slot);
            benchmark::DoNotOptimize(&list.PayloadOf(slot));
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PatchSlotCacheFetch);

// Every record was fetched since the last update, so none is released: the cost is the walk.
void BM_PatchSlotCacheAge(benchmark::State& state)
{
    FullCache full;
    for (auto _ : state) {
        full.cache->Update();
        state.PauseTiming();
        full.UseAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PatchSlotCacheAge);

} // namespace
