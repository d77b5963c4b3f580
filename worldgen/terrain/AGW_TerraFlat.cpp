/*
 * Levels the terrain around flats and blends their ground values into cells. Flats placed in the
 * world list enter the pool, the grid and the mirror queue in Prepare. Lookups go through
 * GatherAt, which filters by rectangle and by the before-roads or after-roads pass; ApplyFlats
 * then changes the height in priority order. BlendFlatGround is a separate path that averages
 * ground values and leaves heights alone. Terrain noise widens the flats' edges by a margin in the
 * height, core and ground paths.
 */
#include "worldgen/terrain/AGW_TerraFlat.h"

#include "worldgen/terrain/GenCell.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/RoadNoiseShapes.h"
#include "worldgen/terrain/TerraFormSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The flats' mark among the five form marks of a query record.
constexpr int kFlatFormMark = 0;
constexpr uint32_t kFlatFormMemo = 0x20;
// The margin of the flat queries is this many units per unit of terrain factor.
constexpr float kFlatMarginPerFactor = 5.0f;
// A group whose summed weight is not above this leaves the height alone, which also keeps the
// division away from zero.
constexpr float kLeastFlatWeight = 0.01f;
// The ground table is read at the flat's local coordinates times this.
constexpr float kFlatTableScale = 70000.0f;
constexpr float kFlatDetailShare = 0.1f;

// Ordering by priority, then by centre x, keeps the result from depending on the order in which
// flats were gathered; flats equal in both may still come in either order.
bool FlatOrdersBefore(const cA_FlatSurface& a, const cA_FlatSurface& b)
{
    return a.priority < b.priority || (a.priority == b.priority && a.centre.x < b.centre.x);
}

float FlatHorizontalDistanceSq(const Vec3f& a, const Vec3f& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
}

} // namespace

std::vector<cA_FlatSurface>& WorldFlatList()
{
    static std::vector<cA_FlatSurface> list;
    return list;
}

int32_t AddPlacedFlat(const cA_FlatSurface& flat)
{
    WorldFlatList().push_back(flat);
    // The index refers to the waiting list and loses its meaning once Prepare empties that list.
    return static_cast<int32_t>(WorldFlatList().size()) - 1;
}

float DecorGroundTableValue(int32_t, float, float)
{
    return 0.0f;
}

void AGW_TerraFlat::Init(GenWorldContext& generationContext)
{
    AGW_TerraForms::Init(generationContext);
    if (const TerraFormSettings* settings = FindTerraFormSettings(ClassName()))
        SetUpMachinery(*settings);
    queryRect = QuantisedRect{};
    queryCount = 0;
}

bool AGW_TerraFlat::Prepare()
{
    std::vector<cA_FlatSurface>& list = WorldFlatList();
    for (const cA_FlatSurface& flat : list) {
        const uint16_t id = NewSurface();
        if (id == 0) {
            LogNoSurfaceIdOnce();
            break;
        }
        surfaces[id] = flat;
        // Marks flats that came from the world list; HasPlacedFlatNear looks for this mark.
        surfaces[id].placed = 1;
        // Cleared before the mirror request, so no handle copied along with the list entry
        // remains.
        surfaces[id].mirrorHandle = 0;
        CellGrid().Insert(id);
        QueueMirrorCreate(surfaces[id], 0, prototype);
    }
    // Swapping with an empty vector frees the storage as well as the entries, and a second Prepare
    // finds nothing to add twice.
    std::vector<cA_FlatSurface>().swap(list);
    return true;
}

int32_t AGW_TerraFlat::BeginQuery(const Vec3f& position, float radius)
{
    queryPosition = position;
    queryRadius = radius;
    if (radius > kMaxQueryRadius) {
        // The old candidates stay in the array but are not read, since GatherAt uses them only
        // inside the window.
        queryRect = QuantisedRect{};
        return 0;
    }
    queryRect.SetFromSquare(position, radius);
    const int32_t unique = QueryCellIds(position, radius, queryIds.data(), kMaxQueryIds);
    queryCount = 0;
    for (int32_t i = 0; i < unique; ++i)
        if (surfaces.IsUsed(queryIds[static_cast<size_t>(i)]))
            queryFlats[static_cast<size_t>(queryCount++)] = &surfaces[queryIds[static_cast<size_t>(i)]];
    return queryCount;
}

