#include "engine/collision/CylinderSweep.h"

#include "engine/collision/HitStore.h"
#include "engine/collision/PolynomialRoots.h"
#include "engine/collision/RayCylinder.h"

namespace {

// The sweep against one rim: the torus of major radius ringRadius around the cap circle at
// capCentre (axis a), tube radius r. Only crossings on the outer side of the cap (outward
// along a) and outside the ring's cylinder count: the rest is the side's or the cap's.
bool SweepAgainstRim(const Segment& sweep, const Vec3f& capCentre, const Vec3f& outward, float ringRadius,
                     RayHit& hit)
{
    const double r = sweep.radius;
    const double R = ringRadius;
    const Vec3f p0 = sweep.origin - capCentre;
    const Vec3f& d = sweep.direction;
    const double pp = Vec3f::Dot(p0, p0);
    const double pd = Vec3f::Dot(p0, d);
    const double pa = Vec3f::Dot(p0, outward);
    const double da = Vec3f::Dot(d, outward);
    // (|p|² + R² - r²)² = 4R² (|p|² - (p·a)²) along p = p0 + t d, d of unit length.
    const double alpha = pp + R * R - r * r;
    const double beta = 2.0 * pd;
    const double ring = 4.0 * R * R;
    const double c[5] = {
        alpha * alpha - ring * (pp - pa * pa),
        2.0 * alpha * beta - ring * (beta - 2.0 * pa * da),
        beta * beta + 2.0 * alpha - ring * (1.0 - da * da),
        2.0 * beta,
        1.0,
    };
    double roots[4];
    const int count = SolveQuartic(c, roots);
    bool found = false;
    float best = 0.0f;
    Vec3f bestNormal;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(roots[i]);
        if (t < 0.0f || t > sweep.length || (found && t >= best))
            continue;
        const Vec3f p = p0 + d * t;
        const float along = Vec3f::Dot(p, outward);
        const Vec3f across = p - outward * along;
        const float acrossLength = across.Length();
        if (along < 0.0f || acrossLength < ringRadius || acrossLength == 0.0f)
            continue;
        // Entering: moving towards the ring circle's nearest point.
        const Vec3f normal = UnitOr(p - across * (ringRadius / acrossLength), -d);
        if (Vec3f::Dot(normal, d) >= 0.0f)
            continue;
        found = true;
        best = t;
        bestNormal = normal;
    }
    return found && StoreHitAlong(hit, best, sweep.length, sweep.origin + d * best, bestNormal);
}

// A cap disc moved out by r along its outward normal, met from outside.
bool SweepAgainstCap(const Segment& sweep, const Vec3f& capCentre, const Vec3f& outward, float radius, RayHit& hit)
{
    const float approach = Vec3f::Dot(outward, sweep.direction);
    if (approach > -kNearZero)
        return false;
    const Vec3f plane = capCentre + outward * sweep.radius;
    const float t = Vec3f::Dot(outward, plane - sweep.origin) / approach;
    const Vec3f centre = sweep.origin + sweep.direction * t;
    const Vec3f offPlane = centre - plane;
    if ((offPlane - outward * Vec3f::Dot(offPlane, outward)).LengthSq() > radius * radius)
        return false;
    return StoreHitAlong(hit, t, sweep.length, centre, outward);
}

} // namespace

bool SweepSphereCappedCylinder(const Segment& sweep, const Segment& axis, float radius, RayHit& hit)
{
    const Vec3f nearest = NearestPointOnCylinder(axis, radius, sweep.origin);
    const Vec3f away = sweep.origin - nearest;
    if (away.LengthSq() <= sweep.radius * sweep.radius)
        return StoreHitAtStart(hit, sweep.origin, UnitOr(away, -sweep.direction));
    const Vec3f end = axis.origin + axis.direction * axis.length;
    Segment centreRay = sweep;
    centreRay.radius = 0.0f;
    bool stored = IntersectRayCylinderSide(centreRay, axis, radius + sweep.radius, hit);
    stored |= SweepAgainstCap(sweep, axis.origin, -axis.direction, radius, hit);
    stored |= SweepAgainstCap(sweep, end, axis.direction, radius, hit);
    stored |= SweepAgainstRim(sweep, axis.origin, -axis.direction, radius, hit);
    stored |= SweepAgainstRim(sweep, end, axis.direction, radius, hit);
    return stored;
}
