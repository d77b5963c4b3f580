#include "worldgen/roads/RoadBuilders.h"

#include "engine/kernel/Log_Z.h"
#include "worldgen/roads/BuilderRoads.h"
#include "worldgen/roads/PolylineCrossings.h"
#include "worldgen/roads/RoadPieces.h"
#include "worldgen/roads/RoadShaping.h"
#include "worldgen/roads/SmoothPolyline.h"
#include "worldgen/roads/StockRoads.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

constexpr float kHighwaySmoothing = 100.0f;
constexpr float kTrimExtension = 100.0f;
constexpr float kTrimSearch = 2000.0f;
constexpr float kJunctionSnap = 5.0f;
constexpr float kJunctionSnapSq = kJunctionSnap * kJunctionSnap;
constexpr float kShortestConnectionSq = 50.0f;

/// The two work buffers of one builder call: the builder's own, as only what a call writes is read.
struct RoadWorkBuffers {
    explicit RoadWorkBuffers(BuilderRoads& builder) : first(builder.WorkBuffer(0)), second(builder.WorkBuffer(1)) {}
    Vec2f* first;
    Vec2f* second;
};

/// Thinning, loop cutting, rounding and snapping of the n relaxed points of the first buffer
/// into the second; the shaped count, or -1 when the rounded road would not fit its buffer.
int32_t ShapeRelaxedPath(RoadWorkBuffers& buffers, int32_t n)
{
    DecimatePath(buffers.first, n, 5.0f, 500.0f, 5.0f);
    RemoveLoops(buffers.first, n);
    int32_t m = RoundCorners(buffers.first, n, buffers.second, BuilderRoads::kPathCapacity);
    if (m < 0) {
        LogF(kLogChannel, 0, ">? road builder: the rounded road does not fit its %d-point buffer",
             BuilderRoads::kPathCapacity);
        return -1;
    }
    SnapToEvenCoordinates(buffers.second, m);
    RemoveLoops(buffers.second, m);
    DecimatePath(buffers.second, m, 5.0f, 500.0f, 5.0f);
    return m;
}

/// Adds a shaped road under the store's lock. A road longer than a record holds (4095 points) or
/// packs goes in as consecutive records.
int32_t StoreShapedRoad(BuilderRoads& builder, Vec2f* points, int32_t count, uint8_t type)
{
    std::lock_guard<std::mutex> guard(builder.roads->Lock());
    return AddRoadInPieces(*builder.roads, points, count, type);
}

bool KnownRoadPoint(const BuilderRoads& builder, int32_t road, int32_t point)
{
    return road >= 0 && road < builder.roads->GetNbItems() && point >= 0 && point < builder.roads->Road(road).Count();
}

bool KnownSpan(const StockRoads& store, RoadRecordSpan span)
{
    return span.first >= 0 && span.last >= span.first && span.last < store.GetNbItems();
}

/// The points of a span's records, each joining point once: index k is the span's point k.
std::vector<Vec2f> SpanPoints(const StockRoads& store, RoadRecordSpan span)
{
    std::vector<Vec2f> points;
    for (int32_t r = span.first; r <= span.last; ++r) {
        const int32_t count = store.Road(r).Count();
        if (count < 1)
            continue;
        const size_t at = points.size();
        points.resize(at + static_cast<size_t>(count));
        store.DecodeRoadPolyline(r, 0, count, false, points.data() + at);
        if (r > span.first && at > 0)
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return points;
}

/// Point k of a span, counted as SpanPoints counts it, without decoding the rest; false when the
/// span has no such point.
bool SpanPoint(const StockRoads& store, RoadRecordSpan span, int32_t k, Vec2f& point)
{
    if (k < 0)
        return false;
    int32_t held = 0;
    for (int32_t r = span.first; r <= span.last; ++r) {
        const int32_t count = store.Road(r).Count();
        if (count < 1)
            continue;
        // A record after the first starts on the point the one before ends on.
        const int32_t skip = r > span.first && held > 0 ? 1 : 0;
        if (k < held + count - skip) {
            point = store.GetPoint(r, k - held + skip);
            return true;
        }
        held += count - skip;
    }
    return false;
}

/// The span's point nearest to point within maxDistance: its squared distance, the segment (counted
/// over the span) and the nearest position; -1 when no record comes that near.
float DistanceToSpan(const StockRoads& store, RoadRecordSpan span, const Vec2f& point, int32_t& segment, Vec2f& nearest,
                     float maxDistance)
{
    float best = -1.0f;
    int32_t base = 0;
    for (int32_t r = span.first; r <= span.last; ++r) {
        int32_t at = -1;
        Vec2f on;
        const float d = store.DistanceToRoad(r, point, at, on, maxDistance);
        if (d >= 0.0f && d < maxDistance * maxDistance && (best < 0.0f || d < best)) {
            best = d;
            segment = base + at;
            nearest = on;
        }
        base += std::max(store.Road(r).Count() - 1, 0);
    }
    return best;
}

/// Whether the builder has a store to add to; one log line when it has none.
bool HasRoadStore(const BuilderRoads& builder)
{
    if (builder.roads != nullptr)
        return true;
    LogF(kLogChannel, 0, ">? road builder: the builder is bound to no road store");
    return false;
}

/// Whether every point lies on road a or road b: such a connection only doubles the roads it
/// joins (two points of one road joined along it), so it is no new road.
bool RunsAlongRoads(const BuilderRoads& builder, const Vec2f* points, int32_t count, RoadRecordSpan a, RoadRecordSpan b)
{
    for (int32_t k = 0; k < count; ++k) {
        bool onRoad = false;
        for (const RoadRecordSpan road : {a, b}) {
            int32_t segment = -1;
            Vec2f nearest;
            onRoad = onRoad || DistanceToSpan(*builder.roads, road, points[k], segment, nearest, kJunctionSnap) >= 0.0f;
        }
        if (!onRoad)
            return false;
    }
    return true;
}

} // namespace

