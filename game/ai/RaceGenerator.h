#pragma once

#include "engine/maths/CRandom.h"
#include "engine/maths/Vec3f.h"
#include "worldgen/roads/RaceDesc.h"
#include "worldgen/roads/RoadGraph.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class GenWorldTerrain_Z;
class MapZoneSet;
class StockATVs;
class StockRoads;

/// The fields of the generated world that the drive measures and the delivery bonus read. The
/// game's are those of a generated world (GenWorldRaceFields); tests give their own.
class RaceGenFields {
public:
    virtual ~RaceGenFields() = default;
    /// The base fractal height at (x, y, z) with fourth coordinate 1.0.
    virtual float BaseHeight(const Vec3f& p) = 0;
    /// The decor's tree-cover density at the point, 0 to 1.
    virtual float TreeDensity(const Vec3f& p) = 0;
    /// The rock field at (x, height, z).
    virtual float RockField(const Vec3f& p) = 0;
    /// The remoteness field at (x, y, z, 1.0).
    virtual float RemotenessField(const Vec3f& p) = 0;
};

/// The fields of a generated world, read on its main context; every field 0 without a world.
class GenWorldRaceFields : public RaceGenFields {
public:
    explicit GenWorldRaceFields(GenWorldTerrain_Z* world) : world(world) {}
    float BaseHeight(const Vec3f& p) override;
    float TreeDensity(const Vec3f& p) override;
    float RockField(const Vec3f& p) override;
    float RemotenessField(const Vec3f& p) override;

private:
    GenWorldTerrain_Z* world;
};

/// What the race generator works on for one run of its console command: its own road graph bound
/// to the world's road store with the 28 drive measures registered as cost functions, the world's
/// fields, the list the generated race descriptions go to, the map zones, the dirt-track areas
/// (the VAV parks' boxes) and the run's stand-in for the C library's generator. One is current at
/// a time (the measures read its fields). Main thread.
struct RaceGeneratorContext {
    static constexpr int32_t kMeasureCount = 28;

    RaceGeneratorContext();
    ~RaceGeneratorContext();
    RaceGeneratorContext(const RaceGeneratorContext&) = delete;
    RaceGeneratorContext& operator=(const RaceGeneratorContext&) = delete;

    /// The road-graph index of each measure, in measure order.
    std::array<int32_t, kMeasureCount> measures{};
    GenWorldTerrain_Z* world = nullptr;
    RaceGenFields* fields = nullptr;
    RaceDescArray* races = nullptr;
    const StockRoads* roads = nullptr;
    const MapZoneSet* zones = nullptr;
    /// The dirt-track source; reset to its two fixed parks by the debug run.
    StockATVs* dirtTracks = nullptr;
    std::unique_ptr<RoadGraph> graph;
    CRandom random;
    /// Where the generation log's lines go (the game's log when unset).
    std::function<void(const std::string&)> log;

    /// What the run found for a start and end pair: its road route under measure 0 and whether its
    /// routes under measures 0 and 2 to 7 leave the start the same way. Every race kind asks the
    /// same of a pair, so the run keeps the answers.
    struct PairRoute {
        bool directionsAgree = false;
        bool found = false;
        RoadRoute route;
    };
    struct PairHash {
        size_t operator()(const std::array<float, 4>& k) const;
    };
    std::unordered_map<std::array<float, 4>, PairRoute, PairHash> pairRoutes;
    /// The measures' values of whole roads (key: road, measure, direction), which the routes of
    /// the run share: the heights behind them are the costly part.
    std::unordered_map<uint64_t, float> wholeRoadMeasures;
    /// Base heights already read at a point (key: the bits of x and z); emptied when it grows past
    /// kHeightMemoLimit.
    std::unordered_map<uint64_t, float> heights;
    static constexpr size_t kHeightMemoLimit = 1u << 21;

    /// Writes one line of the generation log.
    void Log(const std::string& line) const;
    /// The road-graph index of a measure.
    int32_t Measure(int32_t m) const { return measures[static_cast<size_t>(m)]; }

private:
    std::unique_ptr<GenWorldRaceFields> ownFields;
    friend void InitRaceGenerator(RaceGeneratorContext& context, GenWorldTerrain_Z* world);
};

/// Clears the context, makes its road graph, takes the world, its race description list, road
/// store, map zones and dirt-track source, and makes the context current.
void InitRaceGenerator(RaceGeneratorContext& context, GenWorldTerrain_Z* world);
/// The same for a road store without a world (tools and tests): fields and zones may be null.
void InitRaceGenerator(RaceGeneratorContext& context, const StockRoads* roads, RaceGenFields* fields,
                       RaceDescArray* races, const MapZoneSet* zones, StockATVs* dirtTracks);
/// Binds the context's graph to the road store and registers the 28 measures (each after its
/// "init drive ..." log line) in the registration order 0 to 16, 18, 19, 22, 23, 20, 21, 24, 17,
/// 25, 26, 27. False without a road store.
bool BuildDriveGraphs(RaceGeneratorContext& context);
bool BuildDriveGraphsDebug(RaceGeneratorContext& context);
/// Forgets the graph's search data and the current context.
void ReleaseRaceGenerator(RaceGeneratorContext& context);
RaceGeneratorContext* CurrentRaceGenerator();

/// The value of drive measure m for points first .. first + count - 1 of a road (direction 1:
/// in point order), on the current context's fields (flat ground without one).
float EvaluateDriveMeasure(int32_t m, const StockRoads& roads, int32_t road, int32_t first, int32_t count,
                           uint8_t type, int32_t direction);
/// The log line written before measure m is registered ("init drive normal", ...).
const char* DriveMeasureMessage(int32_t m);
/// The registration option byte of measure m (1 for 8, 17, 20 and 24).
uint8_t DriveMeasureOption(int32_t m);
RoadCostCallback DriveMeasureCallback(int32_t m);
