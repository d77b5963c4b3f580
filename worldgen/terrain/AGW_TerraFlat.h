#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/kernel/LinkedPool.h"
#include "worldgen/terrain/PooledTerraForm.h"
#include "worldgen/terrain/cA_FlatSurface.h"

#include <array>
#include <cstdint>
#include <vector>

struct GenCell;
struct GroundQuery;

/// The flat areas' terrain form: the world's placed flats, taken over once by Prepare, and the
/// automatic flats that each tile places beside the roads. The height evaluation applies them
/// before and after the road term; the bumps grow inside kind-3 flats. Used by the thread that
/// steps its context.
class AGW_TerraFlat : public PooledTerraForm<cA_FlatSurface> {
public:
    static constexpr int32_t kMaxQueryIds = 256;
    /// The ground values a flat gives a point: dirt share, grass noise weight, grass add, dune
    /// add and roughness factor.
    static constexpr int kFlatValues = 5;
    static constexpr int32_t kMaxRectIds = 64;
    /// A BeginQuery radius above this gathers nothing: lookups go to the cell grid.
    static constexpr float kMaxQueryRadius = 60.0f;
    /// Which flats a gathering keeps.
    enum class FlatFilter { kInsideBeforeRoads, kBeforeRoads, kAfterRoads, kAny };

    AGW_TerraFlat() = default;

    const char* ClassName() const override { return "AGW_TerraFlat"; }
    int32_t TilesBuilt() const override { return tilesBuilt; }

    void Init(GenWorldContext& generationContext) override;
    /// Moves every flat of the world flat list into the form (placed, filed, mirrored) and
    /// empties the list. True.
    bool Prepare() override;
    /// The automatic flats of the tile beside its roads.
    void BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job) override;
    int32_t BeginQuery(const Vec3f& position, float radius) override;
    void EndQuery() override;

    cA_FlatSurface& Flat(uint16_t id) { return surfaces[id]; }
    const QuantisedRect& QueryRect() const { return queryRect; }

    /// The flats whose rectangle holds p and that pass filter, in walk order (at most 256).
    int32_t GatherAt(const Vec3f& p, FlatFilter filter, cA_FlatSurface** out);
    /// Moves p.y by the gathered flats (ascending priority, equal priorities averaged by
    /// weight); answers the clamped inside distance of the last flat that acted, 0 when none.
    float ApplyFlats(Vec3f& p, cA_FlatSurface** flats, int32_t count, GroundQuery& record);
    /// The height terms: the flats before (or after) the roads at p.
    float FlatsTerm(Vec3f& p, GroundQuery& record, bool afterRoads);
    /// The flats at p deeper inside than their falloff width (margin 5 x terrain factor).
    int32_t GatherFlatCores(const Vec3f& p, cA_FlatSurface** out);
    /// The flat whose centre is horizontally nearest p among the inside-before-roads flats (or
    /// among the cores); null when none.
    cA_FlatSurface* NearestFlatCentre(const Vec3f& p);
    cA_FlatSurface* NearestFlatCoreCentre(const Vec3f& p);
    /// The flat whose centre lies nearest the middle of the rectangle, among the first 64 that
    /// the cell grid files there; null when none.
    cA_FlatSurface* NearestFlatInRect(const Vec3f& maxCorner, const Vec3f& minCorner);
    /// The flats' ground values blended into the query by how deep inside each the point lies
    /// (flat area 1 when any covers it); without a flat the values of no flat (0, roughness
    /// factor 1). Fills the query's road noise first when it lacks it.
    void BlendFlatGround(GenCell& cell);
    /// True when a placed flat's rectangle meets the square p ± r.
    bool HasPlacedFlatNear(const Vec3f& p, float r);
    /// The terrain factor at p, cached in the record.
    float TerrainFactor(const Vec3f& p, GroundQuery& record);

private:
    void BuildAutomaticFlat(TileSurfaceIds& ids, float x, float z);
    /// No flat gathered and none filed: every point gathers nothing.
    bool GathersNothing() const { return queryCount == 0 && CellGrid().IsEmpty(); }

    cA_FlatSurface prototype;
    QuantisedRect queryRect;
    std::array<uint16_t, kMaxQueryIds> queryIds{};
    std::array<cA_FlatSurface*, kMaxQueryIds> queryFlats{};
    int32_t queryCount = 0;
    Vec3f queryPosition;
    float queryRadius = 0.0f;
    int32_t tilesBuilt = 0;
};

/// The world's placed flats between the world's finalisation and the flat form's Prepare.
std::vector<cA_FlatSurface>& WorldFlatList();
/// Appends a copy of the flat to the world flat list; its index.
int32_t AddPlacedFlat(const cA_FlatSurface& flat);

/// The value of the decor's ground table for row at local coordinates (u, v). The decor has
/// no ground table yet: 0.
float DecorGroundTableValue(int32_t row, float u, float v);
