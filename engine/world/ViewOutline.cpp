/*
 * Answers point, segment and area questions about a closed outline, reading each edge as points k
 * and k + 1. Close must run after the points change, since the tests rely on its copy of the first
 * point in slot count.
 */
#include "engine/world/ViewOutline.h"

#include "engine/maths/Geometry2D.h"

#include <algorithm>

void ViewOutline::Close()
{
    if (count <= 0)
        return;
    // With three points, slot 3 receives the copy, so the last edge runs from point 2 back to
    // point 0.
    points[count] = points[0];
    for (int32_t k = 0; k < count; ++k)
        edgeVectors[k] = points[k + 1] - points[k];
    for (int32_t k = 0; k <= count; ++k)
        cameraVectors[k] = points[k] - points[0];
}

bool ViewOutline::Contains(const Vec2f& p) const
{
    bool inside = false;
    for (int32_t k = 0; k < count; ++k) {
        const Vec2f& a = points[k];
        const Vec2f& b = points[k + 1];
        // An edge with both ends on the same side is skipped, a level one included, so the
        // division below has a non-zero height. For edge (0, 0) to (4, 4) and p (1, 2), x is 2 and
        // the state flips.
        if ((a.y > p.y) == (b.y > p.y))
            continue;
        const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < x)
            inside = !inside;
    }
    return inside;
}

bool ViewOutline::Crosses(const Vec2f& a, const Vec2f& b) const
{
    Vec2f crossing;
    for (int32_t k = 0; k < count; ++k)
        if (IntersectSegments2D(crossing, a, b, points[k], points[k + 1]))
            return true;
    return false;
}

void ViewOutline::CopyShapeFrom(const ViewOutline& other)
{
    const uint8_t keep = complete;
    *this = other;
    complete = keep;
}

float ViewOutline::BoundingArea() const
{
    if (count <= 0)
        return 0.0f;
    float minX = points[0].x;
    float maxX = minX;
    float minZ = points[0].y;
    float maxZ = minZ;
    for (int32_t k = 1; k < count; ++k) {
        minX = std::min(minX, points[k].x);
        maxX = std::max(maxX, points[k].x);
        minZ = std::min(minZ, points[k].y);
        maxZ = std::max(maxZ, points[k].y);
    }
    return (maxX - minX) * (maxZ - minZ);
}
