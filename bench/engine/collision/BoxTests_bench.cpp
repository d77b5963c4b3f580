#include "bench/engine/collision/RandomShapes.h"
#include "engine/collision/BoxTests.h"

// The separating-axis test of two oriented boxes, as the broad phase runs it per candidate.
static void BM_OrientedBoxesOverlap(benchmark::State& state)
{
    const RandomShapes shapes;
    for (auto _ : state) {
        int touching = 0;
        for (int i = 0; i < RandomShapes::kPairs; ++i)
            touching += OrientedBoxesOverlap(shapes.boxes[i], shapes.otherBoxes[i]) ? 1 : 0;
        benchmark::DoNotOptimize(touching);
    }
    RandomShapes::CountPairs(state);
}
BENCHMARK(BM_OrientedBoxesOverlap);
