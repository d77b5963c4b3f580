#include "engine/render/PolygonClip.h"

namespace {

// One clip line: the points p with sign * (p[axis] - limit) >= 0 are inside.
struct ClipLine {
    bool alongY;
    float limit;
    float sign;

    float Coordinate(const Vec2f& p) const { return alongY ? p.y : p.x; }
    float Distance(const Vec2f& p) const { return sign * (Coordinate(p) - limit); }

    // The crossing of edge a-b with the line: the clipped coordinate is set exactly, so a point
    // on the line stays inside the next passes despite rounding.
    Vec2f Crossing(const Vec2f& a, const Vec2f& b) const
    {
        const float ca = Coordinate(a);
        const float t = (limit - ca) / (Coordinate(b) - ca);
        if (alongY)
            return {a.x + (b.x - a.x) * t, limit};
        return {limit, a.y + (b.y - a.y) * t};
    }
};

bool HasPointInside(const DynArray_Z<Vec2f>& polygon, const ClipLine& line)
{
    for (const Vec2f& p : polygon)
        if (line.Distance(p) >= 0.0f)
            return true;
    return false;
}

// Walks the closed polygon once, editing it in place: index i always names the current point,
// whose successor is the next original point (or the first kept one when closing).
void ClipToLine(DynArray_Z<Vec2f>& polygon, const ClipLine& line)
{
    const Vec2f first = polygon[0];
    const uint32_t originalCount = polygon.GetCount();
    uint32_t i = 0;
    for (uint32_t step = 0; step < originalCount; ++step) {
        const Vec2f a = polygon[i];
        const bool last = step + 1 == originalCount;
        const Vec2f b = last ? first : polygon[i + 1];
        const bool aInside = line.Distance(a) >= 0.0f;
        const bool bInside = line.Distance(b) >= 0.0f;
        if (aInside) {
            ++i;
        } else {
            polygon.RemoveAt(i);
        }
        if (aInside != bInside) {
            polygon.Insert(line.Crossing(a, b), i);
            ++i;
        }
    }
}

} // namespace

bool ClipPolygonToRect(DynArray_Z<Vec2f>& polygon, const ClipRect& rect)
{
    const ClipLine lines[4] = {
        {false, rect.xMin, 1.0f}, {false, rect.xMax, -1.0f}, {true, rect.yMin, 1.0f}, {true, rect.yMax, -1.0f}};
    for (const ClipLine& line : lines) {
        if (polygon.GetCount() == 0 || !HasPointInside(polygon, line))
            return false;
        ClipToLine(polygon, line);
    }
    return true;
}

float PolygonArea2D(const Vec2f* points, int32_t count)
{
    float twice = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const Vec2f& a = points[i];
        const Vec2f& b = points[(i + 1) % count];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}
