// A burst of 1,024 nodes made and released, from the node pool and from the plain heap: what the
// pool saves when a level's nodes come and go.
#include "game/module/GamePools.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kNodes = 1024;

void PooledNodeBurst(benchmark::State& state)
{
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
