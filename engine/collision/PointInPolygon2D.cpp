/*
 * Counts the polygon edges lying on the -x side of the point at its height and reports inside when
 * that number is odd.
 */
#include "engine/collision/PointInPolygon2D.h"

bool PointInPolygon2D(const Vec2f& point, const Vec2f* polygon, int count)
{
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        const Vec2f& a = polygon[i];
        const Vec2f& b = polygon[i + 1 < count ? i + 1 : 0];
        const Vec2f& lower = a.y < b.y ? a : b;
        const Vec2f& upper = a.y < b.y ? b : a;
        // A horizontal edge has equal ends and can never pass, so it is skipped without a special
        // case.
        if (!(point.y > lower.y && point.y <= upper.y))
            continue;
        const bool beyondBoth = point.x > a.x && point.x > b.x;
        if (beyondBoth || Vec2f::Cross(upper - lower, point - lower) < 0.0f)
            inside = !inside;
    }
    return inside;
}
