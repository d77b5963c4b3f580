/*
 * Finds the point of a triangle nearest a sphere's centre and turns it into a contact.
 * SphereTriangleContact builds a TriangleRegions for one query: the constructor reduces the centre
 * to three dot products and Find picks the region whose formula gives the nearest point. Depth,
 * normal and contact point follow from the parameters and squared distance it returns. Everything
 * rests on the triangle's derived fields, so it must have been set up since its vertices last
 * changed.
 */
#include "engine/collision/ColTriangle.h"

namespace {

// The closest point of a triangle to a point, as parameters (s, t) along e1 and e2, and its
// squared distance.
struct TriangleClosest {
    float s = 0.0f;
    float t = 0.0f;
    float distanceSq = 0.0f;
};

// A degenerate triangle has no interior: its interior region is answered this far away.
constexpr float kColTriangleNoInterior = 1e8f;

// The seven regions of the published point-to-triangle method, with D = v0 - centre,
// d = e1 · D, e = e2 · D and f = D · D. Divisions go through the stored reciprocals.
class TriangleRegions {
public:
    TriangleRegions(const ColTriangle& triangle, const Vec3f& centre)
        : tri(triangle)
    {
        const Vec3f D = triangle.v[0].Xyz() - centre;
        d = Vec3f::Dot(triangle.e1.Xyz(), D);
        e = Vec3f::Dot(triangle.e2.Xyz(), D);
        f = Vec3f::Dot(D, D);
    }

    TriangleClosest Find() const
    {
        // s and t are still multiplied by the determinant, so their signs and sum pick the region
        // without a division. With v0 at the origin, e1 = (2, 0, 0), e2 = (0, 2, 0) and the centre
        // at (0.5, 0.5, 1), both are 4 against a determinant of 16: region 0, s = t = 0.25,
        // squared distance 1.
        const float s = tri.b * e - tri.c * d;
        const float t = tri.b * d - tri.a * e;
        if (s + t <= tri.determinant) {
            if (s < 0.0f)
                return t < 0.0f ? Region4() : Region3();
            if (t < 0.0f)
                return Region5();
            return Region0(s, t);
        }
        if (s < 0.0f)
            return Region2();
        if (t < 0.0f)
            return Region6();
        return Region1();
    }

private:
    TriangleClosest Inside(float s, float t) const
    {
        const float q = s * (tri.a * s + tri.b * t + 2.0f * d) + t * (tri.b * s + tri.c * t + 2.0f * e) + f;
        return {s, t, q};
    }
    TriangleClosest AtV0() const { return {0.0f, 0.0f, f}; }
    TriangleClosest AtV1() const { return {1.0f, 0.0f, tri.a + 2.0f * d + f}; }
    TriangleClosest AtV2() const { return {0.0f, 1.0f, tri.c + 2.0f * e + f}; }
    // On edge e2 (s = 0), from v0 to v2.
    TriangleClosest OnEdge2() const
    {
        if (e >= 0.0f)
            return AtV0();
        // The line's nearest point is at t = -e / c, and comparing first clamps it to v2. With e =
        // -2 and c = 4, t is 0.5 and the squared distance f - 1.
        if (-e >= tri.c)
            return AtV2();
        const float t = -e * tri.inverseC;
        return {0.0f, t, e * t + f};
    }
    // On edge e1 (t = 0), from v0 to v1.
    TriangleClosest OnEdge1() const
    {
        if (d >= 0.0f)
            return AtV0();
        if (-d >= tri.a)
            return AtV1();
        const float s = -d * tri.inverseA;
        return {s, 0.0f, d * s + f};
    }

    TriangleClosest Region0(float s, float t) const
    {
        // With a zero determinant only s = t = 0 gets here. The answer is a squared distance, so
        // 1e8 stands for 10000 units.
        if (tri.determinant == 0.0f)
            return {0.0f, 0.0f, kColTriangleNoInterior};
        return Inside(s * tri.inverseDeterminant, t * tri.inverseDeterminant);
    }
    TriangleClosest Region1() const
    {
        // On the edge from v1 to v2, t is 1 - s. A numerator of 0 or less stays at v2, one of
        // thirdEdge or more at v1.
        const float numerator = tri.c + e - tri.b - d;
        float s = 0.0f;
        if (numerator > 0.0f)
            s = numerator >= tri.thirdEdge ? 1.0f : numerator * tri.inverseThirdEdge;
        return Inside(s, 1.0f - s);
    }
    TriangleClosest Region2() const
    {
        const float toV1 = tri.b + d;
        const float toV2 = tri.c + e;
        // Beyond v2 either edge meeting there may hold the point: the one to v1 when toV2 is
        // larger, otherwise e2.
        if (toV2 > toV1) {
            const float numerator = toV2 - toV1;
            if (numerator >= tri.thirdEdge)
                return AtV1();
            const float s = numerator * tri.inverseThirdEdge;
            return Inside(s, 1.0f - s);
        }
        if (toV2 <= 0.0f)
            return AtV2();
        if (e >= 0.0f)
            return AtV0();
        const float t = -e * tri.inverseC;
        return {0.0f, t, e * t + f};
    }
    TriangleClosest Region3() const { return OnEdge2(); }
    // Beyond v0, a negative d means the distance falls along e1.
    TriangleClosest Region4() const { return d < 0.0f ? OnEdge1() : OnEdge2(); }
    TriangleClosest Region5() const { return OnEdge1(); }
    TriangleClosest Region6() const
    {
        // Region 2 mirrored at v1: the edge to v2 when toV1 is larger, otherwise e1.
        const float toV2 = tri.b + e;
        const float toV1 = tri.a + d;
        if (toV1 > toV2) {
            const float numerator = toV1 - toV2;
            if (numerator >= tri.thirdEdge)
                return AtV2();
            const float t = numerator * tri.inverseThirdEdge;
            return Inside(1.0f - t, t);
        }
        if (toV1 <= 0.0f)
            return AtV1();
        if (d >= 0.0f)
            return AtV0();
        const float s = -d * tri.inverseA;
        return {s, 0.0f, d * s + f};
    }

    const ColTriangle& tri;
    float d = 0.0f;
    float e = 0.0f;
    float f = 0.0f;
};

} // namespace

bool SphereTriangleContact(const ColTriangle& triangle, const Sphere& sphere, PhysContact& contact, bool testOnly)
{
    const TriangleClosest closest = TriangleRegions(triangle, sphere.centre).Find();
    const float r = sphere.radius;
    if (closest.distanceSq > r * r)
        return false;
    if (testOnly)
        return true;
    // Rounding can leave the squared distance at or below 0, which must not reach the square root.
    const float depth = closest.distanceSq > 0.0f ? r - SqrtF(closest.distanceSq) : r;
    // The held depth is read here, so the caller sets it before the first triangle; on a tie the
    // later triangle wins.
    if (contact.depth > depth)
        return false;
    contact.depth = depth;
    const Vec3f toClosest = triangle.e1.Xyz() * closest.s + triangle.e2.Xyz() * closest.t +
                            (triangle.v[0].Xyz() - sphere.centre);
    const float length = toClosest.Length();
    if (length == 0.0f)
        return false;
    // toClosest runs from the centre to the triangle, hence the minus sign. At distance 1 and
    // radius 1.5 the depth is 0.5 and the contact point lies 0.5 past the closest point.
    const Vec3f normal = toClosest * (-1.0f / length);
    contact.normal = {normal, 0.0f};
    contact.point = {sphere.centre - normal * r, 0.0f};
    return true;
}
