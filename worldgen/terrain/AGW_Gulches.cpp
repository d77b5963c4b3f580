/*
 * Turns gulch-type roads into chains of cA_GulchSegment surfaces, then lowers terrain points near
 * them and reports the water there. BuildTile finds the roads that touch a tile and BuildGulch
 * stores their segments in surfaces and in the cell grid. Point queries go through GatherAt, which
 * reads either the candidates prepared by BeginQuery or the grid inside the focus rectangle. Carve
 * does the shared work of blending the gathered segments, and IsInGulch, NearestAxisPoint and
 * WaterAt call it on a copy of the point. Ids and the pointers handed out refer to entries of
 * surfaces, so they hold only while those entries stay allocated.
 */
#include "worldgen/terrain/AGW_Gulches.h"

#include "worldgen/roads/RoadRecord.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/AGW_TerraCache.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GroundQuery.h"
#include "worldgen/terrain/TerraFormSettings.h"

#include <algorithm>
#include <cmath>

namespace {

const cA_GulchSegment kGulchPrototype;

constexpr float kFirstGulchHalfWidth = 4.0f;
// Each segment widens the gulch: the k-th has half-width sqrt(16 + 10 k).
constexpr float kGulchWidening = 10.0f;
constexpr float kGulchBedDrop = 1.5f;
constexpr float kLeastGulchWater = 0.5f;
constexpr int32_t kIsNearIds = 128;
constexpr int kNoiseA = 6;
constexpr int kNoiseB1 = 2;
constexpr int kNoiseB2 = 5;
constexpr int kNoiseC = 16;
constexpr int kNoiseD = 8;
// The gulch's mark among the five form marks of a query record.
constexpr int kGulchFormMark = 1;
constexpr uint32_t kGulchFormMemo = 0x40;

} // namespace

void AGW_Gulches::Init(GenWorldContext& generationContext)
{
    AGW_TerraForms::Init(generationContext);
    if (const TerraFormSettings* settings = FindTerraFormSettings(ClassName()))
        SetUpMachinery(*settings);
    queryRect = QuantisedRect{};
    candidateCount = 0;
}

// Without settings the earlier focus rectangle stays in force.
void AGW_Gulches::SetFocus(const Vec3f& position)
{
    if (const TerraFormSettings* settings = FindTerraFormSettings(ClassName()))
        focusRect.SetFromSquare(position, settings->focusHalfSize);
}

// A road is built whole by the first tile that takes it, so ids may receive segments lying far
// outside that tile. Only job 0 builds, though tilesBuilt counts every call. Tile 3 of size 64
// covers 192 to 256 on that axis.
void AGW_Gulches::BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job)
{
    ++tilesBuilt;
    StockRoads* roads = Context() != nullptr ? Context()->Road().roads : nullptr;
    if (roads == nullptr || roads->GetNbItems() == 0 || job != 0)
        return;
    const float size = TileWindow().TileSize();
    const Vec2f minCorner(static_cast<float>(tileX) * size, static_cast<float>(tileZ) * size);
    const Vec2f maxCorner(minCorner.x + size, minCorner.y + size);
    // Every unmarked gulch road of the tile is built: no cap on how many one tile takes.
    touchingRoads.resize(static_cast<size_t>(roads->GetNbItems()));
    const int32_t found = roads->RoadsTouchingBox(minCorner, maxCorner, roadflags::kSurfacesBuilt >> roadflags::kFlagByteShift,
                                                  touchingRoads.data(), static_cast<int32_t>(touchingRoads.size()));
    for (int32_t i = 0; i < found; ++i) {
        const int32_t road = touchingRoads[static_cast<size_t>(i)];
        RoadRecord& record = roads->Road(road);
        if (record.Type() != kRoadTypeGulch)
            continue;
        // Shared with the main thread's readers: the atomic flag update.
        record.SetFlags(roadflags::kSurfacesBuilt);
        BuildGulch(road, ids);
    }
}

// Walks the road's points pairwise; a piece with either end at or above kHighestGulchTerrain gets
// no surface. Such a piece advances neither along nor halfWidth, so both count built segments
// only. The half-widths run 4, then sqrt(26) or about 5.1, then 6.
void AGW_Gulches::BuildGulch(int32_t road, TileSurfaceIds& ids)
{
    const StockRoads& roads = *Context()->Road().roads;
    const int32_t n = roads.Road(road).Count();
    if (n < 2)
        return;
    roadPoints.resize(static_cast<size_t>(n));
    roads.DecodeRoadPolyline(road, 0, n, false, roadPoints.data());
    AGW_TerraRoad& roadForm = Context()->Road();
    float halfWidth = kFirstGulchHalfWidth;
    float along = 0.0f;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const Vec2f a = roadPoints[static_cast<size_t>(i)];
        const Vec2f b = roadPoints[static_cast<size_t>(i + 1)];
        cA_GulchSegment segment;
        segment.Set(Vec3f(a.x, 0.0f, a.y), Vec3f(b.x, 0.0f, b.y), halfWidth);
        const float h0 = roadForm.BareHeight(a.x, a.y);
        if (h0 >= kHighestGulchTerrain)
            continue;
        const float h1 = roadForm.BareHeight(b.x, b.y);
        if (h1 >= kHighestGulchTerrain)
            continue;
        segment.startHeight = h0;
        segment.endHeight = h1;
        segment.alongStart = along;
        segment.road = road;
        const uint16_t id = NewSurface();
        // Id 0 means none could be had: the rest of the road is dropped, while the segments
        // already stored remain.
        if (id == 0) {
            LogNoSurfaceIdOnce();
            return;
        }
        surfaces[id] = segment;
        CellGrid().Insert(id);
        ids.Add(id);
        QueueMirrorCreate(surfaces[id], 0, kGulchPrototype);
        along += segment.length;
        halfWidth = std::sqrt(halfWidth * halfWidth + kGulchWidening);
    }
}