int32_t BuildRoadBetweenPoints(BuilderRoads& builder, uint8_t type, const RoadSampleFunction& sample,
                               RoadCostFunction cost, int32_t startDir, int32_t endDir, float x0, float z0, float x1,
                               float z1)
{
    if (!HasRoadStore(builder))
        return -1;
    RoadWorkBuffers buffers(builder);
    Vec2f* path = buffers.first;
    const int32_t n = builder.FindPath(path, BuilderRoads::kPathCapacity, sample, cost, startDir, endDir, x0, z0, x1, z1);
    if (n == 0)
        return -1;
    path[0] = {x0, z0};
    path[n - 1] = {x1, z1};
    // A fixed end direction keeps its step: the relaxation starts (or ends) one point inside.
    const int32_t first = startDir >= 0 ? 1 : 0;
    const int32_t relaxed = n - first - (endDir >= 0 ? 1 : 0);
    RelaxPath(builder, path + first, relaxed, sample, cost);
    if (type == kRoadTypeHighway)
        SmoothPolyline(path, n, kHighwaySmoothing);
    const int32_t m = ShapeRelaxedPath(buffers, n);
    return m < 0 ? -1 : StoreShapedRoad(builder, buffers.second, m, type);
}

int32_t BuildRoadThroughPoints(BuilderRoads& builder, const Vec2f* points, int32_t count, uint8_t type,
                               const RoadSampleFunction& sample, RoadCostFunction cost)
{
    if (!HasRoadStore(builder) || count < 2)
        return -1;
    RoadWorkBuffers buffers(builder);
    Vec2f* path = buffers.first;
    int32_t n = 0;
    for (int32_t k = 0; k + 1 < count; ++k) {
        const Vec2f& a = points[k];
        const Vec2f& b = points[k + 1];
        const int32_t leg = builder.FindPath(path + n, BuilderRoads::kPathCapacity - n, sample, cost, -1, -1, a.x, a.y,
                                             b.x, b.y);
        if (leg == 0)
            return -1;
        path[n] = a;
        path[n + leg - 1] = b;
        n += leg;
    }
    RelaxPath(builder, path, n, sample, cost);
    const int32_t m = ShapeRelaxedPath(buffers, n);
    return m < 0 ? -1 : StoreShapedRoad(builder, buffers.second, m, type);
}

int32_t ConnectPointToRoad(BuilderRoads& builder, float x, float z, int32_t road, int32_t& pointIndex, uint8_t type,
                           const RoadSampleFunction& sample, RoadCostFunction cost)
{
    if (!HasRoadStore(builder) || !KnownRoadPoint(builder, road, pointIndex))
        return -1;
    const Vec2f target = builder.roads->GetPoint(road, pointIndex);
    RoadWorkBuffers buffers(builder);
    Vec2f* path = buffers.first;
    const int32_t n = builder.FindPath(path, BuilderRoads::kPathCapacity, sample, cost, -1, -1, x, z, target.x, target.y);
    if (n == 0)
        return -1;
    path[0] = {x, z};
    RelaxPath(builder, path, n, sample, cost);
    const int32_t m = ShapeRelaxedPath(buffers, n);
    if (m < 0)
        return -1;
    Vec2f* shaped = buffers.second;
    int32_t roadPoint = -1;
    Vec2f junction;
    const int32_t end = TrimToRoad(0, m - 1, {road, road}, builder, shaped, roadPoint, junction);
    if (end < 1)
        return -1;
    shaped[end] = junction;
    const int32_t added = StoreShapedRoad(builder, shaped, end + 1, type);
    if (added >= 0)
        pointIndex = roadPoint;
    return added;
}

