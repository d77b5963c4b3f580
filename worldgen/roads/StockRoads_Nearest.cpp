/*
 * Finds what lies nearest a point: a road, a point of a given road, a place on a few of its
 * segments, or a junction. Searches over the grid share one template, which filters the roads
 * listed in the cells and measures the rest with DistanceToRoad. Found distances are squared,
 * except that DistanceToJunction answers plain length; negative results report that no usable
 * place was found.
 */
#include "worldgen/roads/StockRoads.h"

#include "worldgen/roads/RoadVisitMarks.h"

#include <algorithm>

namespace {

/// Squared distance from p to the segment a-b, with the nearest point.
float PointToSegment(const Vec2f& p, const Vec2f& a, const Vec2f& b, Vec2f& nearest)
{
    // t is the projection scaled by the squared length, so the division waits until p is known to
    // fall inside. With a (0,0), b (10,0) and p (4,3), t is 40 of 100, nearest is (4,0) and the
    // result 9. When a equals b, t is 0 and the first branch answers, so nothing is divided by
    // zero.
    const Vec2f ab = b - a;
    const float t = Vec2f::Dot(ab, p - a);
    const float lengthSq = ab.LengthSq();
    if (t <= 0.0f)
        nearest = a;
    else if (t >= lengthSq)
        nearest = b;
    else
        nearest = a + ab * (t / lengthSq);
    return (p - nearest).LengthSq();
}

bool TypeAccepted(uint8_t type, int32_t typeCount, const uint8_t* types)
{
    // A count of 0 or less accepts every type and leaves the types pointer unread.
    return typeCount <= 0 || std::find(types, types + typeCount, type) != types + typeCount;
}

/// The nearest road within maxDistance among those that accept takes (never hidden, never a gulch).
template <class Accept>
float NearestRoadWhere(const StockRoads& store, const Vec2f& point, RoadPosition& out, float maxDistance,
                       Accept accept)
{
    // The comparison below is strict, so a road at exactly maxDistance is not found, and of two
    // equally near roads the first one listed wins.
    float best = maxDistance * maxDistance;
    out = RoadPosition{};
    StockRect rect;
    store.BeginRect(rect, point.x - maxDistance, point.y - maxDistance, point.x + maxDistance, point.y + maxDistance);
    RoadVisitMarks& marks = RoadVisitMarks::BeginRound(store.GetNbItems());
    uint32_t count = 0;
    while (const int32_t* cell = store.NextRectCell(rect, count)) {
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t road = cell[k];
            const RoadRecord& r = store.Road(road);
            // A road can be listed in several cells; the mark lets it be measured once per search.
            // It is set before accept runs, so a refused road is not asked about again either.
            if (r.HasFlags(roadflags::kHidden) || r.Type() == kRoadTypeGulch || !marks.Mark(road) || !accept(r))
                continue;
            int32_t segment = -1;
            Vec2f nearest;
            const float d = store.DistanceToRoad(road, point, segment, nearest, maxDistance);
            // DistanceToRoad can return the squared limit itself without having written segment or
            // nearest. The strict test drops that answer, so unset values never reach out.
            if (d >= 0.0f && d < best) {
                best = d;
                out = RoadPosition{road, segment, nearest};
            }
        }
    }
    return out.road < 0 ? -1.0f : best;
}

} // namespace

float StockRoads::DistanceToRoad(int32_t road, const Vec2f& point, int32_t& segment, Vec2f& nearest,
                                 float maxDistance) const
{
    // The record's box is kept in units of 2, hence the doubling. Widened by maxDistance, it
    // rejects a far road before any of its points are read.
    const RoadRecord& r = Road(road);
    if (point.x < 2.0f * r.minX - maxDistance || point.x > 2.0f * r.maxX + maxDistance
        || point.y < 2.0f * r.minZ - maxDistance || point.y > 2.0f * r.maxZ + maxDistance)
        return -1.0f;
    float best = maxDistance * maxDistance;
    const int32_t count = r.Count();
    Vec2f a = GetPoint(road, 0);
    for (int32_t k = 0; k + 1 < count; ++k) {
        const Vec2f b = GetPoint(road, k + 1);
        Vec2f on;
        const float d = PointToSegment(point, a, b, on);
        if (d < best) {
            best = d;
            segment = k;
            nearest = on;
        }
        a = b;
    }
    // a is the last point now; a road of one point has no segment and answers its point.
    const float last = (point - a).LengthSq();
    // For a one-point road this sets segment to 1 - 2 = -1, so callers must check the point count
    // before using segment as an index.
    if (last < best) {
        best = last;
        segment = count - 2;
        nearest = a;
    }
    return best;
}

