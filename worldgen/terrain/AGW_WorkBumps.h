#pragma once

#include "engine/maths/Vec3f.h"
#include "engine/kernel/LinkedPool.h"
#include "worldgen/terrain/PooledTerraForm.h"
#include "worldgen/terrain/cA_WorkBumpSegment.h"

#include <cstdint>

class AGW_TerraFlat;
struct GroundQuery;

/// The bumps' terrain form: small mounds that each tile scatters inside the kind-3 flats of the
/// same context, raised over the terrain after the roads. Used by the thread that steps its
/// context.
class AGW_WorkBumps : public PooledTerraForm<cA_WorkBumpSegment> {
public:
    static constexpr int32_t kMaxGathered = 256;

    AGW_WorkBumps() = default;

    const char* ClassName() const override { return "AGW_WorkBumps"; }
    int32_t TilesBuilt() const override { return tilesBuilt; }

    void Init(GenWorldContext& generationContext) override;
    bool Prepare() override { return true; }
    /// Grows bumps at 100 jittered points of the tile that lie deep inside kind-3 flats.
    void BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job) override;

    cA_WorkBumpSegment& Bump(uint16_t id) { return surfaces[id]; }

    /// The bumps filed at p's cell whose rectangle holds p.
    int32_t GatherBumpsAt(const Vec3f& p, const cA_WorkBumpSegment** out);
    /// The rise of a bump of half-width w at horizontal distance d from its segment, where the
    /// terrain factor n (0 to 1) moves its edge out by up to 2 units; 0 beyond the edge. The
    /// crest is w / 2 high.
    static float BumpRise(float d, float w, float n);
    /// Raises p.y by every bump under it; 1 when one did, else 0.
    int32_t ApplyBumps(Vec3f& p, GroundQuery& record);
    bool IsOnBump(const Vec3f& p);
    /// The bump under p whose anchor is horizontally nearest; null when none.
    const cA_WorkBumpSegment* NearestBumpAnchor(const Vec3f& p);
    /// Grows the bump of a sample point P from the kind-3 flat around it, when it lies more than
    /// 15 units inside; the new id, 0 when none.
    uint16_t GrowBump(const Vec3f& P, AGW_TerraFlat& flats);

private:
    int32_t tilesBuilt = 0;
};
