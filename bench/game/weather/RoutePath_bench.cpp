/*
 * Times a projection query against a path built once before the timed loop. The query point slides
 * along x beside the winding path and starts over at the end, so successive iterations have
 * different nearest segments.
 */
#include "game/weather/RoutePath.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Project on a winding path of 1000 points 10 units apart: every segment is measured.
void BM_RoutePathProject1000(benchmark::State& state)
{
    RoutePath path;
    for (int i = 0; i < 1000; ++i) {
        const float t = static_cast<float>(i) * 0.01f;
        path.AddPoint(Vec3f(10.0f * static_cast<float>(i), 5.0f * std::sin(t), 300.0f * std::sin(3.0f * t)));
    }
    float x = 0.0f;
    for (auto _ : state) {
        // Wraps only after passing the last point at 9990.
        x = x > 9990.0f ? 0.0f : x + 7.3f;
        float along = 0.0f;
        Vec3f nearest;
        benchmark::DoNotOptimize(path.Project(Vec3f(x, 0.0f, 50.0f), along, nearest));
        benchmark::DoNotOptimize(along);
    }
}
BENCHMARK(BM_RoutePathProject1000)->Unit(benchmark::kMicrosecond);

} // namespace
