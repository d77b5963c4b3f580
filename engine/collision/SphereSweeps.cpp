/*
 * Finds where a moving sphere first touches a ball, an edge or a box, treating the mover as a
 * point and widening the target by its radius. SweepAgainstBall and SweepAgainstEdge do the
 * solving; the public functions choose their options, reject distant edges or build an edge from
 * two points. The hit carries the nearest contact from one test to the next, so its distance must
 * be set before the first. SweepSphereBox relies on this to combine its corners, edges and faces.
 */
#include "engine/collision/SphereSweeps.h"

#include "engine/collision/HitStore.h"

namespace {

// The sweep against a sphere of radius R around centre; strictBeforeEnd refuses a contact
// exactly at the end of the sweep, as the sphere test does and the point test does not.
bool SweepAgainstBall(const Segment& sweep, const Vec3f& centre, float radius, bool strictBeforeEnd, RayHit& hit)
{
    const Vec3f& o = sweep.origin;
    const Vec3f& d = sweep.direction;
    const float reach = sweep.radius + radius;
    const float reachSq = reach * reach;
    // Distance along the sweep to the point nearest the centre, valid as a length because d is a
    // unit vector.
    const float along = Vec3f::Dot(d, centre - o);
    if (along < 0.0f)
        return false;
    const float closestSq = (o + d * along - centre).LengthSq();
    if (closestSq > reachSq)
        return false;
    // Must come before the root is used: from inside the ball the entry lies behind the origin and
    // t would be negative.
    if (reachSq > (o - centre).LengthSq())
        return StoreHitAtStart(hit, o, UnitOr(o - centre, {0.0f, 1.0f, 0.0f}));
    // Steps back from the nearest point by half the chord. A centre 10 ahead, missed by 3 with a
    // reach of 5, gives 10 - 4 = 6.
    const float t = along - SqrtF(reachSq - closestSq);
    if (strictBeforeEnd && !(t < sweep.length))
        return false;
    const Vec3f point = o + d * t;
    return StoreHitAlong(hit, t, sweep.length, point, UnitOr(point - centre, -d));
}

// Whether a contact beyond the edge's length is refused; one before its start is refused either
// way.
enum class EdgeEnds { Both, StartOnly };

// The sweep against an edge's line, seen in the plane across the edge, then kept to the edge's
// extent along it.
bool SweepAgainstEdge(const Segment& sweep, const Vec3f& start, const Vec3f& e, float length, EdgeEnds ends,
                      RayHit& hit)
{
    const auto alongEdgeOk = [&](const Vec3f& p) {
        const float along = Vec3f::Dot(e, p - start);
        return along >= 0.0f && (ends == EdgeEnds::StartOnly || along <= length);
    };
    // Removes the part along e, which must be a unit vector, leaving the point in the plane
    // through start across the edge. The edge's line becomes the single point start there, so the
    // problem is a circle against a point.
    const auto across = [&](const Vec3f& p) { return p - e * Vec3f::Dot(e, p - start); };
    const Vec3f end = sweep.origin + sweep.direction * sweep.length;
    Segment projected;
    Segment_Init(projected, across(sweep.origin), across(end));
    // A sweep parallel to the edge has no extent across it: nothing to enter.
    if (projected.length <= kNearZero)
        return false;
    const float r = sweep.radius;
    const Vec3f& o = projected.origin;
    const Vec3f& d = projected.direction;
    const float along = Vec3f::Dot(d, start - o);
    if (along < 0.0f)
        return false;
    const float missSq = (o + d * along - start).LengthSq();
    if (missSq > r * r)
        return false;
    // An overlap in the plane concerns the endless line only, so the real origin must also lie
    // within the edge's extent.
    if (r * r > (o - start).LengthSq()) {
        if (!alongEdgeOk(sweep.origin))
            return false;
        return StoreHitAtStart(hit, sweep.origin, UnitOr(o - start, -d));
    }
    const float entry = along - SqrtF(r * r - missSq);
    // Turns a distance in the plane into one along the real sweep. A sweep of 10 that projects to
    // 5 and enters at 2 there has t = 4.
    const float t = entry * sweep.length / projected.length;
    if (t > hit.distance || t < 0.0f || t > sweep.length)
        return false;
    const Vec3f centre = sweep.origin + sweep.direction * t;
    // A sphere entering beyond the ends is refused even if it would reach the end later; a test
    // against the end point has to find that contact, as the corner tests of SweepSphereBox do.
    if (!alongEdgeOk(centre))
        return false;
    // Taken in the plane, so the normal has no part along the edge.
    return StoreHitAlong(hit, t, sweep.length, centre, UnitOr(o + d * entry - start, -d));
}

} // namespace

bool SweepSphereSphere(const Segment& sweep, const Sphere& sphere, RayHit& hit)
{
    return SweepAgainstBall(sweep, sphere.centre, sphere.radius, true, hit);
}

bool SweepSpherePoint(const Segment& sweep, const Vec3f& point, RayHit& hit)
{
    return SweepAgainstBall(sweep, point, 0.0f, false, hit);
}

bool SweepSphereEdge(const Segment& sweep, const Vec3f& start, const Vec3f& direction, float length, RayHit& hit)
{
    // By the triangle inequality, a start farther away than the radius, the edge and the sweep
    // together cannot be reached.
    const float reach = sweep.radius + length + sweep.length;
    if ((sweep.origin - start).LengthSq() > reach * reach)
        return false;
    return SweepAgainstEdge(sweep, start, direction, length, EdgeEnds::Both, hit);
}

bool SweepSphereEdgePoints(const Segment& sweep, const Vec3f& a, const Vec3f& b, RayHit& hit)
{
    Segment edge;
    // Supplies the unit direction and the length that SweepAgainstEdge needs.
    Segment_Init(edge, a, b);
    return SweepAgainstEdge(sweep, edge.origin, edge.direction, edge.length, EdgeEnds::Both, hit);
}

bool SweepSphereHalfEdge(const Segment& sweep, const Vec3f& start, const Vec3f& direction, float length, RayHit& hit)
{
    const float reach = length + sweep.length + sweep.radius;
    if ((sweep.origin - start).LengthSqXZ() > reach * reach)
        return false;
    return SweepAgainstEdge(sweep, start, direction, length, EdgeEnds::StartOnly, hit);
}

bool SweepSphereBox(const Segment& sweep, const OrientedBox& box, RayHit& hit)
{
    // Pairs and quads over the corner order of GetOrientedBoxCorners; every face's front
    // normal points out of the box.
    static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {0, 4, 5, 1}, {0, 3, 7, 4},
                                         {6, 5, 4, 7}, {6, 7, 3, 2}, {6, 2, 1, 5}};
    Vec3f corners[8];
    GetOrientedBoxCorners(box, corners);
    bool stored = false;
    // Unlike ||, the |= operator still runs the test after an earlier success, so a later
    // primitive can replace the hit with a nearer one.
    for (const Vec3f& corner : corners)
        stored |= SweepSpherePoint(sweep, corner, hit);
    for (const auto& edge : kEdges)
        stored |= SweepSphereEdgePoints(sweep, corners[edge[0]], corners[edge[1]], hit);
    for (const auto& face : kFaces) {
        const Vec3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        stored |= SweepSphereQuad(sweep, quad, hit);
    }
    return stored;
}
