/*
 * Keeps a running horizontal distance at each point, so that a distance can be turned into a
 * position and a position into a distance. AddPoint is where both stored lengths are computed;
 * PointAtDistance and Project rely on them and on the distances never decreasing.
 */
#include "game/weather/RoutePath.h"

#include "engine/maths/ScalarMath.h"

#include <algorithm>

namespace {

// Segments and directions shorter than this have no horizontal extent worth measuring.
constexpr float kTinyLength = 0.000001f;

} // namespace

void RoutePath::AddPoint(const Vec3f& position)
{
    RoutePathPoint point;
    point.position = position;
    const uint32_t count = points.GetCount();
    if (count > 0) {
        RoutePathPoint& last = points[count - 1];
        const float dx = position.x - last.position.x;
        const float dz = position.z - last.position.z;
        // Only x and z count: from (0, 0, 0) to (3, 50, 4) the segment is 5 long, and the new
        // point's distance is the last one's plus 5.
        last.segmentLength = SqrtF(dx * dx + dz * dz);
        point.distance = last.distance + last.segmentLength;
    }
    points.Add(point);
}

void RoutePath::SetPoints(int32_t count, const Vec3f* positions)
{
    points.Clear();
    for (int32_t i = 0; i < count; ++i)
        AddPoint(positions[i]);
}

// The other path must not be this one, because the points here are freed before the other's are
// read.
void RoutePath::CopyFrom(const RoutePath& other)
{
    points.Free();
    const uint32_t count = other.points.GetCount();
    if (count == 0)
        return;
    points.Realloc(count);
    for (const RoutePathPoint& point : other.points)
        points.Add(point);
}

float RoutePath::GetLength() const
{
    const uint32_t count = points.GetCount();
    return count > 0 ? points[count - 1].distance : 0.0f;
}

// For points at distances 0, 5 and 9, d = 6 stops the scan at the third point, and t = (6 - 5) / 4
// = 0.25 places the result a quarter along the second segment, height included.
float RoutePath::PointAtDistance(float d, Vec3f& out) const
{
    const uint32_t count = points.GetCount();
    if (count == 0)
        return -1.0f;
    d = std::max(d, 0.0f);
    uint32_t i = 0;
    while (i < count && !(points[i].distance > d))
        ++i;
    if (i == count) {
        out = points[count - 1].position;
        return GetLength();
    }
    // The first point has distance 0, so a point strictly beyond d is never the first: a zero
    // segment ends at a point of the same distance and is passed over by the scan.
    const RoutePathPoint& from = points[i - 1];
    const float t = (d - from.distance) / from.segmentLength;
    out = from.position + (points[i].position - from.position) * t;
    return d;
}

float RoutePath::Project(const Vec3f& position, float& along, Vec3f& nearest) const
{
    const uint32_t count = points.GetCount();
    if (count < 2)
        return kNoProjection;
    float best = kNoProjection;
    int32_t winner = -1;
    float winnerAlong = 0.0f;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const RoutePathPoint& a = points[i];
        // The skip also keeps the divisions by segmentLength, here and after the loop, away from
        // zero.
        if (!(a.segmentLength > kTinyLength))
            continue;
        float dx = points[i + 1].position.x - a.position.x;
        float dz = points[i + 1].position.z - a.position.z;
        const float lengthSq = dx * dx + dz * dz;
        if (lengthSq > kTinyLength) {
            const float inverse = 1.0f / SqrtF(lengthSq);
            dx *= inverse;
            dz *= inverse;
        }
        // On a segment from (0, 0) to (10, 0) in x and z, a position at (12, 3) gives 1.2, clamped
        // to 1: the nearest point is the end, about 3.6 away.
        const float u = std::clamp((dx * (position.x - a.position.x) + dz * (position.z - a.position.z)) / a.segmentLength,
                                   0.0f, 1.0f);
        const float reach = u * a.segmentLength;
        const float ox = a.position.x + dx * reach - position.x;
        const float oz = a.position.z + dz * reach - position.z;
        const float distance = SqrtF(ox * ox + oz * oz);
        // The strict comparison keeps the earlier segment on a tie, as at a point two segments
        // share.
        if (distance < best) {
            best = distance;
            winner = static_cast<int32_t>(i);
            winnerAlong = a.distance + reach;
        }
    }
    if (winner < 0)
        return kNoProjection;
    const RoutePathPoint& a = points[static_cast<uint32_t>(winner)];
    // The search ignored y; this fraction brings the height back by interpolating the whole point.
    const float t = (winnerAlong - a.distance) / a.segmentLength;
    along = winnerAlong;
    nearest = a.position + (points[static_cast<uint32_t>(winner) + 1].position - a.position) * t;
    return best;
}
