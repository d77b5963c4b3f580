/*
 * Decides whether two closed segments meet from the signs of cross products, or from dot products
 * when all four points are collinear.
 */
#include "engine/collision/Segments2D.h"

int Orientation2D(const Vec2f& q, const Vec2f& r, const Vec2f& p)
{
    const float cross = Vec2f::Cross(r - q, p - q);
    if (cross > 0.0f)
        return 2;
    if (cross < 0.0f)
        return 1;
    return 0;
}

bool SegmentsCross2D(const Vec2f& a, const Vec2f& b, const Vec2f& c, const Vec2f& d)
{
    const int oc = Orientation2D(a, b, c);
    const int od = Orientation2D(a, b, d);
    if (oc != od)
        return Orientation2D(c, d, a) != Orientation2D(c, d, b);
    if (oc != 0)
        return false;
    // All four on one line: compare the positions along a→b.
    const Vec2f u = b - a;
    // With a at 0 and b at 4, c = 5 and d = 7 miss, while c = 5 and d = 2 overlap.
    if (Vec2f::Dot(u, c - a) >= 0.0f)
        return !(Vec2f::Dot(u, c - b) > 0.0f && Vec2f::Dot(u, d - b) > 0.0f);
    return Vec2f::Dot(u, d - a) >= 0.0f;
}