int32_t ConnectRoads(BuilderRoads& builder, int32_t roadA, int32_t& pointA, int32_t roadB, int32_t& pointB,
                     uint8_t type, const RoadSampleFunction& sample, RoadCostFunction cost)
{
    return ConnectRoadSpans(builder, {roadA, roadA}, pointA, {roadB, roadB}, pointB, type, sample, cost);
}

int32_t ConnectRoadSpans(BuilderRoads& builder, RoadRecordSpan roadA, int32_t& pointA, RoadRecordSpan roadB,
                         int32_t& pointB, uint8_t type, const RoadSampleFunction& sample, RoadCostFunction cost)
{
    if (!HasRoadStore(builder) || !KnownSpan(*builder.roads, roadA) || !KnownSpan(*builder.roads, roadB))
        return -1;
    Vec2f a;
    Vec2f b;
    if (!SpanPoint(*builder.roads, roadA, pointA, a) || !SpanPoint(*builder.roads, roadB, pointB, b))
        return -1;
    RoadWorkBuffers buffers(builder);
    Vec2f* path = buffers.first;
    const int32_t n = builder.FindPath(path, BuilderRoads::kPathCapacity, sample, cost, -1, -1, a.x, a.y, b.x, b.y);
    if (n == 0)
        return -1;
    RelaxPath(builder, path, n, sample, cost);
    const int32_t m = ShapeRelaxedPath(buffers, n);
    if (m < 0)
        return -1;
    Vec2f* shaped = buffers.second;
    int32_t roadPointA = -1;
    int32_t roadPointB = -1;
    Vec2f junctionA;
    Vec2f junctionB;
    const int32_t start = TrimToRoad(m - 1, 0, roadA, builder, shaped, roadPointA, junctionA);
    if (start < 0)
        return -1;
    const int32_t end = TrimToRoad(start, m - 1, roadB, builder, shaped, roadPointB, junctionB);
    if (end < 0)
        return -1;
    shaped[start] = junctionA;
    shaped[end] = junctionB;
    const int32_t count = end - start + 1;
    // A connection that is no more than its two junctions side by side adds nothing; one that
    // met both roads at the same path point is no road at all.
    if (count < 2 || (count == 2 && (junctionB - junctionA).LengthSq() < kShortestConnectionSq)
        || RunsAlongRoads(builder, shaped + start, count, roadA, roadB))
        return -1;
    const int32_t added = StoreShapedRoad(builder, shaped + start, count, type);
    if (added >= 0) {
        pointA = roadPointA;
        pointB = roadPointB;
    }
    return added;
}

int32_t TrimToRoad(int32_t from, int32_t to, RoadRecordSpan road, const BuilderRoads& builder, const Vec2f* points,
                   int32_t& roadPoint, Vec2f& position)
{
    if (builder.roads == nullptr || !KnownSpan(*builder.roads, road))
        return -1;
    const StockRoads& store = *builder.roads;
    const std::vector<Vec2f> roadPoints = SpanPoints(store, road);
    const auto roadCount = static_cast<int32_t>(roadPoints.size());
    if (roadCount < 1)
        return -1;

    const int32_t step = to >= from ? 1 : -1;
    int32_t found = -1;
    int32_t segment = -1;
    Vec2f junction;
    // Every step of the new road is met with the whole road: its runs far from the step are passed over.
    PolylineCrossings crossings;
    crossings.Bind(roadPoints.data(), roadCount);
    for (int32_t k = from; k != to && found < 0; k += step) {
        if (crossings.Nearest(points[k], points[k + step], junction, segment) >= 0.0f)
            found = k + step;
    }
    if (found < 0 && from != to) {
        const Vec2f last = points[to];
        Vec2f direction = last - points[to - step];
        if (direction.LengthSq() > 1e-6f)
            direction = direction / direction.Length();
        if (NearestPolylineCrossing(points[to - step], last + direction * kTrimExtension, roadPoints.data(), roadCount,
                                    junction, segment) >= 0.0f)
            found = to;
    }
    if (found < 0 && DistanceToSpan(store, road, points[to], segment, junction, kTrimSearch) >= 0.0f)
        found = to;
    if (found < 0)
        return -1;
    segment = std::max(segment, 0);
    roadPoint = segment;
    position = junction;
    if ((roadPoints[static_cast<size_t>(segment)] - junction).LengthSq() <= kJunctionSnapSq) {
        position = roadPoints[static_cast<size_t>(segment)];
    } else if (segment + 1 < roadCount && (roadPoints[static_cast<size_t>(segment + 1)] - junction).LengthSq() <= kJunctionSnapSq) {
        position = roadPoints[static_cast<size_t>(segment + 1)];
        roadPoint = segment + 1;
    }
    return found;
}
