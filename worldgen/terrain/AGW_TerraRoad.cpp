/*
 * Manages the life of road surfaces between the stored roads, the shared pool and the cell grid.
 * BuildTile picks the roads and marks them built, and RegisterSurface files each finished surface
 * and queues its mirror. ReleaseSurface undoes this, but a mirrored record is freed only by
 * RemoveMirroredSurface on the receiving form, because both forms index the same record. The built
 * mark on a road has to follow its surfaces: while it is set, BuildTile passes the road over.
 */
#include "worldgen/terrain/AGW_TerraRoad.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/roads/RoadSystemImage.h"
#include "worldgen/roads/RoadTypes.h"
#include "worldgen/roads/StockRoads.h"
#include "worldgen/terrain/AGW_TerraCache.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/RoadSurfaceBuilder.h"
#include "worldgen/terrain/TerraFormSettings.h"

#include <algorithm>
#include <atomic>

namespace {

// The context colours that road ground takes: trail, paved and park.
constexpr int kTrailRoadColour = 21;
constexpr int kPavedRoadColour = 15;
constexpr int kParkRoadColour = 25;

std::atomic<bool> gRoadPoolFullLogged{false};

void RoadColourOf(DecorObjectParameters& block, int index, float (&out)[4])
{
    const DecorObjectParameters::Colour& c = block.ColourAt(index);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

const TerraFormSettings& RoadFormSettings()
{
    return kTerraFormSettings[0];
}

} // namespace

AGW_TerraRoad::AGW_TerraRoad() = default;

AGW_TerraRoad::~AGW_TerraRoad()
{
    // The pool goes with the last road form that holds it; this form's records stay for the other.
    prototype.ResetRecord();
}

void AGW_TerraRoad::Init(GenWorldContext& generationContext)
{
    // The pool has to be there before the base Init, which calls ClearSurfaces and through it the
    // pool. A repeated Init keeps the pool it has.
    if (!pool)
        pool = RoadSurfacePool::Acquire();
    AGW_TerraForms::Init(generationContext);
    queryRect = QuantisedRect{};
    queryCount = 0;
    SetUpMachinery(RoadFormSettings());
    float trail[4];
    float paved[4];
    float park[4];
    DecorObjectParameters& block = generationContext.Parameters();
    RoadColourOf(block, kTrailRoadColour, trail);
    RoadColourOf(block, kPavedRoadColour, paved);
    RoadColourOf(block, kParkRoadColour, park);
    SetUpRoadTypes(trail, paved, park);
    // The stores have to be given again after each Init; until then BuildTile only counts its
    // jobs.
    ClearRoadStores();
}

void AGW_TerraRoad::SetFocus(const Vec3f& position)
{
    focusRect.SetFromSquare(position, RoadFormSettings().focusHalfSize);
}

void AGW_TerraRoad::Reset()
{
    AGW_TerraForms::Reset();
    if (roads == nullptr)
        return;
    // The base reset has dropped the surfaces, so the marks go too; otherwise BuildTile would
    // never build these roads again.
    for (int32_t road = 0; road < roads->GetNbItems(); ++road)
        roads->Road(road).ClearFlags(roadflags::kSurfacesBuilt);
}

void AGW_TerraRoad::BuildTile(TileSurfaceIds& ids, int32_t tileX, int32_t tileZ, int32_t job)
{
    ++tilesBuilt;
    if (roads == nullptr || job != 0 || roads->GetNbItems() == 0)
        return;
    // The road system picture, only when the program asked for it.
    roadimage::WriteRequestedRoadSystemImage(*roads);
    const float size = TileWindow().TileSize();
    const Vec2f minCorner(static_cast<float>(tileX) * size, static_cast<float>(tileZ) * size);
    const Vec2f maxCorner(minCorner.x + size, minCorner.y + size);
    // One slot for each stored road, so the search cannot run out of room. The vector is a member
    // and keeps its storage from tile to tile.
    touchingRoads.resize(static_cast<size_t>(roads->GetNbItems()));
    const int32_t found = roads->RoadsTouchingBox(minCorner, maxCorner, roadflags::kSurfacesBuilt >> roadflags::kFlagByteShift,
                                                  touchingRoads.data(), static_cast<int32_t>(touchingRoads.size()));
    for (int32_t i = 0; i < found; ++i) {
        const int32_t road = touchingRoads[static_cast<size_t>(i)];
        RoadRecord& record = roads->Road(road);
        const RoadTypeParams* params = GetRoadType(record.Type());
        // Roads skipped here stay unmarked, so later tiles that they touch find and test them
        // again.
        if (params == nullptr || params->carved == 0 || params->realSurface == 0)
            continue;
        // A road that crosses several tiles is built by the first one to reach it, and its surface
        // ids go into that tile's list. The mark keeps the other tiles from building it twice.
        record.SetFlags(roadflags::kSurfacesBuilt);
        if (record.HasFlags(roadflags::kPointsAsTheyAre))
            BuildPlainRoadSurfaces(road, *this, ids);
        else
            BuildRoadSurfaces(road, *this, ids);
    }
}

int32_t AGW_TerraRoad::BeginQuery(const Vec3f& centre, float radius)
{
    queryCentre = centre;
    queryRadius = radius;
    queryCount = 0;
    if (radius > kMaxQueryRadius) {
        // An empty rectangle goes with the empty list, so that SurfacesAt does not take the list
        // for an answer and turns to the grid.
        queryRect = QuantisedRect{};
        return 0;
    }
    queryRect.SetFromSquare(centre, radius);
    const int32_t unique = QueryCellIds(centre, radius, queryIds.data(), kMaxQueryIds);
    for (int32_t i = 0; i < unique; ++i) {
        // An id without a live record is left out, so queryCount can be smaller than unique. The
        // list holds pointers to pool records, not copies.
        const cA_RoadSegment* surface = SurfaceRecord(queryIds[static_cast<size_t>(i)]);
        if (surface != nullptr)
            querySurfaces[static_cast<size_t>(queryCount++)] = surface;
    }
    return queryCount;
}

void AGW_TerraRoad::EndQuery()
{
    queryRect = QuantisedRect{};
    queryCount = 0;
}

const cA_RoadSegment* AGW_TerraRoad::SurfaceRecord(uint16_t id) const
{
    return pool ? pool->Get(id) : nullptr;
}

cA_BaseSurface* AGW_TerraRoad::GetSurface(uint16_t id)
{
    return pool ? pool->Get(id) : nullptr;
}

void AGW_TerraRoad::ClearSurfaces()
{
    if (pool)
        pool->FreeAll();
    for (RoadSurfaceCacheEntry& entry : cache)
        entry.key = -1;
}

void AGW_TerraRoad::ReleaseSurface(uint16_t id)
{
    cA_RoadSegment* surface = pool ? pool->Get(id) : nullptr;
    if (surface == nullptr)
        return;
    // The index is checked against the store bound now, which may be null. Clearing the mark lets
    // a later tile build the road again.
    if (roads != nullptr && surface->roadIndex >= 0 && surface->roadIndex < roads->GetNbItems())
        roads->Road(surface->roadIndex).ClearFlags(roadflags::kSurfacesBuilt);
    // Out of the grid while the record is still this thread's to read: once the removal is
    // queued, the mirror's form may free the record at any time.
    CellGrid().Remove(id);
    // Ids 5 and 133 share slot 5; the slot is emptied whichever of them it holds.
    cache[id % kCacheSlots].key = -1;
    if (surface->mirrorHandle != 0 && Context() != nullptr) {
        // The handle is copied out first because the record must not be touched once the removal
        // is queued. ForgetSurface does not fit here: it writes to the record after queueing.
        const uint16_t handle = surface->mirrorHandle;
        AGW_TerraCache& queue = Context()->MirrorQueue();
        std::unique_lock<std::mutex> held(queue.Lock());
        queue.WaitForRoom(held);
        queue.QueueRemove(handle);
        // The id stays live until RemoveMirroredSurface frees it, so NewSurface cannot hand it out
        // while the mirror's grid still files it.
        return;
    }
    // Nothing else indexes a record that was never mirrored: it goes back at once instead of
    // filling the pool until the next ClearSurfaces.
    pool->FreeSurface(id);
}

uint16_t AGW_TerraRoad::NewSurface()
{
    // A missing pool gives the same answer as a full one, so callers test for a single value.
    return pool ? pool->NewSurface() : RoadSurfacePool::kExhausted;
}

uint16_t AGW_TerraRoad::RegisterSurface(const cA_RoadSegment& built, TileSurfaceIds& ids)
{
    const uint16_t id = NewSurface();
    if (id == RoadSurfacePool::kExhausted) {
        if (!gRoadPoolFullLogged.exchange(true))
            LogF(kLogChannel, 0, ">? AGW_TerraRoad: %u road surfaces in use, a surface is skipped",
                 unsigned(RoadSurfacePool::kCapacity));
        return id;
    }
    cA_RoadSegment& record = *pool->Get(id);
    record = built;
    // A handle copied along from built would belong to another surface. The record is complete
    // before Insert, which is given nothing but the id.
    record.mirrorHandle = 0;
    CellGrid().Insert(id);
    // The tag is the pool id, which lets the receiving form file this same record instead of
    // making a copy.
    QueueMirrorCreate(record, id, prototype);
    ids.Add(id);
    return id;
}

uint16_t AGW_TerraRoad::AddMirroredSurface(uint16_t id, const cA_RoadSegment& copy)
{
    if (!pool)
        return 0;
    if (id == 0) {
        id = pool->NewSurface();
        if (id == RoadSurfacePool::kExhausted)
            return 0;
        *pool->Get(id) = copy;
    }
    // A record that is no longer live is not filed. For an id other than 0 the copy is ignored,
    // since the shared pool already holds the record.
    if (!pool->IsLive(id))
        return 0;
    CellGrid().Insert(id);
    return id;
}

void AGW_TerraRoad::RemoveMirroredSurface(uint16_t id)
{
    // A removal for an id that is no longer live does nothing, so a repeated one is harmless.
    if (!pool || !pool->IsLive(id))
        return;
    // The id leaves the grid before the record is freed, so no cell names an id that NewSurface
    // may hand out again.
    CellGrid().Remove(id);
    cache[id % kCacheSlots].key = -1;
    pool->FreeSurface(id);
}

float AGW_TerraRoad::BareHeight(float x, float z)
{
    if (bareHeightSource)
        return bareHeightSource(x, z);
    GenWorldContext* owner = Context();
    if (owner == nullptr)
        return 0.0f;
    // The bare mode leaves out the form stage, so roads already carved do not feed back into the
    // heights that new surfaces are built from.
    return owner->Altitude().Source().ComputeTerrainAltitude(Vec3f(x, 0.0f, z), AGW_Altitude::kModeBare);
}
