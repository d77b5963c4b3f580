#include "engine/collision/DirectionBuilders.h"

namespace {

// Near the vertical, the horizontal choice of a would be too short to normalise well.
constexpr float kNearVertical = 0.99f;
// Below this length a builder's vector carries no direction.
constexpr float kNoDirection = 1e-6f;

} // namespace

void MakePerpendicularPair(Vec3f& a, const Vec3f& direction, Vec3f& b)
{
    const Vec3f& d = direction;
    Vec3f first = AbsF(d.y) > kNearVertical ? Vec3f(0, d.z, -d.y) : Vec3f(d.z, 0, -d.x);
    if (first.Length() < kNoDirection) {
        // Only a zero direction gets here; any unit direction leaves first at least 0.14 long.
        a = {0, 0, -1};
        b = {1, 0, 0};
        return;
    }
    first.Normalize();
    Vec3f second = Vec3f::Cross(first, d);
    second.Normalize();
    a = first;
    b = second;
}

void MakeFlatFrame(const Vec3f& forward, Vec3f& flatForward, const Vec3f& up, Vec3f& side)
{
    Vec3f s = Vec3f::Cross(up, forward);
    Vec3f f = Vec3f::Cross(s, up);
    if (s.Length() < kNoDirection || f.Length() < kNoDirection) {
        MakePerpendicularPair(side, up, flatForward);
        return;
    }
    s.Normalize();
    f.Normalize();
    side = s;
    flatForward = f;
}

void DirectionAroundAxis(const Vec3f& axis, Vec3f& out, float azimuth, float polar)
{
    Vec3f a;
    Vec3f b;
    MakePerpendicularPair(a, axis, b);
    out = axis * CosF(polar) + (a * CosF(azimuth) + b * SinF(azimuth)) * SinF(polar);
}
