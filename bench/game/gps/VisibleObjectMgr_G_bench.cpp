// The registry's frame with 300 entries reported by one container, placed on a flat ground around
// a player that drives along +x (a few entries cross the 1000 m boundary or move each frame).

#include "game/gps/VisibleObjectContainer.h"
#include "game/gps/VisibleObjectMgr_G.h"

#include <benchmark/benchmark.h>

namespace {

class ManyEntries final : public VisibleObjectContainer {
public:
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float) override
    {
        for (uint32_t i = 0; i < 300; ++i) {
            VisibleObjectMgr_G::VisibleEntry& e = *list.At(list.FindOrAdd(0xE0000000u | i, this)).entry;
            e.position = {static_cast<float>(i) * 10.0f + (i % 10 == 0 ? frame * 0.5f : 0.0f), 0.0f,
                          static_cast<float>(i % 17) * 100.0f};
        }
    }
    const char* Name() const override { return "ManyEntries"; }
    float frame = 0.0f;
};

class FlatGround final : public VisibleObjectMgr_G::Ground {
public:
    float Height(float x, float z) override { return 0.01f * (x + z); }
    Vec3f Normal(float, float) override { return {0.0f, 1.0f, 0.0f}; }
    float BaseHeight(float, float) override { return 0.0f; }
};

void BM_RegistryFrame300Entries(benchmark::State& state)
{
    VisibleObjectMgr_G visible;
    auto* container = new ManyEntries();
    visible.AddContainer(container);
    FlatGround ground;
    Vec3f player(0.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        container->frame += 1.0f;
        player.x += 1.0f;
        visible.RunFrame(0.016f, &ground, player);
    }
    state.counters["entries"] = visible.Entries().Count();
}
BENCHMARK(BM_RegistryFrame300Entries)->Unit(benchmark::kMicrosecond);

} // namespace
