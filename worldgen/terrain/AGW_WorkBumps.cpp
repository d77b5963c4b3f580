/*
 * Grows mounds tile by tile and later adds them to terrain heights. BuildTile walks a 40-unit
 * lattice, and GrowBump turns a jittered lattice point into a segment in the surface pool, filed
 * in the cell grid by id. Height queries run the other way: GatherBumpsAt gets ids from the grid,
 * and ApplyBumps adds the BumpRise of each bump found. Placement and size come from the context's
 * permutation table and the flats, with no running random state.
 */
#include "worldgen/terrain/AGW_WorkBumps.h"

#include "worldgen/terrain/AGW_TerraFlat.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/RoadNoiseShapes.h"
#include "worldgen/terrain/TerraFormSettings.h"

#include <algorithm>
#include <cmath>

namespace {

const cA_WorkBumpSegment kBumpPrototype;

constexpr int kBumpFormMark = 2;
constexpr uint32_t kBumpFormMemo = 0x80;
constexpr float kBumpSpacing = 40.0f;
constexpr float kBumpJitter = 0.80000007f;
// A sample grows a bump only this far inside its flat.
constexpr float kBumpLeastInside = 15.0f;
constexpr uint8_t kBumpFlatKind = 3;

// The & 255 wraps negative values too, so -1 reads entry 255. The result lies between 0 and 1 in
// steps of 1/255.
float BumpRandom(const Permutation256& table, float value)
{
    return static_cast<float>(table[static_cast<size_t>(static_cast<int32_t>(std::floor(value)) & 255)]) / 255.0f;
}

} // namespace

void AGW_WorkBumps::Init(GenWorldContext& generationContext)
{
    AGW_TerraForms::Init(generationContext);
    if (const TerraFormSettings* settings = FindTerraFormSettings(ClassName()))
        SetUpMachinery(*settings);
}

// The grid narrows the search to a cell and the rectangle test trims that; callers still measure
// the distance to the segment. The array out must hold kMaxGathered pointers.
int32_t AGW_WorkBumps::GatherBumpsAt(const Vec3f& p, const cA_WorkBumpSegment** out)
{
    uint16_t ids[kMaxGathered];
    const int32_t found = CellGrid().QueryPoint(p, ids, kMaxGathered);
    int32_t count = 0;
    for (int32_t i = 0; i < found; ++i) {
        if (!surfaces.IsUsed(ids[i]))
            continue;
        const QuantisedRect& r = surfaces[ids[i]].rect;
        if (p.x >= DequantizeFormCoord(r.minX) && p.x <= DequantizeFormCoord(r.maxX) &&
            p.z >= DequantizeFormCoord(r.minZ) && p.z <= DequantizeFormCoord(r.maxZ))
            out[count++] = &surfaces[ids[i]];
    }
    return count;
}

float AGW_WorkBumps::BumpRise(float d, float w, float n)
{
    // A point counts as nearer to the segment as n grows. The ease argument below is -1 at the rim
    // and 1 where edge is 0: w = 10 with edge = 5 gives 0, halfway.
    const float edge = d - 2.0f * BumpEase(2.0f * n - 1.0f);
    if (!(w > edge))
        return 0.0f;
    return w * 0.5f * BumpEase(2.0f * (w - edge) / w - 1.0f);
}

int32_t AGW_WorkBumps::ApplyBumps(Vec3f& p, GroundQuery& record)
{
    // Every height asks this: a form without bumps answers before its gathering's frame.
    if (CellGrid().IsEmpty())
        return 0;
    const cA_WorkBumpSegment* found[kMaxGathered];
    const int32_t count = GatherBumpsAt(p, found);
    int32_t result = 0;
    for (int32_t i = 0; i < count; ++i) {
        const cA_WorkBumpSegment& bump = *found[i];
        // Overlapping bumps add up, and p already carries the earlier rises when the factor is
        // sampled for the next one.
        const float n = Context() != nullptr ? SampleTerrainFactor(Context()->Parameters(), p) : 0.0f;
        const float rise = BumpRise(bump.Distance(p), bump.halfWidth, n);
        if (rise == 0.0f)
            continue;
        p.y += rise;
        record.memo |= kBumpFormMemo;
        record.formMarks[kBumpFormMark] = 0;
        result = 1;
    }
    return result;
}

