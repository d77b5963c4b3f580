#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/AGW_TerraForms.h"
#include "worldgen/terrain/RoadSurfaceCacheEntry.h"
#include "worldgen/terrain/RoadSurfacePool.h"
#include "worldgen/terrain/cA_RoadSegment.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class RoadGraph;
class StockATVs;
class StockHubs;
class StockRoads;
struct GenCell;
struct GroundQuery;

/// The roads' terrain form: turns the stored roads that cross each newly entered tile into road
/// surfaces (cA_RoadSegment) kept in the program-wide RoadSurfacePool, files them in its cell
/// grid, mirrors them to the second context's road form (which indexes the same pool records)
/// and answers the surface queries of carving, ground colouring, decor, vehicles and drivers.
/// The cell grid, query list and cache belong to the thread that steps the form's context.
class AGW_TerraRoad : public AGW_TerraForms {
public:
    static constexpr int32_t kMaxQueryIds = 256;
    static constexpr int32_t kMaxSurfacesAt = 128;
    static constexpr int32_t kCacheSlots = 128;
    /// A BeginQuery radius above this gathers nothing: lookups go to the cell grid.
    static constexpr float kMaxQueryRadius = 60.0f;
    /// What the clearance queries answer when no surface is found.
    static constexpr float kNoClearance = 10000.0f;
    static constexpr int32_t kMaxNearestIds = 2048;

    AGW_TerraRoad();
    ~AGW_TerraRoad() override;

    const char* ClassName() const override { return "AGW_TerraRoad"; }
    int32_t TilesBuilt() const override { return tilesBuilt; }

