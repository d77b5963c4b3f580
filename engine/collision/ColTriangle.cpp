/*
 * Builds the derived data of a collision triangle from its three vertices and uses it to collide
 * spheres. Whatever sets or moves the vertices ends in SetupColTriangle, because the normals, edge
 * products and bounds go stale as soon as a vertex changes. The sphere tests read the plane,
 * centroid, bounding radius and disabled flag, so the set-up must have run first.
 */
#include "engine/collision/ColTriangle.h"

namespace {

// The centroid's factor, a third as the stored triangles were built with it.
constexpr float kColTriangleThird = 0.33333334f;

float Reciprocal(float value)
{
    // Zero, negative and NaN values give 0, so a degenerate triangle causes no division by zero.
    return value > 0.0f ? 1.0f / value : 0.0f;
}

Vec4f Direction(const Vec3f& v)
{
    return {v, 0.0f};
}

Vec4f MovePoint(const Vec4f& p, const Mat4x4& matrix)
{
    // Only the position is transformed; the vertex's w is carried over unchanged.
    return {Mat4x4::TransformPoint(p.Xyz(), matrix), p.w};
}

} // namespace

void SetupColTriangle(ColTriangle& t)
{
    t.e1 = t.v[1] - t.v[0];
    t.e2 = t.v[2] - t.v[0];
    t.e3 = t.e2 - t.e1;
    const Vec3f e1 = t.e1.Xyz();
    const Vec3f e2 = t.e2.Xyz();
    const Vec3f e3 = t.e3.Xyz();
    t.rawNormal = {Vec3f::Cross(e1, e2), 1.0f};
    t.twiceArea = t.rawNormal.Xyz().Length();
    t.inverseTwiceArea = Reciprocal(t.twiceArea);

    t.planeNormal = t.rawNormal;
    // A triangle whose normal cannot be normalised is marked disabled, and CollideSphereTriangle
    // then reports no contact for it.
    t.disabled = NormalizeRobust(t.planeNormal) ? 0 : 1;
    const Vec3f n = t.planeNormal.Xyz();
    t.planeOffset = Vec3f::Dot(n, t.v[0].Xyz());

    t.a = Vec3f::Dot(e1, e1);
    t.b = Vec3f::Dot(e1, e2);
    t.c = Vec3f::Dot(e2, e2);
    t.inverseA = Reciprocal(t.a);
    t.inverseB = Reciprocal(t.b);
    t.inverseC = Reciprocal(t.c);
    // Equals the square of twiceArea. With perpendicular edges of 3 and 4, a = 9, b = 0 and c = 16
    // give 144, which is 12 squared, and thirdEdge is 25, the squared length of e3.
    t.determinant = AbsF(t.a * t.c - t.b * t.b);
    t.inverseDeterminant = Reciprocal(t.determinant);
    t.thirdEdge = t.a - 2.0f * t.b + t.c;
    t.inverseThirdEdge = Reciprocal(t.thirdEdge);

    t.backNormal = {-n, 0.0f};
    t.edgeNormal1 = Direction(Vec3f::Cross(n, e1));
    NormalizePlane(t.edgeNormal1);
    t.edgeNormal3 = Direction(Vec3f::Cross(n, e3));
    NormalizePlane(t.edgeNormal3);
    // The edge planes are relative to v[0]. Only this edge misses that point, so its offset is
    // taken from v[1], and after normalising because it needs the unit normal.
    t.edgeNormal3.w = -Vec3f::Dot(t.edgeNormal3.Xyz(), e1);
    t.edgeNormal2 = Direction(Vec3f::Cross(e2, n));
    NormalizePlane(t.edgeNormal2);

    t.centroid = (t.v[0] + t.v[1] + t.v[2]) * kColTriangleThird;
    float radiusSq = 0.0f;
    for (const Vec4f& vertex : t.v)
        radiusSq = MaxF(radiusSq, (vertex.Xyz() - t.centroid.Xyz()).LengthSq());
    t.boundingRadius = SqrtF(radiusSq);
}

void SetColTriangleVertices(ColTriangle& triangle, const Vec4f& v0, const Vec4f& v1, const Vec4f& v2)
{
    triangle.v[0] = v0;
    triangle.v[1] = v1;
    triangle.v[2] = v2;
    SetupColTriangle(triangle);
}

void TransformColTriangle(ColTriangle& triangle, const Mat4x4& matrix)
{
    for (Vec4f& vertex : triangle.v)
        vertex = MovePoint(vertex, matrix);
    // Everything is derived again instead of transformed, so lengths and areas stay right when the
    // matrix scales.
    SetupColTriangle(triangle);
}

void CopyTransformedColTriangle(ColTriangle& out, const ColTriangle& source, const Mat4x4& matrix)
{
    for (int i = 0; i < 3; ++i)
        out.v[i] = MovePoint(source.v[i], matrix);
    SetupColTriangle(out);
}

void GetColTriangleVertices(const ColTriangle& triangle, Vec4f out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = triangle.v[i];
}

void GetColTriangleVertices(const ColTriangle& triangle, const Mat4x4& matrix, Vec4f out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = MovePoint(triangle.v[i], matrix);
}

void CopyColTriangle(ColTriangle& out, const ColTriangle& source)
{
    // The source's derived values come along, so no set-up is needed.
    out = source;
}

bool CollideSphereTriangle(const Sphere& sphere, const ColTriangle& triangle, PhysContact& contact, bool testOnly)
{
    // The height is signed, but its absolute value is compared, so both sides of the triangle
    // collide. A sphere that exactly touches the plane is rejected.
    const float height = Vec3f::Dot(triangle.planeNormal.Xyz(), sphere.centre) - triangle.planeOffset;
    if (!(AbsF(height) < sphere.radius))
        return false;
    // A bounding-sphere check that drops spheres near the plane but far from the triangle, ahead
    // of the full contact test.
    const float reach = triangle.boundingRadius + sphere.radius;
    if (!((sphere.centre - triangle.centroid.Xyz()).LengthSq() < reach * reach))
        return false;
    if (triangle.disabled != 0)
        return false;
    return SphereTriangleContact(triangle, sphere, contact, testOnly);
}

bool SphereTriangleHit(const ColTriangle& triangle, const Sphere& sphere, RayHit& hit)
{
    PhysContact scratch;
    // hit.distance must be set before the call. It is turned into a depth and back: with radius 2,
    // a distance of 1.5 goes in as depth 0.5, and a returned depth of 0.8 becomes distance 1.2. On
    // a miss, hit is left unchanged.
    scratch.depth = sphere.radius - hit.distance;
    if (!CollideSphereTriangle(sphere, triangle, scratch, false))
        return false;
    hit.distance = sphere.radius - scratch.depth;
    hit.point = scratch.point.Xyz();
    hit.pointW = scratch.point.w;
    hit.normal = scratch.normal.Xyz();
    hit.normalW = scratch.normal.w;
    return true;
}
