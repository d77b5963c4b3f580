// The two runs of the race generator: the full one of "GenerateMissioN" and the debug one.

#include "game/ai/RaceGeneration.h"

#include "worldgen/roads/StockATVs.h"
#include "worldgen/terrain/BajaRoutes.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <cstdio>

namespace {

// Both runs reseed with this value, so the same world and the same order of draws give the same
// races.
constexpr uint32_t kRandomSeed = 666;

// A race kind and the drive measure its routes are searched under.
struct KindMeasure {
    int32_t kind;
    int32_t measure;
};

constexpr KindMeasure kHomeKinds[] = {{17, 25}, {14, 19}, {9, 17}, {10, 20}, {0, 8},  {1, 9},
                                      {2, 10},  {5, 13},  {6, 14}, {18, 26}, {19, 27}};
constexpr KindMeasure kCircuitKinds[] = {{22, 19}, {23, 17}, {24, 22}, {25, 10}};
constexpr KindMeasure kClassKinds[] = {{14, 19}, {13, 18}, {9, 17},  {10, 20}, {0, 8},   {1, 9},
                                       {2, 10},  {15, 22}, {16, 23}, {8, 16},  {3, 11},  {4, 12},
                                       {5, 13},  {6, 14},  {12, 24}, {17, 25}, {18, 26}};
// Read in parallel with kClassCount: entry i pairs a distance limit with the count asked for per
// kind, so both arrays need the same length as the loop that reads them.
constexpr float kClassMaximum[8] = {1500.0f, 2000.0f, 2500.0f, 3000.0f, 4000.0f, 5000.0f, 7000.0f, 10000.0f};
constexpr int32_t kClassCount[8] = {50, 25, 15, 10, 5, 4, 3, 2};

void Grid(RaceGeneratorContext& context, RaceCandidateList& list, float spacing)
{
    BuildCandidateGrid(context, list, spacing);
    ShuffleCandidates(list);
}

// Appends the baja races; without a generated world it does nothing and draws nothing.
void GenerateBaja(RaceGeneratorContext& context, RaceDescArray& races)
{
    if (context.world == nullptr)
        return;
    // The generator only appends, so the growth of the list is the number to log.
    const size_t before = races.size();
    BajaTerrain terrain{context.world->MainContext(), context.world};
    GenerateBajaRaces(races, terrain, context.random, SharedBajaDirections());
    char line[96];
    std::snprintf(line, sizeof line, "Added %d races: %s", int(races.size() - before), RaceKindName(RaceDesc::kBajaKind));
    context.Log(line);
}

} // namespace

// Fills the race list in a fixed order. All stages draw from one generator, so moving, adding or
// removing a stage changes the races of those after it.
void GenerateMissions(RaceGeneratorContext& context)
{
    RaceDescArray& races = *context.races;
    races.clear();
    // The memos hold results from the previous run's roads and fields and must not outlive it.
    context.pairRoutes.clear();
    context.wholeRoadMeasures.clear();
    context.heights.clear();
    context.random.Seed(kRandomSeed);
    RaceCandidateList starts;
    RaceCandidateList ends;
    // The ends come before the starts, which fixes the draws each list gets.
    BuildHomeEndCandidates(context, ends);
    ShuffleCandidates(ends);
    BuildHomeStartCandidates(context, starts);
    ShuffleCandidates(starts);
    // Two passes over the kinds, asking for one race each time, mix the kinds in the list instead
    // of grouping them.
    for (int pass = 0; pass < 2; ++pass) {
        for (const KindMeasure& k : kHomeKinds)
            GeneratePointToPointRaces(context, races, starts, ends, 1, k.kind, k.measure, 2000.0f, 1000.0f);
    }
    Grid(context, starts, 750.0f);
    ends.Clear();
    Grid(context, ends, 1000.0f);
    GenerateDirtTrackRaces(context, races);
    for (const KindMeasure& k : kCircuitKinds)
        GenerateCircuitRaces(starts, context, races, k.kind, k.measure);
    Grid(context, starts, 1500.0f);
    ends.Clear();
    Grid(context, ends, 1500.0f);
    for (int i = 0; i < 8; ++i) {
        // The last argument closes in on the maximum as that grows: 2000 gives 1500, 10000 gives
        // 9900.
        const float maximum = kClassMaximum[i];
        for (const KindMeasure& k : kClassKinds)
            GeneratePointToPointRaces(context, races, starts, ends, kClassCount[i], k.kind, k.measure, maximum,
                                      maximum - 1000000.0f / maximum);
    }
    AssignRaceWeather(races);
    // Comes after the weather pass, which therefore does not touch the baja races.
    GenerateBaja(context, races);
    SetSmugglingScenario(races);
    AssignRandomScenarios(context, races);
    // This first setup is needed for needsCheckpoints, which the next pass reads.
    SetupRaceScenario(races);
    AddCheckpointsAlongRoute(context, races);
    SetRaceOrientations(context, races);
    SetRaceLengths(context, races);
    // The lengths have only now been measured along the checkpoints, so the timers are worked out
    // again from them.
    SetupRaceScenario(races);
    starts.Free();
    ends.Free();
}

void GenerateMissionsDebug(RaceGeneratorContext& context)
{
    RaceDescArray& races = *context.races;
    races.clear();
    context.pairRoutes.clear();
    context.wholeRoadMeasures.clear();
    context.heights.clear();
    context.random.Seed(kRandomSeed);
    RaceCandidateList starts;
    RaceCandidateList ends;
    Grid(context, starts, 1500.0f);
    Grid(context, ends, 1500.0f);
    if (context.dirtTracks != nullptr)
        context.dirtTracks->SetUpDefaultParks();
    GenerateDirtTrackRaces(context, races);
    AssignRaceWeather(races);
    // Measured before the setup here, so that its single pass already has lengths for the timers.
    SetRaceLengths(context, races);
    SetSmugglingScenario(races);
    AssignRandomScenarios(context, races);
    SetupRaceScenario(races);
    AddCheckpointsAlongRoute(context, races);
    SetRaceOrientations(context, races);
    starts.Free();
    ends.Free();
}
