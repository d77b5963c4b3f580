/*
 * Projects a quad to viewport pixels, clips polygons to a rectangle and measures their area. The
 * four projected corners can fill a Polygon for ClipToRect, and FanArea takes a polygon from
 * before or after clipping, so the two areas can be compared.
 */
#include "engine/scene/CellCoverage.h"

#include "engine/render/PolygonClip.h"

#include <cmath>

namespace {

// Sides of 3, 4 and 5 give s = 6, a product of 36 and an area of 6. Rounding can take the product
// of a flat triangle below zero, where the root would be NaN.
float HeronArea(const Vec2f& a, const Vec2f& b, const Vec2f& c)
{
    const float ab = (b - a).Length();
    const float bc = (c - b).Length();
    const float ca = (a - c).Length();
    const float s = (ab + bc + ca) * 0.5f;
    const float product = s * (s - ab) * (s - bc) * (s - ca);
    return product > 0.0f ? std::sqrt(product) : 0.0f;
}

} // namespace

bool CellCoverage::Project(const Vec3f (&viewCorners)[4], const Mat4x4& projection, const float (&viewport)[4],
                           Vec2f (&out)[4])
{
    Vec2f pixels[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3f& p = viewCorners[i];
        const Mat4x4& m = projection;
        const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
        const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
        const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
        // Written as a negation so that a NaN is refused too.
        if (!(w > 0.0f))
            return false;
        // With a viewport of {0, 0, 640, 480}, x / w = 0.5 lands on pixel 480 and y / w = 0.5 on
        // pixel 120, as y is flipped.
        pixels[i] = {viewport[0] + (x / w + 1.0f) * 0.5f * viewport[2],
                     viewport[1] + (1.0f - y / w) * 0.5f * viewport[3]};
    }
    for (int i = 0; i < 4; ++i)
        out[i] = pixels[i];
    return true;
}

CellCoverage::Polygon CellCoverage::ClipToRect(const Polygon& polygon, const float (&rect)[4])
{
    DynArray_Z<Vec2f> points;
    for (int32_t i = 0; i < polygon.count; ++i)
        points.Add(polygon.corners[i]);
    Polygon clipped;
    if (!ClipPolygonToRect(points, {rect[0], rect[0] + rect[2], rect[1], rect[1] + rect[3]}))
        return clipped;
    // A quad clipped by four lines keeps at most eight corners; a longer input is cut.
    for (const Vec2f& p : points)
        if (clipped.count < kMaxCorners)
            clipped.corners[clipped.count++] = p;
    return clipped;
}

float CellCoverage::FanArea(const Polygon& polygon)
{
    float area = 0.0f;
    // Fewer than three corners, as after a clip that leaves nothing, give 0.
    for (int32_t i = 2; i < polygon.count; ++i)
        area += HeronArea(polygon.corners[0], polygon.corners[i - 1], polygon.corners[i]);
    return area;
}
