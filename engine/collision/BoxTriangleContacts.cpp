/*
 * Finds the axis along which an oriented box and a triangle overlap least, then builds contact
 * points from it. TestBoxTriangleAxes leaves its winner in the program's shared best-axis record,
 * and ClipBoxTriangle reads the record back, so the two must run in that order on the same pair
 * with no other box-triangle test between them. The winner's code picks the contact routine: an
 * edge pair gives at most one point, while a box face or the triangle's own face clips one polygon
 * against the other. Directions in the record point from the box towards the triangle, and the
 * clipping relies on that sign.
 */
#include "engine/collision/BoxTriangleContacts.h"

#include "engine/maths/ScalarMath.h"
#include "engine/collision/BoxBoxContacts.h"
#include "engine/collision/BoxTriangleAxes.h"

#include <cmath>

namespace {

// Two overlap depths whose product falls below this separate the box from the triangle.
constexpr float kBoxTriSeparation = -1e-10f;
// Edge axes shorter than this (box axis parallel to the edge) give no direction.
constexpr float kBoxTriShortAxis = 0.00001f;
// Faces give steadier contacts than edge pairs: an edge pair must be this much shallower.
constexpr float kBoxTriEdgePreference = 1.5f;
// A convex polygon gains at most one corner per clipping plane. The triangle meets five planes (3
// + 5 = 8) and the box face four (4 + 4 = 8), so 16 leaves room to spare.
constexpr int32_t kBoxTriMaxPoints = 16;

Vec3f BoxTriAxis(const OrientedBoxFrame& box, int32_t i) { return box.axes.Row(i); }

float BoxTriExtent(const OrientedBoxFrame& box, int32_t i)
{
    return i == 0 ? box.halfExtents.x : (i == 1 ? box.halfExtents.y : box.halfExtents.z);
}

/// The two overlaps of a projection range [low, high] with [−R, R]; false when separated.
/// Otherwise the axis turns towards the shallower side and depth is that side's overlap.
bool BoxTriOverlap(float low, float high, float radius, Vec3f& axis, float& depth)
{
    const float depthMin = radius - low;
    const float depthMax = high + radius;
    // The depths add up to 2R plus the length of the range, so at most one is negative and a
    // negative product means a gap. The small tolerance lets a pair that barely touches pass, so
    // depth can come out slightly below 0.
    if (depthMin * depthMax < kBoxTriSeparation)
        return false;
    // With radius 1 and range [0.8, 3] the depths are 0.2 and 4, so the axis stays and depth is
    // 0.2. With range [-3, -0.8] they are 4 and 0.2, and the axis flips.
    if (depthMin > depthMax) {
        axis = -axis;
        depth = depthMax;
    } else {
        depth = depthMin;
    }
    return true;
}

// The axis is taken by value, so flipping it leaves the caller's box axes alone. It must be unit
// length, as its depth is compared without scaling.
bool BoxTriFaceAxis(BoxTriangleBestAxis& best, Vec3f axis, float p0, float p1, float p2, float radius, int32_t code)
{
    float depth = 0.0f;
    if (!BoxTriOverlap(MinF(p0, MinF(p1, p2)), MaxF(p0, MaxF(p1, p2)), radius, axis, depth))
        return false;
    if (depth < best.depth) {
        best.depth = depth;
        best.code = code;
        best.direction = axis;
    }
    return true;
}

bool BoxTriEdgeAxis(BoxTriangleBestAxis& best, Vec3f axis, float p0, float p1, float radius, int32_t code)
{
    float depth = 0.0f;
    if (!BoxTriOverlap(MinF(p0, p1), MaxF(p0, p1), radius, axis, depth))
        return false;
    // The axis is a raw cross product, so depth is scaled by its length and must be divided before
    // it can be compared. A too-short axis counts as not separating and leaves the record alone.
    const float length = axis.Length();
    if (length <= kBoxTriShortAxis)
        return true;
    depth /= length;
    // Against a face depth of 0.3, an edge depth of 0.25 loses (0.375) and 0.19 wins (0.285). The
    // depth is stored without the factor, so a later edge pair must also beat an earlier one by
    // 1.5.
    if (kBoxTriEdgePreference * depth < best.depth) {
        best.depth = depth;
        best.code = code;
        best.direction = axis / length;
    }
    return true;
}

/// Keeps the vertices on the plane's positive side (n · p + d ≥ 0) and adds the crossing point
/// of every edge whose ends lie strictly on opposite sides.
int32_t ClipPolygonToPlane(const Vec3f* in, int32_t count, Vec3f* out, const Vec3f& n, float d)
{
    // The corners must be in order around the polygon, and out must be a different array from in,
    // since corners are still read after the first write. An empty polygon stays empty.
    int32_t kept = 0;
    for (int32_t i0 = count - 1, i1 = 0; i1 < count; i0 = i1, ++i1) {
        const float d0 = Vec3f::Dot(n, in[i0]) + d;
        const float d1 = Vec3f::Dot(n, in[i1]) + d;
        if (d0 >= 0.0f && kept < kBoxTriMaxPoints)
            out[kept++] = in[i0];
        // The signs differ strictly here, so the divisor is never 0, and a corner lying on the
        // plane is not added twice. With d0 = 1 and d1 = -3 the crossing lies 0.25 of the way
        // along the edge.
        if (d0 * d1 < 0.0f && kept < kBoxTriMaxPoints)
            out[kept++] = in[i0] + (in[i1] - in[i0]) * (d0 / (d0 - d1));
    }
    return kept;
}

// A zero vector becomes the x axis, so that no division by zero reaches the clipping planes or
// edge directions.
Vec3f NormalizedOrX(const Vec3f& v)
{
    const float length = v.Length();
    return length > 0.0f ? v / length : Vec3f(1.0f, 0.0f, 0.0f);
}

int32_t BoxTriEdgeContact(BoxTriangleWorkspace& work, const BoxTriangleBestAxis& best)
{
    const OrientedBoxFrame& box = *work.box;
    const ColTriangle& tri = *work.triangle;
    // Undoes the numbering 5 + 3 * box axis + triangle edge: code 9 gives box axis 1 and edge 1,
    // which is e2.
    const int32_t boxAxis = (best.code - 5) / 3;
    const int32_t triEdge = (best.code - 5) % 3;
    // Moves from the centre to the middle of the box edge that lies furthest along the chosen
    // direction. The edge's own axis is left out, so alpha below runs from minus to plus the half
    // extent.
    Vec3f pa = box.centre;
    for (int32_t i = 0; i < 3; ++i)
        if (i != boxAxis)
            pa += BoxTriAxis(box, i) *
                  ((Vec3f::Dot(best.direction, BoxTriAxis(box, i)) > 0.0f ? 1.0f : -1.0f) * BoxTriExtent(box, i));
    const Vec3f edges[3] = {tri.e1.Xyz(), tri.e2.Xyz(), tri.e3.Xyz()};
    // e1 and e2 start at v[0] but e3 starts at v[1]. Since pb is the start of the edge, beta runs
    // from 0 to the edge's length.
    const Vec3f pb = triEdge == 2 ? tri.v[1].Xyz() : tri.v[0].Xyz();
    const Vec3f ua = NormalizedOrX(BoxTriAxis(box, boxAxis));
    const Vec3f ub = NormalizedOrX(edges[triEdge]);
    // Closest points of the two lines; both parameters 0 for parallel lines.
    const Vec3f p = pb - pa;
    const float uaub = Vec3f::Dot(ua, ub);
    float d = 1.0f - uaub * uaub;
    float alpha = 0.0f;
    float beta = 0.0f;
    if (d > 0.0f) {
        d = 1.0f / d;
        const float q1 = Vec3f::Dot(ua, p);
        const float q2 = -Vec3f::Dot(ub, p);
        alpha = (q1 + uaub * q2) * d;
        beta = (uaub * q1 + q2) * d;
    }
    // Both points must lie on their edge segments, else the edges pass each other.
    if (std::fabs(alpha) > BoxTriExtent(box, boxAxis) || beta < 0.0f || beta > edges[triEdge].Length())
        return 0;
    // The contact lies halfway between the closest points on the two edges.
    work.points[0] = Vec4f((pa + ua * alpha + pb + ub * beta) * 0.5f, 0.0f);
    work.depths[0] = best.depth;
    return 1;
}

int32_t BoxTriFaceContacts(BoxTriangleWorkspace& work, const BoxTriangleBestAxis& best)
{
    const OrientedBoxFrame& box = *work.box;
    const ColTriangle& tri = *work.triangle;
    const int32_t axis = best.code - 2;
    Vec3f a[kBoxTriMaxPoints];
    Vec3f b[kBoxTriMaxPoints];
    // Clipping is done relative to the box centre, so each face plane's offset is just its half
    // extent.
    for (int32_t i = 0; i < 3; ++i)
        a[i] = tri.v[i].Xyz() - box.centre;
    // Keeps what lies behind the chosen face. The opposite face does not clip, so a depth may
    // exceed the box's full thickness.
    int32_t count = ClipPolygonToPlane(a, 3, b, -best.direction, BoxTriExtent(box, axis));
    Vec3f* from = b;
    Vec3f* to = a;
    // Each round clips against two opposite side faces and ends back in from, which is where the
    // loop below reads.
    for (int32_t i = 1; i <= 2; ++i) {
        const int32_t other = (axis + i) % 3;
        const Vec3f side = BoxTriAxis(box, other);
        count = ClipPolygonToPlane(from, count, to, side, BoxTriExtent(box, other));
        count = ClipPolygonToPlane(to, count, from, -side, BoxTriExtent(box, other));
    }
    for (int32_t i = 0; i < count; ++i) {
        work.points[i] = Vec4f(from[i] + box.centre, 0.0f);
        work.depths[i] = -MinF(Vec3f::Dot(best.direction, from[i]) - BoxTriExtent(box, axis), 0.0f);
    }
    return count;
}

int32_t BoxTriTriangleFaceContacts(BoxTriangleWorkspace& work, const BoxTriangleBestAxis& best)
{
    const OrientedBoxFrame& box = *work.box;
    const ColTriangle& tri = *work.triangle;
    // This is the unit triangle normal, because code 1 stores the direction as its negative.
    const Vec3f towardsBox = -best.direction;
    float nr[3];
    float anr[3];
    for (int32_t i = 0; i < 3; ++i) {
        nr[i] = Vec3f::Dot(BoxTriAxis(box, i), towardsBox);
        anr[i] = std::fabs(nr[i]);
    }
    // The face most facing the triangle; x wins ties with y, z wins ties with either.
    int32_t b0 = 0;
    if (anr[1] > anr[0])
        b0 = anr[1] > anr[2] ? 1 : 2;
    else
        b0 = anr[0] > anr[2] ? 0 : 2;
    const int32_t b1 = b0 == 0 ? 1 : 0;
    const int32_t b2 = b0 == 2 ? 1 : 2;
    const Vec3f faceOffset = BoxTriAxis(box, b0) * BoxTriExtent(box, b0);
    // Picks the box face turned against the triangle normal, and moves it so that v[0] is the
    // origin.
    const Vec3f centre = (nr[b0] > 0.0f ? box.centre - faceOffset : box.centre + faceOffset) - tri.v[0].Xyz();
    const Vec3f s1 = BoxTriAxis(box, b1) * BoxTriExtent(box, b1);
    const Vec3f s2 = BoxTriAxis(box, b2) * BoxTriExtent(box, b2);
    // The corners go round the rectangle in order, as the clipper needs.
    Vec3f a[kBoxTriMaxPoints] = {centre + s1 - s2, centre - s1 - s2, centre - s1 + s2, centre + s1 + s2};
    Vec3f b[kBoxTriMaxPoints];
    const Vec3f n = tri.rawNormal.Xyz();
    const Vec3f e1 = tri.e1.Xyz();
    const Vec3f e2 = tri.e2.Xyz();
    const Vec3f e3 = tri.e3.Xyz();
    // Keeps the part of the box face on or behind the triangle's plane. The three side planes that
    // follow face inwards, and the fourth clip leaves the result in a.
    int32_t count = ClipPolygonToPlane(a, 4, b, best.direction, 0.0f);
    const Vec3f side1 = NormalizedOrX(Vec3f::Cross(n, e1));
    count = ClipPolygonToPlane(b, count, a, side1, 0.0f);
    const Vec3f side2 = NormalizedOrX(Vec3f::Cross(n, e3));
    // This edge runs from v[1] to v[2] and misses the origin at v[0], so its plane needs an
    // offset. The other two pass through v[0] and use 0.
    count = ClipPolygonToPlane(a, count, b, side2, -Vec3f::Dot(side2, e1));
    const Vec3f side3 = NormalizedOrX(Vec3f::Cross(n, -e2));
    count = ClipPolygonToPlane(b, count, a, side3, 0.0f);
    for (int32_t i = 0; i < count; ++i) {
        work.points[i] = Vec4f(a[i] + tri.v[0].Xyz(), 0.0f);
        work.depths[i] = -MinF(-Vec3f::Dot(best.direction, a[i]), 0.0f);
    }
    return count;
}

} // namespace

