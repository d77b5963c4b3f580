// A burst of 1,024 nodes made and released, from the node pool and from the plain heap: what the
// pool saves when a level's nodes come and go.
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "game/level/GamePools.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kNodes = 1024;

/// The matrix pools that every node takes its world matrix from.
struct NodeMatrices {
    NodeMatrices()
    {
        gData.matrixBuffer1 = &nodes;
        gData.matrixBuffer2 = &frames;
    }
    Mat4x4Buffer_Z nodes;
    Mat4x4Buffer_Z frames;
};

NodeMatrices& Matrices()
{
    static NodeMatrices matrices;
    return matrices;
}

void PooledNodeBurst(benchmark::State& state)
{
    Matrices();
    std::vector<BaseObject_Z*> nodes(kNodes);
    for (auto _ : state) {
        for (BaseObject_Z*& node : nodes)
            node = PooledNodes::Create();
        benchmark::DoNotOptimize(nodes.data());
        for (BaseObject_Z* node : nodes)
            PooledNodes::Release(node);
    }
    PooledNodes::FreeAll();
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(PooledNodeBurst);

void HeapNodeBurst(benchmark::State& state)
{
    Matrices();
    std::vector<Node_Z*> nodes(kNodes);
    for (auto _ : state) {
        for (Node_Z*& node : nodes)
            node = new Node_Z();
        benchmark::DoNotOptimize(nodes.data());
        for (Node_Z* node : nodes)
            delete node;
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(HeapNodeBurst);

} // namespace
