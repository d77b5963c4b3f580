// One frame of the surface caches' upkeep: ageing every used slot, then trimming the lists.

#include "engine/render/Renderer_Z.h"
#include "platform/modules/HFieldSlotCache.h"
#include "platform/resources/PatchSlotCache.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCachedParts = 10000;

class IgnoringSlotOwner : public SurfaceSlotOwner {
public:
    void ForgetSlot(uint32_t, uint16_t) override {}
};

template <class Payload>
void FillList(SurfaceSlotList<Payload>& list, SurfaceSlotOwner& owner, int parts)
{
    for (int i = 0; i < parts; ++i)
        list.Take(&owner, static_cast<uint16_t>(i));
}

template <class Payload>
void UseAll(SurfaceSlotList<Payload>& list)
{
    for (uint32_t slot = 0; slot < list.Total(); ++slot)
        if (list.Slot(slot).part != SurfaceSlot::kFree)
            list.Use(slot);
}

// 10,000 parts in cache A and 10,000 in cache B (half in each list); the owners draw every part
// each frame, so nothing is released and the frame's cost is the walk over every used slot.
void BM_SurfaceCachesAgeAndTrim(benchmark::State& state)
{
    Renderer_Z renderer;
    IgnoringSlotOwner owner;
    {
        PatchSlotCache a(renderer);
        HFieldSlotCache b(renderer);
        FillList(a.List(), owner, kCachedParts);
        FillList(b.List(0), owner, kCachedParts / 2);
        FillList(b.List(1), owner, kCachedParts / 2);
        for (auto _ : state) {
            a.Update();
            b.Update();
            state.PauseTiming();
            UseAll(a.List());
            UseAll(b.List(0));
            UseAll(b.List(1));
            state.ResumeTiming();
        }
        state.SetItemsProcessed(state.iterations() * 2 * kCachedParts);
    }
    renderer.Close();
}
BENCHMARK(BM_SurfaceCachesAgeAndTrim);

} // namespace
