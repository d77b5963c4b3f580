/*
 * Times the sweep that reduces a view outline by a set of wall segments, on input that is the same
 * in every run. The outline and the walls are prepared once, and each iteration sweeps a new copy
 * of the walls.
 */
#include "engine/world/Occluder_Z.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

// Half the view's width per unit of depth: at 200 units the far edge runs from about -93.3 to
// 93.3.
constexpr float kTanX = 0.46630766f;
constexpr float kFar = 200.0f;

// Level camera at the origin looking along +z out to 200 units.
ViewOutline LevelOutline()
{
    OcclusionView view;
    view.eye = Vec3f(0.0f, 1.7f, 0.0f);
    view.lookAt = Vec3f(0.0f, 1.7f, 10.0f);
    view.farLimit = kFar;
    view.corners[4] = Vec3f(-kTanX * kFar, 1.7f, kFar);
    view.corners[7] = Vec3f(kTanX * kFar, 1.7f, kFar);
    ViewOutline outline;
    Occluder_Z::BuildOutline(view, outline);
    return outline;
}

// 511 short walls scattered over the view at every depth, from a fixed sequence.
std::vector<OccludingSegment> ScatteredWalls()
{
    std::vector<OccludingSegment> walls;
    uint32_t state = 1;
    // Gives a value from 0 up to but not including 1. From state 1 the next state is 2745024,
    // whose upper bits are 41, so the first value is 41 / 32768.
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return static_cast<float>((state >> 16) & 0x7FFF) / 32768.0f;
    };
    while (walls.size() < Occluder_Z::kMaxWalls - 1) {
        const float z = 10.0f + next() * 180.0f;
        // Scaling by z keeps each wall's centre between the view's side lines at its depth.
        const float x = (next() * 2.0f - 1.0f) * kTanX * z;
        const float half = 1.0f + next() * 4.0f;
        walls.push_back(OccludingSegment{Vec2f(x - half, z), Vec2f(x + half, z + next() - 0.5f), 0.0f, 0.0f});
    }
    return walls;
}

void BM_OccluderSweep511Walls(benchmark::State& state)
{
    const ViewOutline outline = LevelOutline();
    const std::vector<OccludingSegment> walls = ScatteredWalls();
    std::vector<OccludingSegment> work;
    // Room for the walls and an outline's points, so the assignment in the loop reuses this
    // storage.
    work.reserve(walls.size() + ViewOutline::kMaxPoints);
    ViewOutline out;
    for (auto _ : state) {
        // This copy is part of the measured time.
        work = walls;
        benchmark::DoNotOptimize(Occluder_Z::SweepVisibleOutline(out, outline, work));
        benchmark::DoNotOptimize(out.count);
    }
}
BENCHMARK(BM_OccluderSweep511Walls);

} // namespace