void AGW_TerraFlat::EndQuery()
{
    queryRect = QuantisedRect{};
}

float AGW_TerraFlat::TerrainFactor(const Vec3f& p, GroundQuery& record)
{
    // The factor is computed at most once per record, so one record must serve one horizontal
    // position.
    return record.Cached(record.terrainFactor, GroundQuery::kTerrainFactor, [&] {
        return Context() != nullptr ? SampleTerrainFactor(Context()->Parameters(), p) : 0.0f;
    });
}

// Writes the matching flats to out and returns their number. There is no capacity argument, so out
// must have room for kMaxQueryIds entries. The pointers lead into the pool and hold only while
// those surfaces stay in use.
int32_t AGW_TerraFlat::GatherAt(const Vec3f& p, FlatFilter filter, cA_FlatSurface** out)
{
    if (GathersNothing())
        return 0;   // without quantising the point
    const FormPoint q = QuantizeFormPoint(p);
    auto keep = [&](cA_FlatSurface& flat) {
        if (!flat.rect.ContainsPoint(q))
            return false;
        switch (filter) {
        case FlatFilter::kInsideBeforeRoads:
            // The margin is 0 here, so this filter goes by the flat's own outline and leaves out
            // the noise that widens it elsewhere.
            return flat.afterRoads == 0 && flat.InsideDistance(p, 0.0f) > 0.0f;
        case FlatFilter::kBeforeRoads:
            return flat.afterRoads == 0;
        case FlatFilter::kAfterRoads:
            return flat.afterRoads != 0;
        case FlatFilter::kAny:
            break;
        }
        return true;
    };
    int32_t count = 0;
    // Inside the window the gathered list replaces a grid lookup; both paths run the same filter.
    if (queryRect.ContainsPoint(q)) {
        for (int32_t i = 0; i < queryCount; ++i)
            if (keep(*queryFlats[static_cast<size_t>(i)]))
                out[count++] = queryFlats[static_cast<size_t>(i)];
        return count;
    }
    uint16_t ids[kMaxQueryIds];
    const int32_t found = CellGrid().QueryPoint(p, ids, kMaxQueryIds);
    for (int32_t i = 0; i < found; ++i)
        if (surfaces.IsUsed(ids[i]) && keep(surfaces[ids[i]]))
            out[count++] = &surfaces[ids[i]];
    return count;
}

// Moves p.y towards the flats that hold p and returns how far inside the last such flat the point
// is, capped at 1, or 0 when none holds it. The caller's array is sorted in place.
float AGW_TerraFlat::ApplyFlats(Vec3f& p, cA_FlatSurface** flats, int32_t count, GroundQuery& record)
{
    if (count <= 0)
        return 0.0f;
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = i + 1; j < count; ++j)
            if (FlatOrdersBefore(*flats[j], *flats[i]))
                std::swap(flats[i], flats[j]);
    // A terrain factor of 0.4 gives a margin of 2 units. It is read once, before p.y changes, so
    // the flats share one margin.
    const float margin = kFlatMarginPerFactor * TerrainFactor(p, record);
    float weights = 0.0f;
    float sum = 0.0f;
    float result = 0.0f;
    int32_t priority = 0;
    for (int32_t k = 0; k < count; ++k) {
        const cA_FlatSurface& flat = *flats[k];
        // Flats of equal priority are averaged together. When the priority changes, the finished
        // group is written to p.y first, so the next group blends from the ground already levelled
        // and higher priorities have the last word.
        if (flat.priority != priority) {
            if (weights > kLeastFlatWeight)
                p.y = sum / weights;
            weights = 0.0f;
            sum = 0.0f;
            priority = flat.priority;
        }
        const float inside = flat.InsideDistance(p, margin);
        if (inside <= 0.0f)
            continue;
        record.memo |= kFlatFormMemo;
        record.formMarks[kFlatFormMark] = 0;
        result = std::min(inside, 1.0f);
        const float dx = p.x - flat.centre.x;
        const float dz = p.z - flat.centre.z;
        // The normal's x and z act as height lost per unit: with planeNormal.x at 0.1, a point 10
        // units along x from the centre lies 1 unit lower.
        const float plane = flat.centre.y - (flat.planeNormal.x * dx + flat.planeNormal.z * dz);
        // With inverseFalloff at 0.1, a point 5 units inside gets w = 0.5 and one 10 or more units
        // inside gets 1. The next line maps w from 0..1 to -1..1 for the ease and back again.
        const float w = std::clamp(inside * flat.inverseFalloff, 0.0f, 1.0f);
        const float c = (0.5f * FlatEase(2.0f * w - 1.0f) + 0.5f) * flat.strength;
        float target = plane;
        // A negative row means the flat has no ground table and its target is the bare plane.
        if (flat.groundRow >= 0) {
            const float u = (flat.axisU.x * dx + flat.axisU.z * dz) * kFlatTableScale;
            const float v = (flat.axisV.x * dx + flat.axisV.z * dz) * kFlatTableScale;
            target = plane + flat.rowOffset + flat.rowScale * DecorGroundTableValue(flat.groundRow, u, v);
        }
        if (flat.detailNoise != 0 && Context() != nullptr)
            target += kFlatDetailShare * SampleRampNoise4(p, Context()->Parameters());
        // The weight c counts twice: it blends ground and target, then weighs that blend in the
        // average. From p.y = 10, a flat with c = 1 and target 20 gives 20, and one with c = 0.5
        // and target 10 gives 10, so the height becomes (20 + 5) / 1.5, about 16.7.
        sum += c * ((1.0f - c) * p.y + c * target);
        weights += c;
    }
    // Writes the last group, which no change of priority has closed.
    if (weights > kLeastFlatWeight)
        p.y = sum / weights;
    return result;
}

