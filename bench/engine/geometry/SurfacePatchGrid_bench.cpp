#include "engine/geometry/SurfacePatchGrid.h"
#include "engine/geometry/Surface_Z.h"
#include "engine/physics/ColSurfaceCache_Z.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A surface of count faces sharing one gently bent square patch: enough for the cache to
// work on, without a big file.
void MakeBentFaces(Surface_Z& s, int count)
{
    for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k);
        s.points.Add(Vec3f(std::cos(a) * 3.0f, std::sin(a * 0.7f), std::sin(a) * 3.0f));
    }
    s.corners.Add(SurfaceEdge{0, 3, 1, 2});
    s.corners.Add(SurfaceEdge{3, 6, 4, 5});
    s.corners.Add(SurfaceEdge{9, 6, 8, 7});
    s.corners.Add(SurfaceEdge{9, 0, 10, 11});
    SurfaceFace face;
    face.flags = 1 << 3;
    for (uint16_t k = 0; k < 4; ++k)
        face.edges[k] = k;
    for (int i = 0; i < count; ++i)
        s.faces.Add(face);
}

} // namespace

// The collision queries fetch a face's grid per query. A working set of 40 faces fits the 50
// slots (every fetch after the first pass is a lookup and a relink); one of 60 faces, taken
// in turn, always finds its grid evicted (every fetch tessellates the patch again).
static void BM_GetSurfacePatchGrid(benchmark::State& state)
{
    const int faces = static_cast<int>(state.range(0));
    ColSurfaceCache_Z cache;
    Surface_Z surface;
    MakeBentFaces(surface, faces);
    for (auto _ : state) {
        for (int face = 0; face < faces; ++face)
            benchmark::DoNotOptimize(GetSurfacePatchGrid(cache, surface, static_cast<uint16_t>(face)));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * faces);
    state.counters["per_fetch"] =
        benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // No slot may name the surface once it is gone.
    cache.InvalidateAll();
}
BENCHMARK(BM_GetSurfacePatchGrid)->Arg(40)->Arg(60);
