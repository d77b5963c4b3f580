/*
 * Times mesh decor at three levels: scattering single cells, running the road pass for one object,
 * and registering and releasing shared instances. The first two use a world that loads the global
 * mesh rules when built and frees them when destroyed, so two such worlds must not overlap. Rounds
 * that place instances release them and then drain the draw queue, so commands do not pile up.
 */
#include "bench/worldgen/decor/DecorBenchWorld.h"
#include "engine/render/WorldPrimitive.h"
#include "tools/worldtool/RoadText.h"
#include "worldgen/decor/DecorKinds.h"
#include "worldgen/decor/MeshInstances.h"
#include "worldgen/decor/MeshPlacement.h"
#include "worldgen/decor/MeshRules.h"
#include "worldgen/roads/StockRoads.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

bool AcceptEverySphere(float, float, float, float)
{
    return true;
}

// Finds every name and sizes it by its first letter alone: BIG gets 12, SMALL gets 1, and so do
// road rule names that do not start with B. The name must not be null.
MeshLibraryEntry BenchLibrary(const char* name, NameKey_Z)
{
    MeshLibraryEntry entry;
    entry.found = true;
    entry.radius = entry.extent = name[0] == 'B' ? 12.0f : 1.0f;
    return entry;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadSource(const char* relative)
{
    std::ifstream in(std::string(RIDGE_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A decor context with 16 scattered rules a list and the sample road rules loaded.
struct MeshBenchWorld : DecorBenchWorld {
    MeshBenchWorld()
    {
        context->placementPredicate = &AcceptEverySphere;
        std::string scattered;
        for (int i = 0; i < 16; ++i)
            scattered += std::string("AddMesh: ") + (i % 2 ? "BIG" : "SMALL") + " Probability30 GroundNormal\n";
        const std::string roads = ReadSource("data/AutoMesh/RoadMesh.txt");
        GlobalMeshRules().Load(&scattered, &roads, &BenchLibrary);
    }
    ~MeshBenchWorld() { FreeMeshRules(); }
};

void BM_ScatterMeshCell(benchmark::State& state)
{
    MeshBenchWorld world;
    const int list = static_cast<int>(state.range(0));
    const float step = list == 0 ? 20.0f : 50.0f;
    MeshCell slot;
    int32_t ix = 0;
    for (auto _ : state) {
        // The low ten bits of ix are one cell coordinate and the remaining bits the other, so each
        // iteration visits a new cell: ix 1025 gives (1, 1).
        ScatterMeshCell(*world.context, GlobalMeshRules(), list, slot, ix & 1023, ix >> 10, step);
        benchmark::DoNotOptimize(slot.ruleIndex);
        ++ix;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScatterMeshCell)->Arg(0)->Arg(1);

// The road pass of an object of 192 over the junction of the sample roads.
void BM_MeshRoadPassOnTheSampleRoads(benchmark::State& state)
{
    MeshBenchWorld world;
    std::istringstream lines(ReadSource("data/SampleRoads.DPC.txt"));
    std::string text;
    // Reads only the comment block at the head of the file, stopping at the first line without two
    // leading slashes. Lines with three spaces after the slashes hold road text and lose those
    // five characters; the other comment lines are skipped.
    for (std::string line; std::getline(lines, line) && line.rfind("//", 0) == 0;)
        if (line.rfind("//   ", 0) == 0)
            text += line.substr(5) + "\n";
    RoadText roads;
    std::string error;
    StockRoads store;
    if (!roads.Parse(text, "SampleRoads", error) || !roads.BuildStore(store).empty()) {
        state.SkipWithError("the sample road text does not build");
        return;
    }
    world.context->Road().roads = &store;
    cA_MeshObject object;
    object.SetContext(*world.context);
    object.size = 192.0f;
    object.position[0] = 96.0f;
    object.position[2] = 96.0f;
    for (auto _ : state) {
        MeshRoadPass(*world.context, GlobalMeshRules(), object);
        object.ReleaseInstances();
        world.context->DrawQueue().ConsumeDrawCommands();
    }
    // The store is declared after the world and so destroyed before it; the context must drop its
    // pointer first.
    world.context->Road().roads = nullptr;
}
BENCHMARK(BM_MeshRoadPassOnTheSampleRoads);

// Registrations of 256 meshes, each shared by a second user, then every release.
void BM_MeshInstanceChurn(benchmark::State& state)
{
    DecorBenchWorld world;
    cA_MeshObject first;
    cA_MeshObject second;
    first.SetContext(*world.context);
    second.SetContext(*world.context);
    // One thread posts and drains: the queue must hold a whole round.
    world.context->DrawQueue().SetCommandLimit(4096);
    for (auto _ : state) {
        for (int i = 0; i < 256; ++i) {
            // A 16 by 16 grid, 7 units apart: i = 17 gives x 7 and z 7.
            const float position[4] = {static_cast<float>(i % 16) * 7.0f, 0.0f, static_cast<float>(i / 16) * 7.0f, 1.0f};
            PlaceMesh(*world.context, first, static_cast<uint16_t>(i & 7), position, 1.0f, Quat(), 0xFFFFFFFFu);
            PlaceMesh(*world.context, second, static_cast<uint16_t>(i & 7), position, 1.0f, Quat(), 0xFFFFFFFFu);
        }
        first.ReleaseInstances();
        second.ReleaseInstances();
        world.context->DrawQueue().ConsumeDrawCommands();
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_MeshInstanceChurn);

} // namespace