float AGW_TerraFlat::FlatsTerm(Vec3f& p, GroundQuery& record, bool afterRoads)
{
    // Every height asks this twice: a form without flats answers before its gathering's frame.
    if (GathersNothing())
        return 0.0f;
    cA_FlatSurface* found[kMaxQueryIds];
    const int32_t count = GatherAt(p, afterRoads ? FlatFilter::kAfterRoads : FlatFilter::kBeforeRoads, found);
    return ApplyFlats(p, found, count, record);
}

// Keeps the flats in whose core p lies, which means deeper inside than the falloff band, where the
// edge blend is complete.
int32_t AGW_TerraFlat::GatherFlatCores(const Vec3f& p, cA_FlatSurface** out)
{
    cA_FlatSurface* found[kMaxQueryIds];
    const int32_t count = GatherAt(p, FlatFilter::kAny, found);
    if (count == 0)
        return 0;
    // A local record is enough, since it just carries the terrain factor for this one call.
    GroundQuery record;
    const float margin = kFlatMarginPerFactor * TerrainFactor(p, record);
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        const QuantisedRect& r = found[i]->rect;
        // GatherAt compared the quantised point; this repeats the test with the unrounded position
        // against the rectangle's edges in world units.
        const bool holds = p.x >= DequantizeFormCoord(r.minX) && p.x <= DequantizeFormCoord(r.maxX) &&
                           p.z >= DequantizeFormCoord(r.minZ) && p.z <= DequantizeFormCoord(r.maxZ);
        if (holds && found[i]->InsideDistance(p, margin) > found[i]->FalloffWidth())
            out[kept++] = found[i];
    }
    return kept;
}

cA_FlatSurface* AGW_TerraFlat::NearestFlatCentre(const Vec3f& p)
{
    cA_FlatSurface* found[kMaxQueryIds];
    const int32_t count = GatherAt(p, FlatFilter::kInsideBeforeRoads, found);
    cA_FlatSurface* best = nullptr;
    // Distances are squared, so this start value of 1e16 stands for 1e8 units. On equal distances
    // the flat gathered first stays.
    float bestDistance = 1e8f * 1e8f;
    for (int32_t i = 0; i < count; ++i) {
        const float d = FlatHorizontalDistanceSq(p, found[i]->centre);
        if (d < bestDistance) {
            bestDistance = d;
            best = found[i];
        }
    }
    return best;
}

cA_FlatSurface* AGW_TerraFlat::NearestFlatCoreCentre(const Vec3f& p)
{
    cA_FlatSurface* found[kMaxQueryIds];
    // Differs from NearestFlatCentre in what it gathers: cores with the noise margin, and flats of
    // both road passes.
    const int32_t count = GatherFlatCores(p, found);
    cA_FlatSurface* best = nullptr;
    float bestDistance = 1e8f * 1e8f;
    for (int32_t i = 0; i < count; ++i) {
        const float d = FlatHorizontalDistanceSq(p, found[i]->centre);
        if (d < bestDistance) {
            bestDistance = d;
            best = found[i];
        }
    }
    return best;
}

