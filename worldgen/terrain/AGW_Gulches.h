#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/FormWater.h"
#include "engine/kernel/LinkedPool.h"
#include "worldgen/terrain/PooledTerraForm.h"
#include "worldgen/terrain/cA_GulchSegment.h"

#include <array>
#include <cstdint>
#include <vector>

struct GroundQuery;

/// The gulches' terrain form: the gulch roads of the road store near the focus, cut into one
/// segment per pair of points, carved below the terrain with a width, profile and depth shaped
/// by four noise fields; also the gulch's water. Used by the thread that steps its context.
class AGW_Gulches : public PooledTerraForm<cA_GulchSegment> {
public:
    static constexpr int32_t kMaxCandidates = 1024;
    static constexpr int32_t kMaxQueryIds = 256;
    /// A BeginQuery radius above this gathers nothing: lookups go to the cell grid.
    static constexpr float kMaxQueryRadius = 120.0f;
    /// Points whose bare terrain is this high break a gulch.
    static constexpr float kHighestGulchTerrain = 2000.0f;

    AGW_Gulches() = default;

    const char* ClassName() const override { return "AGW_Gulches"; }
    int32_t TilesBuilt() const override { return tilesBuilt; }

    void Init(GenWorldContext& generationContext) override;
    void SetFocus(const Vec3f& position) override;
    /// Job 0 builds every unmarked gulch road whose box meets the tile, marking it.
    void BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job) override;
    bool Prepare() override { return true; }
    int32_t BeginQuery(const Vec3f& position, float radius) override;
    void EndQuery() override;
    /// Queues the mirror's removal, clears the road's mark, forgets and frees the record.
    void ReleaseSurface(uint16_t id) override;


    int32_t GatherAt(const Vec3f& p, const cA_GulchSegment** out, int32_t capacity);
    /// 1 when p lies in a gulch, else 0. Without water, lowers p.y by the gulch depth; with it,
    /// writes the water height above the gulch bed instead. depth gets the depth, segment the
    /// segment whose axis is nearest.
    int32_t Carve(Vec3f& p, GroundQuery& record, float* depth, float* water, const cA_GulchSegment** segment);
    bool IsInGulch(const Vec3f& p);
    bool NearestAxisPoint(const Vec3f& p, Vec3f& out);
    bool IsNear(const Vec3f& centre, float radius);
    /// The gulch depth at p (0 when none), with its water.
    float WaterAt(const Vec3f& p, FormWater& water);

    const QuantisedRect& QueryRect() const { return queryRect; }

private:
    void BuildGulch(int32_t road, TileSurfaceIds& ids);
    GulchNoises SampleNoises(const Vec3f& p, GroundQuery& record);
    /// No candidate gathered and no segment filed: every point gathers nothing.
    bool GathersNothing() const { return candidateCount == 0 && CellGrid().IsEmpty(); }

    QuantisedRect queryRect;
    std::array<uint16_t, kMaxQueryIds> candidateIds{};
    std::array<const cA_GulchSegment*, kMaxQueryIds> candidates{};
    int32_t candidateCount = 0;
    Vec3f queryPosition;
    float queryRadius = 0.0f;
    std::vector<int32_t> touchingRoads;
    std::vector<Vec2f> roadPoints;
    int32_t tilesBuilt = 0;
};