bool AGW_WorkBumps::IsOnBump(const Vec3f& p)
{
    Vec3f copy = p;
    const float before = copy.y;
    GroundQuery record;
    ApplyBumps(copy, record);
    return copy.y - before > 0.001f;
}

const cA_WorkBumpSegment* AGW_WorkBumps::NearestBumpAnchor(const Vec3f& p)
{
    const cA_WorkBumpSegment* found[kMaxGathered];
    const int32_t count = GatherBumpsAt(p, found);
    const cA_WorkBumpSegment* best = nullptr;
    float bestDistance = 1e8f * 1e8f;
    for (int32_t i = 0; i < count; ++i) {
        // This test leaves out the terrain factor. With halfWidth 5 and distance 6, ApplyBumps can
        // still raise p where the factor moves the edge out, yet the bump is no candidate here.
        if (!(found[i]->Distance(p) < found[i]->halfWidth))
            continue;
        const float dx = p.x - found[i]->anchor.x;
        const float dz = p.z - found[i]->anchor.z;
        if (dx * dx + dz * dz < bestDistance) {
            bestDistance = dx * dx + dz * dz;
            best = found[i];
        }
    }
    return best;
}

void AGW_WorkBumps::BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t)
{
    ++tilesBuilt;
    if (Context() == nullptr)
        return;
    const Permutation256& table = Context()->Permutation();
    const float size = TileWindow().TileSize();
    const float x0 = static_cast<float>(tileX) * size;
    const float z0 = static_cast<float>(tileZ) * size;
    // The 0.5 margin keeps a lattice point on the far edge for the next tile: a tile 400 wide uses
    // offsets 0 to 360.
    for (float x = x0; x < x0 + size - 0.5f; x += kBumpSpacing) {
        for (float z = z0; z < z0 + size - 0.5f; z += kBumpSpacing) {
            const uint8_t h = table[static_cast<size_t>(static_cast<int32_t>(std::floor(z * 10.193578f + x * 12.317513f + 37.82f)) & 255)];
            // The low four bits of h shift x and the high four shift z, each by 0 to 12 units. For
            // h = 0x5A the shifts are 8 and 4.
            const Vec3f P(x + static_cast<float>(h & 15) * kBumpJitter, 0.0f, z + static_cast<float>(h >> 4) * kBumpJitter);
            const uint16_t id = GrowBump(P, Context()->Flats());
            if (id == 0)
                continue;
            ids.Add(id);
            QueueMirrorCreate(surfaces[id], 0, kBumpPrototype);
        }
    }
}

uint16_t AGW_WorkBumps::GrowBump(const Vec3f& P, AGW_TerraFlat& flats)
{
    const cA_FlatSurface* F = flats.NearestFlatCoreCentre(P);
    // Tested before NewSurface, so a rejected point uses up no id.
    if (F == nullptr || F->kind != kBumpFlatKind || !(F->InsideDistance(P, 0.0f) > kBumpLeastInside))
        return 0;
    const uint16_t id = NewSurface();
    if (id == 0) {
        LogNoSurfaceIdOnce();
        return 0;
    }
    const Permutation256* table = Context() != nullptr ? &Context()->Permutation() : nullptr;
    const float r3 = table != nullptr ? BumpRandom(*table, P.z * 10.193578f + P.x * 12.317513f) : 0.0f;
    const float r4 = table != nullptr ? BumpRandom(*table, (r3 * 931.9283f + P.x) * 12.317513f + P.z * 10.193578f) : 0.0f;
    cA_WorkBumpSegment& bump = surfaces[id];
    bump.kind = r3 > 0.5f ? 1 : 3;
    // D is the offset from the flat's centre turned by 90 degrees, so the bump lies across the
    // line to the centre. At the centre itself D stays near zero and the segment shrinks to about
    // a point.
    Vec3f D(-(P.z - F->centre.z), 0.0f, P.x - F->centre.x);
    if (D.LengthSq() > 1e-6f)
        D.Normalize();
    const float s = (F->hU + F->hV) * 0.5f;
    // L is 2 to 7 percent of s, but at least 5: s = 200 with r4 = 0.6 gives 10, while s = 60 with
    // r4 = 1 gives 4.2, raised to 5.
    const float L = std::max(5.0f, s * (0.05f * r4 + 0.02f));
    bump.Set(P + D * L, P, L);
    bump.anchor = Vec3f(P.x, 0.0f, P.z);
    CellGrid().Insert(id);
    return id;
}