// Prepares candidates for many points within one square, so that GatherAt need not search the grid
// for each. The candidates are raw pointers and are not checked for use again, so a surface must
// not be freed between this call and the last query that relies on them.
int32_t AGW_Gulches::BeginQuery(const Vec3f& position, float radius)
{
    queryPosition = position;
    queryRadius = radius;
    if (radius > kMaxQueryRadius) {
        queryRect = QuantisedRect{};
        return 0;
    }
    queryRect.SetFromSquare(position, radius);
    const int32_t unique = QueryCellIds(position, radius, candidateIds.data(), kMaxQueryIds);
    candidateCount = 0;
    for (int32_t i = 0; i < unique; ++i)
        if (surfaces.IsUsed(candidateIds[static_cast<size_t>(i)]))
            candidates[static_cast<size_t>(candidateCount++)] = &surfaces[candidateIds[static_cast<size_t>(i)]];
    return candidateCount;
}

void AGW_Gulches::EndQuery()
{
    queryRect = QuantisedRect{};
}

void AGW_Gulches::ReleaseSurface(uint16_t id)
{
    if (!surfaces.IsUsed(id))
        return;
    StockRoads* roads = Context() != nullptr ? Context()->Road().roads : nullptr;
    // The road index is read before Free, while the entry still holds it, and checked against the
    // present road count before use. Clearing the flag lets BuildTile take the road again.
    const int32_t road = surfaces[id].road;
    if (roads != nullptr && road >= 0 && road < roads->GetNbItems())
        roads->Road(road).ClearFlags(roadflags::kSurfacesBuilt);
    ForgetSurface(id, surfaces[id]);
    surfaces.Free(id);
}

int32_t AGW_Gulches::GatherAt(const Vec3f& p, const cA_GulchSegment** out, int32_t capacity)
{
    if (GathersNothing())
        return 0;   // without quantising the point
    const FormPoint q = QuantizeFormPoint(p);
    int32_t count = 0;
    if (queryRect.ContainsPoint(q)) {
        for (int32_t i = 0; i < candidateCount && count < capacity; ++i)
            if (candidates[static_cast<size_t>(i)]->rect.ContainsPoint(q))
                out[count++] = candidates[static_cast<size_t>(i)];
        return count;
    }
    if (!focusRect.ContainsPoint(q))
        return 0;
    uint16_t ids[kMaxCandidates];
    // The smaller limit keeps the grid from writing past ids when a caller offers more room than
    // kMaxCandidates.
    const int32_t found = CellGrid().QueryPoint(p, ids, std::min(capacity, kMaxCandidates));
    for (int32_t i = 0; i < found; ++i)
        if (surfaces.IsUsed(ids[i]))
            out[count++] = &surfaces[ids[i]];
    return count;
}

GulchNoises AGW_Gulches::SampleNoises(const Vec3f& p, GroundQuery& record)
{
    DecorObjectParameters& block = Context()->Parameters();
    GulchNoises noises;
    noises.a = block.NoiseAt(kNoiseA).Sample(p.x, p.z);
    const float b1 = record.Cached(record.noise2, GroundQuery::kNoise2, [&] { return block.NoiseAt(kNoiseB1).Sample(p.x, p.z); });
    // The weights sum to 1: samples 0.5 and 1 give 0.17 + 0.66 = 0.83.
    noises.b = 0.34f * b1 + 0.66f * block.NoiseAt(kNoiseB2).Sample(p.x, p.z);
    noises.c = record.Cached(record.noise16, GroundQuery::kNoise16, [&] { return block.NoiseAt(kNoiseC).Sample(p.x, p.z); });
    noises.d = ShapeGulchNoiseD(block.NoiseAt(kNoiseD).Sample(p.x, p.z));
    return noises;
}

