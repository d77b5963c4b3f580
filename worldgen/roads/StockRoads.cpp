/*
 * Turns packed points back into world positions, lengths and directions, and marks roads as
 * one-way. The reading methods go through GetQuarterPoint and scale by 0.25, so they need valid
 * road and point indices.
 */
#include "worldgen/roads/StockRoads.h"

#include <cmath>

StockRoads::StockRoads() : StockData(kGridExponent) {}

void StockRoads::Clear()
{
    roads = {};
    points = {};
    StockData::Clear();
}

Vec2f StockRoads::GetPoint(int32_t road, int32_t i) const
{
    const QuarterPoint q = GetQuarterPoint(road, i);
    return {static_cast<float>(q.x) * 0.25f, static_cast<float>(q.z) * 0.25f};
}

Vec2f StockRoads::GetEndPoint(int32_t road, int32_t end) const
{
    return GetPoint(road, end == 0 ? 0 : Road(road).Count() - 1);
}

void StockRoads::DecodeRoadPolyline(int32_t road, int32_t first, int32_t n, bool reversed, Vec2f* out) const
{
    // With n = 3 and reversed set, point first lands in out[2] and point first + 2 in out[0].
    for (int32_t k = 0; k < n; ++k)
        out[reversed ? n - 1 - k : k] = GetPoint(road, first + k);
}

Vec2f StockRoads::GetPointDelta(int32_t road, int32_t i, int32_t j) const
{
    return GetPoint(road, j) - GetPoint(road, i);
}

float StockRoads::GetSegmentLength(int32_t road, int32_t i, int32_t j) const
{
    return GetPointDelta(road, i, j).Length();
}

float StockRoads::GetPolylineLength(int32_t road, int32_t n, int32_t first) const
{
    float length = 0.0f;
    if (n < 2)
        return length;
    // Each point decoded once, carried over as the next segment's start.
    QuarterPoint a = GetQuarterPoint(road, first);
    for (int32_t k = first + 1; k < first + n; ++k) {
        const QuarterPoint b = GetQuarterPoint(road, k);
        // The differences are exact integers and the scale is applied once at the end: a step of
        // (12, 16) adds 20, which is 5 world units.
        length += Vec2f(static_cast<float>(b.x - a.x), static_cast<float>(b.z - a.z)).Length();
        a = b;
    }
    return length * 0.25f;
}

Vec2f StockRoads::GetEndDirection(int32_t road, int32_t end) const
{
    const int32_t count = Road(road).Count();
    if (count < 2)
        return {};
    // Both ends point into the road; with four points, end 1 runs from point 3 to point 2.
    Vec2f d = end == 0 ? GetPointDelta(road, 0, 1) : GetPointDelta(road, count - 1, count - 2);
    if (d.LengthSq() > 1e-6f)
        d = d / d.Length();
    return d;
}

bool StockRoads::IsClosedLoop(int32_t road) const
{
    return GetQuarterPoint(road, 0) == GetQuarterPoint(road, Road(road).Count() - 1);
}

void StockRoads::SetOneWay(const Vec2f& point, const Vec2f& direction)
{
    RoadPosition at;
    const float d = FindNearestRoad(point, at, 20.0f);
    // The distance is squared, so 100 means 10 units, and -1 means no road was found.
    if (d < 0.0f || d > 100.0f || at.segment < 0)
        return;
    const Vec2f along = GetPointDelta(at.road, at.segment, at.segment + 1);
    RoadRecord& r = Road(at.road);
    // Forward is the order of the stored points; a direction at right angles counts as against it.
    r.SetFlags(Vec2f::Dot(along, direction) > 0.0f ? roadflags::kNoBackward : roadflags::kNoForward);
}

void StockRoads::ClearOneWay(const Vec2f& point)
{
    RoadPosition at;
    const float d = FindNearestRoad(point, at, 20.0f);
    if (d < 0.0f || d > 100.0f)
        return;
    Road(at.road).ClearFlags(roadflags::kNoForward | roadflags::kNoBackward);
}