    /// Takes the program's pool, empties the form, sets up the grid and tile window, sets the road
    /// types up again with the context's trail, paved and park colours and forgets the road stores.
    void Init(GenWorldContext& generationContext) override;
    /// Keeps the square of the settings' half-size around the focus (the whole range until then).
    void SetFocus(const Vec3f& position) override;
    /// The base reset, then every road of the bound store loses its built mark.
    void Reset() override;
    bool Prepare() override { return true; }
    /// Job 0 of a tile builds the surfaces of every carved road with real surfaces whose box
    /// meets the tile and that has none yet.
    void BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job) override;
    /// Gathers the surfaces of the square centre ± radius for SurfacesAt; 0 (and none gathered)
    /// for a radius above kMaxQueryRadius.
    int32_t BeginQuery(const Vec3f& centre, float radius) override;
    void EndQuery() override;
    cA_BaseSurface* GetSurface(uint16_t id) override;
    /// Every live pool record freed, the cache emptied.
    void ClearSurfaces() override;
    /// Queues the mirror's removal (the mirror's form then frees the record) and clears the
    /// road's built mark; a surface never mirrored goes back to the pool at once.
    void ReleaseSurface(uint16_t id) override;
    /// A pool id, or RoadSurfacePool::kExhausted.
    uint16_t NewSurface() override;

    /// The last step of building a surface: copied into a new pool record, filed in the grid,
    /// mirrored when the context asks, appended to ids. A full pool skips the surface (one log
    /// line per run) and answers RoadSurfacePool::kExhausted.
    uint16_t RegisterSurface(const cA_RoadSegment& built, TileSurfaceIds& ids);
    /// The receiving side of a mirrored creation: files pool record id (or, for id 0, a new
    /// record holding a copy). Answers the id filed, 0 when none.
    uint16_t AddMirroredSurface(uint16_t id, const cA_RoadSegment& copy);
    /// The receiving side of a mirrored removal: out of the grid, cache slot emptied, record freed.
    void RemoveMirroredSurface(uint16_t id);

    /// Up to kMaxSurfacesAt surfaces whose box holds the point: from the query list inside the
    /// query rectangle, else from the point's grid bucket inside the form's rectangle, else none.
    int32_t SurfacesAt(const Vec3f& point, const cA_RoadSegment** out);
    /// SurfacesAt, keeping the surfaces that hold the point within their half-width.
    int32_t SurfacesHolding(const Vec3f& point, const cA_RoadSegment** out);
    /// The least clearance (distance from a centre line beyond its type's fade inner edge, never
    /// negative) over the surfaces within radius; nearest gets the surface whose distance beyond
    /// the fade inner edge is smallest. kNoClearance and null when none.
    float FindNearestSurface(const Vec3f& point, float radius, const cA_RoadSegment** nearest);
    /// The least clearance over the surfaces at the point's grid cell, skipping excludedRoad.
    float ClearanceAt(const Vec3f& point, int32_t excludedRoad);
    /// FindNearestSurface within 1 unit, clearance only.
    float ClearanceNear(const Vec3f& point);
    /// The nearest surface by plain distance and the least clearance, over the types of the wide
    /// query within 150 units (wide) or of the bump query within 50 units (bumps).
    float FindNearestWide(const Vec3f& point, const cA_RoadSegment** nearest);
    float FindNearestForBumps(const Vec3f& point, const cA_RoadSegment** nearest);
    /// FindNearestSurface with, when asked, the nearest surface's unit direction, the closest
    /// point of its centre line and the surface (all left alone when none is found).
    float FindNearestSegment(float radius, const Vec3f& point, Vec3f* direction, Vec3f* closest,
                             const cA_RoadSegment** surface);
    /// Over the surfaces holding the point: the nearest centre-line point (and the surface's end
    /// minus start). False, with the zero vector, when no surface holds it.
    bool NearestCentrePoint(const Vec3f& point, Vec3f& centre);
    bool NearestCentrePointAndDirection(const Vec3f& point, Vec3f& centre, Vec3f& direction);

    /// Carves the roads near p into its height (p.y, in place): blends it towards the weighted
    /// road height of the surfaces there, written to roadHeight, and answers the road cover (1 on
    /// the road and kerb, 0 from the shoulder on). ditchScale scales the ditches; every road is
    /// lowered by 1.5 x lowering. Nothing changes, and 0 is answered, away from every road.
    float CarveHeight(Vec3f& p, float& roadHeight, float ditchScale, float lowering, GroundQuery& record);

    /// What the roads near the cell's point do to its ground: fills the cell's road outputs
    /// (reset first) and answers the decor clearance weight, 1 where decor keeps off the road.
    float GroundInfluence(GenCell& cell);

    /// The bare terrain height the builders sample: the context's altitude without the form
    /// stage. Tests may replace it.
    float BareHeight(float x, float z);
    void SetBareHeightSource(std::function<float(float, float)> source) { bareHeightSource = std::move(source); }

    RoadSurfacePool& Pool() { return *pool; }
    const cA_RoadSegment& Prototype() const { return prototype; }
    const std::array<RoadSurfaceCacheEntry, kCacheSlots>& Cache() const { return cache; }
    const QuantisedRect& QueryRect() const { return queryRect; }
    int32_t QueryCount() const { return queryCount; }

    /// The flag byte and float the context clears; the decor attachment's update count.
    uint8_t flagByte = 0;
    float flagFloat = 0.0f;
    int32_t decorUpdates = 0;
    GenWorldContext* boundContexts[2] = {nullptr, nullptr};
    /// The road resource's stores, given by the world's finalisation; null without one.
    RoadGraph* graph = nullptr;
    StockRoads* roads = nullptr;
    StockHubs* hubs = nullptr;
    StockATVs* vavParks = nullptr;
    /// Forgets the road resource's stores.
    void ClearRoadStores()
    {
        graph = nullptr;
        roads = nullptr;
        hubs = nullptr;
        vavParks = nullptr;
    }

private:
    const cA_RoadSegment* SurfaceRecord(uint16_t id) const;
    float ClearanceOf(const cA_RoadSegment& surface, const Vec3f& point, float* beyondFade) const;
    /// The nearest by plain distance among the surfaces of the square point ± reach whose type
    /// passes the filter and whose box the test accepts; the least clearance is answered.
    template <class TypeFilter, class BoxTest>
    float NearestFiltered(const Vec3f& point, float reach, TypeFilter&& filter, BoxTest&& box,
                          const cA_RoadSegment** nearest);

    std::shared_ptr<RoadSurfacePool> pool;
    cA_RoadSegment prototype;
    QuantisedRect queryRect;
    std::array<uint16_t, kMaxQueryIds> queryIds{};
    std::array<const cA_RoadSegment*, kMaxQueryIds> querySurfaces{};
    int32_t queryCount = 0;
    Vec3f queryCentre;
    float queryRadius = 0.0f;
    std::array<RoadSurfaceCacheEntry, kCacheSlots> cache{};
    std::vector<int32_t> touchingRoads;
    std::function<float(float, float)> bareHeightSource;
    int32_t tilesBuilt = 0;
};
