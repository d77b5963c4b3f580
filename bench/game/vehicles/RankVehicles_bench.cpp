#include "game/vehicles/MVehicle_G.h"
#include "game/vehicles/MVehicle_Manager_G.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The manager's per-frame ranking of a full list: 256 vehicles scattered around the camera, half
// of them behind it.
void BM_RankVehicles(benchmark::State& state)
{
    std::vector<std::unique_ptr<MVehicle_G>> vehicles;
    std::vector<MVehicle_G*> list;
    for (int i = 0; i < 256; ++i) {
        auto& v = *vehicles.emplace_back(std::make_unique<MVehicle_G>());
        v.position = Vec3f(static_cast<float>((i * 37) % 101) - 50.0f, 0.0f, static_cast<float>((i * 53) % 97) - 48.0f);
        list.push_back(&v);
    }
    vehicles[7]->isPlayerVehicle = 1;
    const auto visible = [](const Vec3f& at) { return at.z > -5.0f; };
    for (auto _ : state) {
        RankVehicleList(list.data(), static_cast<uint32_t>(list.size()), Vec3f(), visible);
        benchmark::DoNotOptimize(list[0]->managerRank);
    }
}
BENCHMARK(BM_RankVehicles);

} // namespace
