/*
 * Prepares and releases the context that a race generation run works on, and reads the world's
 * fields for it. InitRaceGenerator comes first: it stores the sources, makes an empty road graph
 * and makes the context current. BuildDriveGraphs then binds that graph to the roads and registers
 * the drive measures, whose graph indices stay -1 until then. ReleaseRaceGenerator drops the
 * graph, so the context needs a new InitRaceGenerator before it can be built again. The current
 * context is one plain pointer shared by these functions, without ownership.
 */
#include "game/ai/RaceGenerator.h"

#include "engine/kernel/Log_Z.h"
#include "engine/maths/Vec4f.h"
#include "worldgen/roads/GwRoad_Z.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/BaseGroundNormal.h"
#include "worldgen/terrain/DecorDensity.h"
#include "worldgen/terrain/DecorObjectParameters.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"
#include "worldgen/terrain/GetWorldAtvParks.h"

namespace {

constexpr uint32_t kGenerationLog = 1;
// The decor's value noise that no ground or decor layer uses: the remoteness of a place.
constexpr int kRemotenessNoise = 20;

// The context initialised last; it is cleared when that context is released or destroyed.
RaceGeneratorContext* current = nullptr;

// The measures in the order they are registered: the road graph's indices then follow it.
constexpr int32_t kRegistrationOrder[RaceGeneratorContext::kMeasureCount] = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 22, 23, 20, 21, 24, 17, 25, 26, 27};

} // namespace

float GenWorldRaceFields::BaseHeight(const Vec3f& p)
{
    // Reads the base field alone, at x and z; the point's y plays no part.
    return world != nullptr ? world->MainContext().Altitude().Source().BaseField().Evaluate(p.x, p.z) : 0.0f;
}

float GenWorldRaceFields::TreeDensity(const Vec3f& p)
{
    return world != nullptr ? EvalGroundFieldWithDensity(world->MainContext(), p) : 0.0f;
}

float GenWorldRaceFields::RockField(const Vec3f& p)
{
    return world != nullptr ? EvalRockyArea(world->MainContext().Parameters(), Vec4f(p.x, p.y, p.z, 1.0f)) : 0.0f;
}

float GenWorldRaceFields::RemotenessField(const Vec3f& p)
{
    return world != nullptr ? world->MainContext().Parameters().NoiseAt(kRemotenessNoise).Sample(p.x, p.z) : 0.0f;
}

RaceGeneratorContext::RaceGeneratorContext()
{
    measures.fill(-1);
}

RaceGeneratorContext::~RaceGeneratorContext()
{
    // Another context may have become current since, and that one must stay.
    if (current == this)
        current = nullptr;
}

size_t RaceGeneratorContext::PairHash::operator()(const std::array<float, 4>& k) const
{
    size_t h = 1469598103934665603ull;
    // Hashes the float values and not their bits, because 0.0 and -0.0 compare equal as keys and
    // so must hash alike. The multiplication makes the order count, so a pair and its reverse
    // normally differ.
    for (float v : k)
        h = (h ^ std::hash<float>()(v)) * 1099511628211ull;
    return h;
}

void RaceGeneratorContext::Log(const std::string& line) const
{
    if (log)
        log(line);
    else
        LogF(kGenerationLog, 0, "%s", line.c_str());
}

void InitRaceGenerator(RaceGeneratorContext& context, const StockRoads* roads, RaceGenFields* fields,
                       RaceDescArray* races, const MapZoneSet* zones, StockATVs* dirtTracks)
{
    // Indices from an earlier graph mean nothing in the new one.
    context.measures.fill(-1);
    context.graph = std::make_unique<RoadGraph>();
    context.world = nullptr;
    context.fields = fields;
    context.races = races;
    context.roads = roads;
    context.zones = zones;
    context.dirtTracks = dirtTracks;
    // The C library's rand also starts as if seeded with 1.
    context.random.Seed(1);
    context.pairRoutes.clear();
    context.wholeRoadMeasures.clear();
    context.heights.clear();
    current = &context;
}

void InitRaceGenerator(RaceGeneratorContext& context, GenWorldTerrain_Z* world)
{
    // The context owns these fields, and the fields pointer set below refers to them, so they must
    // live as long as the context uses them.
    context.ownFields = std::make_unique<GenWorldRaceFields>(world);
    StockATVs* parks = world != nullptr ? GetWorldAtvParks(*world) : nullptr;
    // Null when the world has no road network or one of another type; the road store is then null
    // too and BuildDriveGraphs returns false.
    auto* network = world != nullptr ? dynamic_cast<GwRoad_Z*>(world->roadNetwork.Get()) : nullptr;
    const StockRoads* roads = network != nullptr ? &network->roads : nullptr;
    InitRaceGenerator(context, roads, context.ownFields.get(), world != nullptr ? &world->generatedRaces : nullptr,
                      world != nullptr ? &world->Zones() : nullptr, parks);
    // Has to follow the call above, which resets world to null.
    context.world = world;
}

bool BuildDriveGraphs(RaceGeneratorContext& context)
{
    // The graph is null before initialisation and after a release.
    if (context.roads == nullptr || context.races == nullptr || context.graph == nullptr)
        return false;
    context.graph->Bind(context.roads);
    if (!context.graph->IsBound())
        return false;
    for (int32_t m : kRegistrationOrder) {
        context.Log(DriveMeasureMessage(m));
        // Stored under the measure's own number, since registration order differs: measure 17 is
        // registered 25th. Look indices up through Measure instead of using m directly.
        context.measures[static_cast<size_t>(m)] =
            context.graph->RegisterCostFunction(0, DriveMeasureCallback(m), DriveMeasureOption(m));
    }
    return true;
}

bool BuildDriveGraphsDebug(RaceGeneratorContext& context)
{
    return BuildDriveGraphs(context);
}

void ReleaseRaceGenerator(RaceGeneratorContext& context)
{
    // Only the graph and the memos go; the pointers to world, roads and races stay set.
    context.graph.reset();
    context.pairRoutes.clear();
    context.wholeRoadMeasures.clear();
    context.heights.clear();
    if (current == &context)
        current = nullptr;
}

// Null before the first initialisation and after the current context is released.
RaceGeneratorContext* CurrentRaceGenerator()
{
    return current;
}