bool TestBoxTriangleAxes(const BoxTriangleWorkspace& work)
{
    const OrientedBoxFrame& box = *work.box;
    const ColTriangle& tri = *work.triangle;
    BoxTriangleBestAxis& best = GetBoxTriangleBestAxis();
    // A fresh start for every pair: a zero-area triangle must not meet the last pair's axis.
    ResetBoxTriangleBestAxis();
    const Vec3f d = tri.v[0].Xyz() - box.centre;
    const Vec3f n = tri.rawNormal.Xyz();
    const Vec3f e[3] = {tri.e1.Xyz(), tri.e2.Xyz(), tri.e3.Xyz()};
    const Vec3f axes[3] = {BoxTriAxis(box, 0), BoxTriAxis(box, 1), BoxTriAxis(box, 2)};
    const float h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};

    const float fp0 = Vec3f::Dot(n, d);
    const float fR = h[0] * std::fabs(Vec3f::Dot(n, axes[0])) + h[1] * std::fabs(Vec3f::Dot(n, axes[1])) +
                     h[2] * std::fabs(Vec3f::Dot(n, axes[2]));
    // Both terms carry the length of n, so the sign can be tested before dividing. Only the side
    // the normal points to can separate: a box behind the plane passes with a depth greater than
    // its projected radius.
    if (fR + fp0 < 0.0f)
        return false;
    if (tri.twiceArea > 0.0f) {
        best.depth = (fR + fp0) * tri.inverseTwiceArea;
        best.code = 1;
        best.direction = -n * tri.inverseTwiceArea;
    }
    // Faces go before edge pairs, so that the edge preference is measured against the best face.
    for (int32_t i = 0; i < 3; ++i) {
        const float p0 = Vec3f::Dot(axes[i], d);
        if (!BoxTriFaceAxis(best, axes[i], p0, p0 + Vec3f::Dot(axes[i], e[0]), p0 + Vec3f::Dot(axes[i], e[1]), h[i],
                            2 + i))
            return false;
    }
    // Box axis i crossed with each triangle edge: two of the three vertices project alike.
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t j = (i + 1) % 3;
        const int32_t k = (i + 2) % 3;
        const float an = Vec3f::Dot(axes[i], n);
        for (int32_t edge = 0; edge < 3; ++edge) {
            const Vec3f l = Vec3f::Cross(axes[i], e[edge]);
            const float p0 = Vec3f::Dot(l, d);
            // p0 is the projection of v[0]. For e1 the vertex that differs is v[2], at +an; for e2
            // and e3 the other value is p0 - an.
            const float p1 = edge == 0 ? p0 + an : p0 - an;
            // The box axis used in the cross product adds nothing to the radius. The other two
            // swap roles, which holds because the box axes are unit length and perpendicular.
            const float radius = h[j] * std::fabs(Vec3f::Dot(axes[k], e[edge])) +
                                 h[k] * std::fabs(Vec3f::Dot(axes[j], e[edge]));
            if (!BoxTriEdgeAxis(best, l, p0, p1, radius, 5 + 3 * i + edge))
                return false;
        }
    }
    return true;
}

int32_t ClipBoxTriangle(BoxTriangleWorkspace& work)
{
    const BoxTriangleBestAxis& best = GetBoxTriangleBestAxis();
    // Written before the contacts are built, so the normal is set even when the answer is 0
    // points.
    work.normal = Vec4f(best.direction, 0.0f);
    if (best.code >= 5)
        return BoxTriEdgeContact(work, best);
    if (best.code >= 2)
        return BoxTriFaceContacts(work, best);
    if (best.code == 1)
        return BoxTriTriangleFaceContacts(work, best);
    return 0;
}
