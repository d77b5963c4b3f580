/*
 * Tests a point against each edge in turn; the corners must run counter-clockwise seen against n,
 * or inner points fail.
 */
#include "engine/collision/PolygonEdges.h"

namespace {
constexpr float kPolygonEdgeTolerance = 0.0001f;
} // namespace

bool PointInsidePolygonEdges(const Vec3f* corners, int count, const Vec3f& n, const Vec3f& point)
{
    for (int i = 0; i < count; ++i) {
        const Vec3f& from = corners[i];
        const Vec3f& to = corners[i + 1 < count ? i + 1 : 0];
        // An offset of the point along n does not alter this product.
        if (Vec3f::Dot(Vec3f::Cross(to - from, point - from), n) < -kPolygonEdgeTolerance)
            return false;
    }
    return true;
}
