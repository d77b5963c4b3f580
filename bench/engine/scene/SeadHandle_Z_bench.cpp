/*
 * Times rectangle queries and relinking on a grid filled with nodes from a fixed pseudo-random
 * sequence, so each run works on the same scene. The scene owns the nodes, the grid and the matrix
 * pools that gData points to, and each benchmark builds its own.
 */
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/SeadHandle_Z.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace {

/// 10,000 nodes of radius 2 to 40 scattered over a 64 × 64 grid of 100-unit cells.
class ScatteredGrid {
public:
    ScatteredGrid()
    {
        gData.matrixBuffer1 = &nodePool;
        gData.matrixBuffer2 = &framePool;
        grid.Init(0.0f, 0.0f, 0, 6400.0f, 6400.0f, 64, 64, 100.0f, 100.0f);
        uint32_t state = 12345;
        for (int i = 0; i < 10000; ++i) {
            Node_Z& node = nodes.emplace_back();
            // Braced initialisers are evaluated left to right, so x, z and the radius take
            // successive values of the sequence in a fixed order.
            node.bounds = Sphere{{Next(state) * 6400.0f, 0.0f, Next(state) * 6400.0f}, 2.0f + Next(state) * 38.0f};
            grid.LinkNode(node.displaySeadEntry, node, node.displaySeadRect);
        }
    }
    ~ScatteredGrid()
    {
        // Nodes are destroyed while the pools are still reachable through gData; only then are the
        // pointers cleared.
        nodes.clear();
        gData.matrixBuffer1 = nullptr;
        gData.matrixBuffer2 = nullptr;
    }

    // Advances the caller's state and returns a value from 0 up to, but not including, 1, made
    // from bits 16 to 30. From state 1 the next state is 2745024, whose shifted value 41 gives
    // about 0.00125.
    static float Next(uint32_t& state)
    {
        state = state * 214013u + 2531011u;
        return static_cast<float>((state >> 16) & 0x7FFF) / 32768.0f;
    }

    Mat4x4Buffer_Z nodePool;
    Mat4x4Buffer_Z framePool;
    SeadHandle_Z grid;
    // The nodes stay at fixed addresses while the deque grows, as the grid is given references to
    // them during filling.
    std::deque<Node_Z> nodes;
};

} // namespace

// A square query of the given side at scattered places, then its marks cleared, as the
// collision queries do every frame.
static void BM_GridRectangleQuery(benchmark::State& state)
{
    ScatteredGrid scene;
    const float side = static_cast<float>(state.range(0));
    SeadResult results[1024];
    uint32_t random = 777;
    int64_t found = 0;
    for (auto _ : state) {
        // Scaling by 6400 - side keeps the whole square on the grid: for side 300 the corner stays
        // below 6100.
        const float x = ScatteredGrid::Next(random) * (6400.0f - side);
        const float z = ScatteredGrid::Next(random) * (6400.0f - side);
        SeadQuery query(results, 1024, Node_Z::kQueryable, Node_Z::kHidden, 2);
        found += GrowSeadQueryRect(scene.grid, query, x, z, x + side, z + side);
        ClearSeadQueryMarks(query);
    }
    state.counters["nodes/query"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GridRectangleQuery)->Arg(20)->Arg(300);

// A node moving across cell borders: unlink and relink of its entries.
static void BM_GridRelinkMovingNode(benchmark::State& state)
{
    ScatteredGrid scene;
    Node_Z& node = scene.nodes.front();
    float x = 100.0f;
    for (auto _ : state) {
        // The centre goes from 100 in steps of 37 up to 6020, then back to 100. With 100-unit
        // cells it crosses a border every two or three steps, so steps with and without a change
        // of cell are both timed.
        x = x > 6000.0f ? 100.0f : x + 37.0f;
        node.bounds.centre.x = x;
        scene.grid.LinkNode(node.displaySeadEntry, node, node.displaySeadRect);
    }
}
BENCHMARK(BM_GridRelinkMovingNode);
