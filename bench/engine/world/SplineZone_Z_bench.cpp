// Polygon lookups of a zone of 32 × 32 squares with a lookup grid of 16 × 16 cells, at points
// spread over the zone: the camera zone asks this for its target every frame.

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/world/SplineZone_Z.h"
#include "tools/payloads/ZonePayload.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_FindPolygonAt(benchmark::State& state)
{
    std::vector<ZoneShape> shapes;
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x) {
            const float x0 = static_cast<float>(x) * 10.0f;
            const float z0 = static_cast<float>(z) * 10.0f;
            shapes.push_back({{{x0, 0, z0}, {x0 + 10, 0, z0}, {x0 + 10, 0, z0 + 10}, {x0, 0, z0 + 10}}, 5.0f});
        }
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    WriteZonePayload(w, BuildZone(shapes, 16, 16));
    SplineZone_Z zone;
    ByteReader reader(bytes.data(), bytes.size());
    zone.Load(reader);

    uint32_t seed = 1;
    int32_t found = 0;
    for (auto _ : state) {
        seed = seed * 214013u + 2531011u;
        const float x = static_cast<float>((seed >> 16) % 3200) * 0.1f;
        const float z = static_cast<float>((seed >> 4) % 3200) * 0.1f;
        int32_t polygon = -1;
        found += zone.FindPolygonAt({x, 0.0f, z}, polygon) ? 1 : 0;
        benchmark::DoNotOptimize(polygon);
    }
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_FindPolygonAt);

} // namespace
