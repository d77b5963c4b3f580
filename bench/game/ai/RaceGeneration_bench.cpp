// The race generator on the race level's road network: the chunk that the build generates from the
// sample generated world (data/GENWORLD/RaceRoads.chunk), loaded once, on that world's fields.

#include "game/ai/RaceGeneration.h"

#include "engine/kernel/ByteReader.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldToolFiles.h"
#include "worldgen/roads/GwRoad_Z.h"

#include "bench/worldgen/terrain/SampleGenWorldBench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

/// The sample generated world and the race level's road network, with a generator context bound
/// to them (its 28 measures registered). Made once for every benchmark of this file.
struct RaceLevelScene {
    WorldToolNodePool nodePool;
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> world;
    std::unique_ptr<GwRoad_Z> network = std::make_unique<GwRoad_Z>();
    std::unique_ptr<GenWorldRaceFields> fields;
    RaceGeneratorContext context;
    bool ready = false;

    RaceLevelScene()
    {
        world = LoadSampleGenWorld(images);
        std::vector<uint8_t> bytes;
        if (!world || !worldtoolfiles::ReadWhole(std::string(RIDGE_SOURCE_DIR) + "/data/GENWORLD/RaceRoads.chunk", bytes))
            return;
        world->MakeLiveForTesting({0.0f, 0.0f, 0.0f});
        ByteReader cursor(bytes.data(), bytes.size());
        if (!network->Load(cursor))
            return;
        fields = std::make_unique<GenWorldRaceFields>(world.get());
        InitRaceGenerator(context, &network->roads, fields.get(), &world->generatedRaces, &world->Zones(),
                          &network->vavParks);
        context.world = world.get();
        context.log = [](const std::string&) {};
        ready = BuildDriveGraphs(context);
    }
};

RaceLevelScene& Scene()
{
    static RaceLevelScene scene;
    return scene;
}

// The passes end with their log lines: the home pass's 22, the dirt tracks' one, the circuits' 4,
// the distance classes' 136 and the Baja races' one; the post passes follow the last.
constexpr const char* kPassNames[] = {"home", "dirt tracks", "circuits", "classes", "baja"};
constexpr int kPassLines[] = {22, 1, 4, 136, 1};

void BM_GenerateMissionsOnTheRaceLevel(benchmark::State& state)
{
    RaceLevelScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("the race level's road network is not built (data/GENWORLD/RaceRoads.chunk)");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> passes(std::size(kPassNames) + 1, 0.0);
    for (auto _ : state) {
        std::vector<Clock::time_point> lines;
        const Clock::time_point start = Clock::now();
        scene.context.log = [&lines](const std::string&) { lines.push_back(Clock::now()); };
        GenerateMissions(scene.context);
        const Clock::time_point end = Clock::now();
        Clock::time_point from = start;
        size_t at = 0;
        for (size_t p = 0; p < std::size(kPassNames) && at < lines.size(); ++p) {
            at = std::min(lines.size(), at + static_cast<size_t>(kPassLines[p]));
            passes[p] += std::chrono::duration<double>(lines[at - 1] - from).count();
            from = lines[at - 1];
        }
        passes.back() += std::chrono::duration<double>(end - from).count();
        benchmark::DoNotOptimize(scene.world->generatedRaces.data());
    }
    for (size_t p = 0; p < std::size(kPassNames); ++p)
        state.counters[std::string(kPassNames[p]) + " s"] = benchmark::Counter(passes[p], benchmark::Counter::kAvgIterations);
    state.counters["post s"] = benchmark::Counter(passes.back(), benchmark::Counter::kAvgIterations);
    state.counters["races"] = double(scene.world->generatedRaces.size());
}
BENCHMARK(BM_GenerateMissionsOnTheRaceLevel)->Unit(benchmark::kSecond)->Iterations(1);

// The jittered grids around home: some 1.7 and 6.4 million points with their draws.
void BM_BuildHomeCandidates(benchmark::State& state)
{
    RaceLevelScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("the race level's road network is not built");
        return;
    }
    RaceCandidateList list;
    for (auto _ : state) {
        if (state.range(0) == 0)
            BuildHomeStartCandidates(scene.context, list);
        else
            BuildHomeEndCandidates(scene.context, list);
        benchmark::DoNotOptimize(list.Count());
    }
    state.counters["candidates"] = list.Count();
}
BENCHMARK(BM_BuildHomeCandidates)->Arg(0)->Arg(1)->ArgNames({"end"})->Unit(benchmark::kMillisecond);

// One pair's route, direction check and score (its route searched anew each time).
void BM_EvaluateRace(benchmark::State& state)
{
    RaceLevelScene& scene = Scene();
    if (!scene.ready) {
        state.SkipWithError("the race level's road network is not built");
        return;
    }
    RaceCandidateList starts;
    BuildHomeStartCandidates(scene.context, starts);
    if (starts.Count() == 0) {
        state.SkipWithError("no start near home");
        return;
    }
    const Vec3f start = starts.At(starts.First()).position;
    const Vec3f end{start.x + 1500.0f, 0.0f, start.z};
    Vec3f snapped = end;
    const uint8_t types[] = {12, 11, 9, 8};
    SnapToNearestRoad(scene.context, 4, types, snapped);
    float score = 0.0f;
    for (auto _ : state) {
        scene.context.pairRoutes.clear();
        scene.context.wholeRoadMeasures.clear();
        scene.context.heights.clear();
        benchmark::DoNotOptimize(CheckStartDirections(scene.context, start, snapped));
        benchmark::DoNotOptimize(EvaluateRace(scene.context, start, snapped, 24, score));
    }
    state.counters["score"] = score;
}
BENCHMARK(BM_EvaluateRace)->Unit(benchmark::kMicrosecond);

} // namespace
