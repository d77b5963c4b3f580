#pragma once

#include "engine/maths/Vec3f.h"
#include "worldgen/terrain/FormWater.h"
#include "engine/kernel/LinkedPool.h"
#include "worldgen/terrain/PooledTerraForm.h"
#include "worldgen/terrain/cA_BigLake.h"

#include <array>
#include <cstdint>

class StockLakes;

/// The big lakes' terrain form: one surface per lake of the lake store, made once when the form
/// is prepared (the standard lakes are built first into an empty store) and kept until it is
/// reset. Answers whether a point is under the water of a big lake and how deep. Lakes do not
/// change the terrain height. Used by the thread that steps the form's context.
class AGW_TerraBigLake : public PooledTerraForm<cA_BigLake> {
public:
    static constexpr int32_t kMaxCandidates = 256;
    /// A BeginQuery radius above this gathers nothing: lookups go to the cell grid.
    static constexpr float kMaxQueryRadius = 240.0f;
    /// WaterAt's water value of lake water.
    static constexpr float kLakeWaterValue = 2.0f;

    AGW_TerraBigLake() = default;

    const char* ClassName() const override { return "AGW_TerraBigLake"; }
    int32_t TilesBuilt() const override { return tilesBuilt; }

    /// The base start, the form's grid and window, and no lake store.
    void Init(GenWorldContext& generationContext) override;
    /// Lakes are not built per tile.
    void BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job) override;
    /// One surface per lake, mirrored when the context asks, once until the next reset; nothing
    /// (and true) without a lake store.
    bool Prepare() override;
    int32_t BeginQuery(const Vec3f& position, float radius) override;
    void EndQuery() override;


    /// The big lakes whose rectangle holds p, at most kMaxCandidates.
    int32_t GatherAt(const Vec3f& p, const cA_BigLake** out);
    /// 1 when p lies under the water of a big lake, else 0; depth gets the greatest depth and lake
    /// a lake whose shape holds p (both left alone when no rectangle holds p).
    int32_t WaterDepthAt(const Vec3f& p, float* depth, const cA_BigLake** lake);
    bool IsUnderWater(const Vec3f& p) { return WaterDepthAt(p, nullptr, nullptr) > 0; }
    /// The depth of big-lake water at p (0 when none), with the water's description.
    float WaterAt(const Vec3f& p, FormWater& water);

    const QuantisedRect& QueryRect() const { return queryRect; }

    /// The road resource's lake store, given by the world's finalisation; null without one.
    StockLakes* lakes = nullptr;

private:
    void ContextColour(float (&out)[4]) const;

    QuantisedRect queryRect;
    std::array<uint16_t, kMaxCandidates> candidateIds{};
    std::array<const cA_BigLake*, kMaxCandidates> candidates{};
    int32_t candidateCount = 0;
    Vec3f queryPosition;
    float queryRadius = 0.0f;
    int32_t tilesBuilt = 0;
};