bool AGW_TerraFlat::HasPlacedFlatNear(const Vec3f& p, float r)
{
    uint16_t ids[kMaxQueryIds];
    // The search area is a square with sides of 2r and no distance is measured, so a flat near a
    // corner can count although it is farther than r from p.
    const Vec3f minCorner(p.x - r, 0.0f, p.z - r);
    const Vec3f maxCorner(p.x + r, 0.0f, p.z + r);
    const int32_t found = CellGrid().Query(maxCorner, minCorner, ids, kMaxQueryIds);
    for (int32_t i = 0; i < found; ++i)
        if (surfaces.IsUsed(ids[i]) && surfaces[ids[i]].placed != 0)
            return true;
    return false;
}

cA_FlatSurface* AGW_TerraFlat::NearestFlatInRect(const Vec3f& maxCorner, const Vec3f& minCorner)
{
    uint16_t ids[kMaxRectIds];
    const int32_t found = CellGrid().Query(maxCorner, minCorner, ids, kMaxRectIds);
    // Nearness is measured from the middle of the rectangle to the flat's centre, so a large flat
    // covering the middle can lose to a small one centred closer.
    const Vec3f middle = (maxCorner + minCorner) * 0.5f;
    cA_FlatSurface* best = nullptr;
    float bestDistance = 1e11f * 1e11f;
    for (int32_t i = 0; i < found; ++i) {
        if (!surfaces.IsUsed(ids[i]))
            continue;
        const float d = FlatHorizontalDistanceSq(middle, surfaces[ids[i]].centre);
        if (d < bestDistance) {
            bestDistance = d;
            best = &surfaces[ids[i]];
        }
    }
    return best;
}

void AGW_TerraFlat::BlendFlatGround(GenCell& cell)
{
    cell.flatArea = 0.0f;
    // The order must match that of the values array below: the third slot takes groundD and the
    // fourth groundC.
    float* slots[kFlatValues] = {&cell.flatDirtShare, &cell.flatGrassNoiseWeight, &cell.flatGrassAdd,
                                 &cell.flatDuneAdd, &cell.flatRoughnessFactor};
    for (float* slot : slots)
        *slot = 0.0f;
    // This value rests at 1 rather than 0, and the defaults stand when no flat holds the cell.
    cell.flatRoughnessFactor = 1.0f;
    const Vec3f p(cell.position.x, cell.position.y, cell.position.z);
    cA_FlatSurface* found[kMaxQueryIds];
    const int32_t count = GatherAt(p, FlatFilter::kAny, found);
    if (count == 0)
        return;
    // The factor is stored in the cell with its memo bit, so a cell that already has it is not
    // sampled again.
    if ((cell.memo & GenCell::kRoadNoise) == 0) {
        cell.roadNoise = Context() != nullptr ? SampleTerrainFactor(Context()->Parameters(), p) : 0.0f;
        cell.memo |= GenCell::kRoadNoise;
    }
    const float margin = kFlatMarginPerFactor * cell.roadNoise;
    float total = 0.0f;
    float sums[kFlatValues] = {};
    for (int32_t i = 0; i < count; ++i) {
        const cA_FlatSurface& flat = *found[i];
        const float inside = flat.InsideDistance(p, margin);
        if (inside <= 0.0f)
            continue;
        // The weight here is linear, without the ease and strength that ApplyFlats uses.
        const float w = std::clamp(inside * flat.inverseFalloff, 0.0f, 1.0f);
        cell.flatArea += w;
        total += w;
        // Dirt share, grass noise weight, grass add, dune add and roughness factor.
        const float values[kFlatValues] = {flat.groundA, flat.groundB, flat.groundD, flat.groundC, flat.groundE};
        for (int k = 0; k < kFlatValues; ++k)
            sums[k] += w * values[k];
    }
    // Written as a negated comparison so that a NaN total also returns here. The values then keep
    // their defaults.
    if (!(total > 1e-6f))
        return;
    // A weighted mean: weights 0.75 and 0.25 with values 1 and 0 give 0.75. A single flat
    // therefore gives its full values even at its edge, and flatArea becomes 1 instead of the
    // summed weight.
    for (int k = 0; k < kFlatValues; ++k)
        *slots[k] = sums[k] / total;
    cell.flatArea = 1.0f;
}