float StockRoads::FindNearestRoad(const Vec2f& point, RoadPosition& out, float maxDistance, int32_t typeCount,
                                  const uint8_t* types) const
{
    return NearestRoadWhere(*this, point, out, maxDistance,
                            [&](const RoadRecord& r) { return TypeAccepted(r.Type(), typeCount, types); });
}

// Limits the search to roads that MarkHighwayNetwork flagged, so the junctions must have been
// linked first. On success point moves onto the road; on failure it keeps its value.
float StockRoads::FindNearestConnectedRoad(Vec2f& point, float maxDistance) const
{
    RoadPosition at;
    const float d = NearestRoadWhere(*this, point, at, maxDistance,
                                     [](const RoadRecord& r) { return r.HasFlags(roadflags::kHighwayNetwork); });
    if (d >= 0.0f)
        point = at.point;
    return d;
}

float StockRoads::NearestPointIndex(int32_t road, const Vec2f& point, int32_t& index, float maxDistance) const
{
    const RoadRecord& r = Road(road);
    if (point.x < 2.0f * r.minX - maxDistance || point.x > 2.0f * r.maxX + maxDistance
        || point.y < 2.0f * r.minZ - maxDistance || point.y > 2.0f * r.maxZ + maxDistance)
        return -1.0f;
    // The extra 1 lets a point at exactly maxDistance pass the strict test: for 20 the limit is
    // 401, so squared distance 400 is accepted. index is written only on success.
    float best = maxDistance * maxDistance + 1.0f;
    int32_t found = -1;
    for (int32_t i = 0; i < r.Count(); ++i) {
        const float d = (point - GetPoint(road, i)).LengthSq();
        if (d < best) {
            best = d;
            found = i;
        }
    }
    if (found < 0)
        return -1.0f;
    index = found;
    return best;
}

float StockRoads::ProjectNearSegment(int32_t road, int32_t& segment, const Vec2f& point, Vec2f& nearest) const
{
    const int32_t last = Road(road).Count() - 1;
    if (segment < 0)
        return -1.0f;
    if (segment > last)
        return -2.0f;
    // Only up to three segments either side of the given one are tried. With segment 5 and last 10
    // the window runs from point 2 to point 8, covering segments 2 to 7.
    const int32_t from = std::max(segment - 3, 0);
    const int32_t to = std::min(segment + 3, last);
    const Vec2f first = GetPoint(road, from);
    float best = 1000.0f * 1000.0f;
    int32_t found = -1;
    Vec2f at;
    Vec2f a = first;
    for (int32_t k = from; k < to; ++k) {
        const Vec2f b = GetPoint(road, k + 1);
        Vec2f on;
        const float d = PointToSegment(point, a, b, on);
        if (d < best) {
            best = d;
            found = k;
            at = on;
        }
        a = b;
    }
    if (from == to && (point - first).LengthSq() < best) {
        best = (point - first).LengthSq();
        found = from;
        at = first;
    }
    if (found < 0)
        return -3.0f;   // farther than 1000 units from the whole window
    // Both outputs are written before the end tests, so a negative code from here on still comes
    // with the new segment and place.
    segment = found;
    nearest = at;
    // A place within 0.1 of the window's edge may really lie beyond it. -1 means the road's own
    // start, -2 its own end, and -3 that the road continues past the window.
    if ((at - first).LengthSq() <= 0.01f)
        return from > 0 ? -3.0f : -1.0f;
    if ((at - a).LengthSq() <= 0.01f)
        return to == last ? -2.0f : -3.0f;
    return best;
}

float StockRoads::DistanceToJunction(const Vec2f& point, float maxDistance) const
{
    RoadPosition at;
    if (FindNearestRoad(point, at, maxDistance) < 0.0f)
        return -1.0f;
    // Three entries are enough: a ring of one is a free end and a ring of two merely continues one
    // road in another, so three or more ends make a junction.
    int32_t ring[3];
    const bool startJoins = ListRing(at.road, 0, ring, 3) >= 3;
    const bool endJoins = ListRing(at.road, 1, ring, 3) >= 3;
    const int32_t count = Road(at.road).Count();
    float best = 1e6f;
    if (count == 1) {
        if (startJoins || endJoins)
            best = (at.point - GetPoint(at.road, 0)).Length();
        return best;
    }
    // The length runs along the road from its nearest place, leaving out the gap between point and
    // road. With 5 points and c = 1, the way to the end adds the polyline of 3 points from index
    // 2, and the way to the start that of 2 points from index 0. If neither end joins, 1e6 is
    // returned.
    const int32_t c = at.segment;
    if (endJoins)
        best = (at.point - GetPoint(at.road, c + 1)).Length() + GetPolylineLength(at.road, count - (c + 1), c + 1);
    if (startJoins)
        best = std::min(best, (at.point - GetPoint(at.road, c)).Length() + GetPolylineLength(at.road, c + 1, 0));
    return best;
}
