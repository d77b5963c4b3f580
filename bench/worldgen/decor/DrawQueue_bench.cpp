/*
 * Measures the draw command queue under two loads. In the first, one thread posts while the timed
 * thread drains; in the second, a single thread posts a whole batch with the clock stopped and
 * times only the drain that executes it. Each round starts from fresh state: the first benchmark
 * builds a new queue, the second empties its queue after draining.
 */
#include "engine/render/WorldPrimitive.h"
#include "worldgen/terrain/DrawCommandQueue.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

// A poster thread against the main thread's drain, through the 256-command limit.
void BM_DrawQueuePostAndDrainOnTwoThreads(benchmark::State& state)
{
    constexpr int kPosts = 20000;
    for (auto _ : state) {
        DrawCommandQueue queue;
        queue.SetCommandLimit(256);
        queue.SetRoomSleep([] { std::this_thread::yield(); });
        std::atomic<bool> done{false};
        std::thread poster([&] {
            for (int i = 0; i < kPosts; ++i)
                queue.Post(DrawCommandQueue::Kind::Show, 1);
            done = true;
        });
        while (!done.load())
            queue.ConsumeDrawCommands();
        poster.join();
        // The poster can add commands after the last drain in the loop and before done is seen, so
        // one more drain after the join picks up the remainder.
        queue.ConsumeDrawCommands();
    }
    state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_DrawQueuePostAndDrainOnTwoThreads)->Unit(benchmark::kMillisecond);

// 5000 creates of one-triangle primitives executed into the primitive set, then emptied.
void BM_DrawQueueExecutesFiveThousandCreates(benchmark::State& state)
{
    constexpr int kCreates = 5000;
    DrawCommandQueue queue;
    // All 5000 posts are made on this thread before it drains, so the limit has to hold the full
    // batch.
    queue.SetCommandLimit(kCreates);
    queue.SizeDrawItems(5888);
    PrimitiveBuild build;
    for (int v = 0; v < 3; ++v)
        build.mesh.vertices[build.mesh.vertices.Take()].position[v] = 1.0f;
    BuildTriangle& t = build.mesh.triangles[build.mesh.triangles.Take()];
    t.index[0] = 1;
    t.index[1] = 2;
    t.index[2] = 3;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kCreates; ++i) {
            PrimitiveBuild one;
            FinishPrimitiveBuild(one, build.mesh, 30, static_cast<uint16_t>(i % 20), 0, nullptr);
            queue.PostCreate(one.primitive);
        }
        state.ResumeTiming();
        queue.ConsumeDrawCommands();
        state.PauseTiming();
        queue.EmptyAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCreates);
}
BENCHMARK(BM_DrawQueueExecutesFiveThousandCreates)->Unit(benchmark::kMillisecond);

} // namespace
