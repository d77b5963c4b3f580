#include "bench/engine/collision/RandomShapes.h"
#include "engine/collision/OverlapTests.h"

// Bounding spheres against boxes, as culling runs them per object.
static void BM_SphereTouchesBox(benchmark::State& state)
{
    const RandomShapes shapes;
    for (auto _ : state) {
        int touching = 0;
        for (int i = 0; i < RandomShapes::kPairs; ++i)
            touching += SphereTouchesBox(shapes.boxes[i], shapes.spheres[i]) ? 1 : 0;
        benchmark::DoNotOptimize(touching);
    }
    RandomShapes::CountPairs(state);
}
BENCHMARK(BM_SphereTouchesBox);

// Segments against boxes, the slab test that placement and thrown objects run.
static void BM_SegmentTouchesBox(benchmark::State& state)
{
    const RandomShapes shapes;
    for (auto _ : state) {
        int touching = 0;
        for (int i = 0; i < RandomShapes::kPairs; ++i)
            touching += SegmentTouchesBox(shapes.boxes[i], shapes.segments[i]) ? 1 : 0;
        benchmark::DoNotOptimize(touching);
    }
    RandomShapes::CountPairs(state);
}
BENCHMARK(BM_SegmentTouchesBox);