// Returns 1 when a gulch cuts the point, else 0. With water null, p.y is lowered by the depth;
// with water given, p stays as it is and the water level is written instead. When nothing is
// gathered the outputs are left untouched, so callers must initialise them.
int32_t AGW_Gulches::Carve(Vec3f& p, GroundQuery& record, float* depth, float* water, const cA_GulchSegment** segment)
{
    // Every height sample comes here: without gulches it leaves before the candidates' frame, and
    // near one the candidates stay on the stack.
    if (GathersNothing())
        return 0;
    const cA_GulchSegment* found[kMaxCandidates];
    const int32_t count = GatherAt(p, found, kMaxCandidates);
    if (count == 0)
        return 0;
    if (depth)
        *depth = 0.0f;
    if (water)
        *water = 0.0f;
    if (segment)
        *segment = nullptr;
    float maximum = 0.0f;
    float closest = 100000000.0f;
    float bedSum = 0.0f;
    float weightSum = 0.0f;
    bool sampled = false;
    GulchNoises noises;
    for (int32_t i = 0; i < count; ++i) {
        const cA_GulchSegment& s = *found[i];
        const float d = s.Distance(p);
        if (d >= s.halfWidth)
            continue;
        // The noises depend on the point alone, so they are sampled once, and only when a segment
        // is close enough to need them.
        if (!sampled && Context() != nullptr) {
            noises = SampleNoises(p, record);
            sampled = true;
        }
        float w = 0.0f;
        const float carved = GulchDepth(d, s.halfWidth, noises, w);
        // GulchDepth hands back its own width in w, and the cut ends there. Passing this test also
        // makes the weight w - d positive.
        if (d >= w)
            continue;
        // Overlapping segments take the deepest cut, not the sum, so joints between segments are
        // not dug twice.
        maximum = std::max(maximum, carved);
        if (segment && d < closest) {
            closest = d;
            *segment = &s;
        }
        const float t = s.Param(p);
        // With t 0.25 and end heights 20 and 24 the bed is 15 + 6 - 1.5 = 19.5. Beds are averaged
        // by w - d, so the segment whose axis is nearer its edge limit counts less.
        const float bed = (1.0f - t) * s.startHeight + t * s.endHeight - kGulchBedDrop;
        bedSum += bed * (w - d);
        weightSum += w - d;
    }
    if (maximum <= 0.0f)
        return 0;
    if (weightSum > 0.0f) {
        if (water) {
            // With p.y 18, maximum 3 and a mean bed of 19.5 the level is 1.5. The upper limit is
            // the depth, and the lower limit is applied last, so a very shallow cut still reports
            // 0.5.
            float level = p.y + maximum - bedSum / weightSum;
            level = std::min(level, maximum);
            *water = std::max(level, kLeastGulchWater);
        } else {
            p.y -= maximum;
        }
    }
    record.memo |= kGulchFormMemo;
    // AGW_Altitude::FormStage sets every mark to 1 beforehand; 0 records that this point was
    // carved.
    record.formMarks[kGulchFormMark] = 0;
    if (depth)
        *depth = maximum;
    return 1;
}

bool AGW_Gulches::IsInGulch(const Vec3f& p)
{
    Vec3f copy = p;
    GroundQuery record;
    return Carve(copy, record, nullptr, nullptr, nullptr) > 0;
}

bool AGW_Gulches::NearestAxisPoint(const Vec3f& p, Vec3f& out)
{
    Vec3f copy = p;
    GroundQuery record;
    float depth = 0.0f;
    float water = 0.0f;
    const cA_GulchSegment* segment = nullptr;
    if (Carve(copy, record, &depth, &water, &segment) == 0 || segment == nullptr)
        return false;
    out = p;
    segment->ClosestPoint(out);
    return true;
}

// Tests only the segments' rectangles, without noise or focus, so it can be true where Carve would
// cut nothing.
bool AGW_Gulches::IsNear(const Vec3f& centre, float radius)
{
    uint16_t ids[kIsNearIds];
    const int32_t unique = QueryCellIds(centre, radius, ids, kIsNearIds);
    for (int32_t i = 0; i < unique; ++i)
        if (surfaces.IsUsed(ids[i]) && surfaces[ids[i]].rect.OverlapsCircle(centre, radius))
            return true;
    return false;
}

float AGW_Gulches::WaterAt(const Vec3f& p, FormWater& water)
{
    water = FormWater{};
    for (float& c : water.colour)
        c = 1.0f;
    Vec3f copy = p;
    GroundQuery record;
    float depth = 0.0f;
    const cA_GulchSegment* segment = nullptr;
    if (Carve(copy, record, &depth, &water.waterValue, &segment) < 1) {
        water.waterValue = 0.0f;
        return 0.0f;
    }
    if (segment != nullptr) {
        water.across = segment->dirZ * p.x - segment->dirX * p.z - segment->lineOffset;
        // Adding alongStart carries the distance on from one segment to the next: Param 0.25 on a
        // length of 40 that starts at 100 gives 110.
        water.along = segment->Param(p) * segment->length + segment->alongStart;
    }
    const DecorObjectParameters::Colour& c = Context()->Parameters().ColourAt(0);
    water.colour[0] = c.r;
    water.colour[1] = c.g;
    water.colour[2] = c.b;
    water.colour[3] = c.a;
    water.running = true;
    return depth;
}
