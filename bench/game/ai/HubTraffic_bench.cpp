// One frame's hub traffic pass with 32 active items, each driving the circuit of a square ring of
// four roads (500 units a side) around the player, offered to five candidate slots.

#include "game/ai/HubElement.h"
#include "game/ai/HubTraffic.h"
#include "game/ai/HubTrafficLinks.h"
#include "worldgen/roads/RoadGraph.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

/// Five candidate slots that keep the nearest offers; no vehicle is ever realized.
class BenchHubSlots : public HubTrafficSlots {
public:
    // Scans for the largest stored distance that is at least x and overwrites it, so the five
    // smallest offers remain. With {10, 40, 20, 40, 30} and x = 25, value rises to 40 at slot 1,
    // slot 3 ties and wins through >=, and 25 goes into slot 3. When x exceeds all five, nothing
    // changes and -1 comes back.
    int32_t OfferCandidate(float x) override
    {
        int32_t largest = -1;
        float value = x;
        for (int32_t k = 0; k < 5; ++k)
            if (candidates[k] >= value)
                value = candidates[largest = k];
        if (largest >= 0)
            candidates[largest] = x;
        return largest;
    }
    void TakeHubCandidate(int32_t, HubTrafficItem&) override {}
    void RemoveVehicle(int32_t) override {}
    void SetVehicleDistance(int32_t, float) override {}
    bool GetVehiclePosition(int32_t, Vec3f&) override { return false; }
    PhysicObj_Z* GetVehicleBody(int32_t) override { return nullptr; }
    float candidates[5] = {1e24f, 1e24f, 1e24f, 1e24f, 1e24f};
};

void BM_HubTrafficPassWith32ActiveItems(benchmark::State& state)
{
    auto store = std::make_unique<StockRoads>();
    const Vec2f corners[4] = {{0, 0}, {500, 0}, {500, 500}, {0, 500}};
    for (int32_t i = 0; i < 4; ++i) {
        // The modulo closes the ring: the last road runs from (0, 500) back to (0, 0).
        Vec2f points[2] = {corners[i], corners[(i + 1) % 4]};
        int32_t count = 2;
        store->AddRoad(points, count, 6);
    }
    store->BuildGrid(true);
    store->LinkJunctions();
    auto graph = std::make_unique<RoadGraph>();
    graph->Bind(store.get());
    HubTraffic traffic;
    HubElement element;
    element.rect[0] = element.rect[1] = -100.0f;
    element.rect[2] = element.rect[3] = 600.0f;
    for (int32_t i = 0; i < HubTraffic::kMaxActive; ++i)
        traffic.Add(i % 4, i, element, nullptr);
    traffic.RebuildGridIfDirty();
    BenchHubSlots slots;
    const HubTrafficFrame frame{graph.get(), Vec3f(250.0f, 0.0f, 250.0f), &slots};
    Time40_Z clock;
    clock.Set(1000000);
    // One untimed pass first, so that work done only on the first pass stays out of the measured
    // loop.
    traffic.UpdateHubVehicles(frame, clock, 0.033f);
    for (auto _ : state) {
        clock.AddSeconds(0.033f);
        // Offers can only lower the stored values, so without this reset the slots would keep
        // earlier frames' nearest distances and turn away farther offers of this one.
        for (float& c : slots.candidates)
            c = 1e24f;
        traffic.UpdateHubVehicles(frame, clock, 0.033f);
        benchmark::ClobberMemory();
    }
    state.counters["active"] = float(traffic.ActiveCount());
}
BENCHMARK(BM_HubTrafficPassWith32ActiveItems)->Unit(benchmark::kMicrosecond);

} // namespace
