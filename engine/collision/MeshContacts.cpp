/*
 * Makes contacts between a query sphere and single shapes, and sweeps a moving sphere over a grid
 * of triangles. The contact tests work out a point, a signed distance and a normal, and Append
 * writes them as one record. The sweep first marks the grid points near its path, then tries
 * points and edges, then triangles, with touch.parameter as the shared limit that an accepted hit
 * lowers.
 */
#include "engine/collision/MeshContacts.h"

#include "engine/collision/ContactList.h"
#include "engine/collision/RayHit.h"
#include "engine/collision/SphereSweeps.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kCoincident = 0.000001f;
// Compared with a squared distance, so it means about 0.003 units outside the box.
constexpr float kInsideSum = 0.00001f;
constexpr float kFarFace = 1000000.0f;
// The tested value is edge length times distance from the edge, so on an edge 10 long this allows
// 0.00001 units outside.
constexpr float kEdgeTolerance = -0.0001f;

// Material word 0 is left untouched.
void Append(ContactList& list, const Vec3f& point, float value, const Vec3f& normal, ContactKind kind)
{
    Contact& c = list.contacts[list.AddContact()];
    c.position = point;
    c.depth = value;
    c.normal = normal;
    c.material[1] = kind.mask;
    c.material[2] = kind.list;
}

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

/// The point of the segment a -> b nearest to p, its parameter clamped to [0, 1].
Vec3f NearestOnEdge(const Vec3f& a, const Vec3f& b, const Vec3f& p)
{
    const Vec3f e = b - a;
    const float lengthSq = e.LengthSq();
    // An edge of no length gives t = 0, its first point, instead of a division by zero.
    const float t = lengthSq > 0.0f ? std::clamp(Vec3f::Dot(p - a, e) / lengthSq, 0.0f, 1.0f) : 0.0f;
    return a + e * t;
}

// Each cross product points along n while p is on the inner side of that edge. This holds only if
// n comes from the same vertex order; a reversed n would turn every sign round.
bool InsideEdges(const Vec3f (&v)[3], const Vec3f& n, const Vec3f& p, float tolerance)
{
    for (int i = 0; i < 3; ++i) {
        const Vec3f& a = v[i];
        const Vec3f& b = v[(i + 1) % 3];
        if (Vec3f::Dot(Vec3f::Cross(b - a, p - a), n) < tolerance)
            return false;
    }
    return true;
}

// Expects p already projected onto the plane of the cap. A point beyond the rim is pulled back to
// it: with rho 2 and p 5 from the cap's centre, radial is scaled by 0.4.
bool CapContact(ContactList& list, const Sphere& query, const Vec3f& capCentre, Vec3f p, float rho, ContactKind kind)
{
    const Vec3f radial = p - capCentre;
    const float m = radial.Length();
    if (m >= kCoincident && m > rho)
        p = capCentre + radial * (rho / m);
    const Vec3f away = query.centre - p;
    const float t = away.Length();
    // Written this way, a NaN distance also gives no contact.
    if (!(t < query.radius))
        return false;
    const Vec3f n = t > 0.0f ? away / t : Vec3f(0.0f, 0.0f, 1.0f);
    Append(list, p, t, n, kind);
    return true;
}

} // namespace

bool AddSphereSphereContact(ContactList& list, const Sphere& query, const Sphere& stored, ContactKind kind)
{
    const Vec3f offset = query.centre - stored.centre;
    const float d = offset.Length();
    if (!(d < query.radius + stored.radius))
        return false;
    const Vec3f n = d <= kCoincident ? Vec3f(0.0f, 0.0f, 1.0f) : offset / d;
    // Query radius 1, stored radius 2 and centres 2.5 apart give the value 0.5; it turns negative
    // once the query centre is inside the stored sphere.
    Append(list, stored.centre + n * stored.radius, d - stored.radius, n, kind);
    return true;
}

bool AddBoxSphereContact(ContactList& list, const Sphere& query, const OrientedBox& box, ContactKind kind)
{
    const Vec3f relative = query.centre - box.Centre();
    const float rSq = query.radius * query.radius;
    float local[3];
    float excess[3];
    float sum = 0.0f;
    // Collects how far the centre lies beyond the box on each axis: local -3 with extent 2 gives
    // the excess -1. The sum of squares can only grow, so the first axis that takes it past the
    // squared radius settles the miss.
    for (int i = 0; i < 3; ++i) {
        local[i] = Vec3f::Dot(box.Axis(i), relative);
        const float over = std::fabs(local[i]) - box.Extent(i);
        excess[i] = over > 0.0f ? over * Sign(local[i]) : 0.0f;
        sum += excess[i] * excess[i];
        if (sum > rSq)
            return false;
    }
    if (sum > kInsideSum) {
        const float value = std::sqrt(sum);
        // The excess vector runs from the nearest box point to the centre, so dividing by its
        // length gives the outward normal.
        const Vec3f n = (box.Axis(0) * excess[0] + box.Axis(1) * excess[1] + box.Axis(2) * excess[2]) / value;
        Append(list, query.centre - n * value, value, n, kind);
        return true;
    }
    // Inside: out through the nearest face.
    int axis = 0;
    float nearest = kFarFace;
    for (int i = 0; i < 3; ++i) {
        const float e = box.Extent(i) - std::fabs(local[i]);
        if (e < nearest) {
            nearest = e;
            axis = i;
        }
    }
    const Vec3f n = box.Axis(axis) * Sign(local[axis]);
    Append(list, query.centre - n * ((nearest + query.radius) * 0.5f), -nearest, n, kind);
    return true;
}

bool AddSphereTriangleContact(ContactList& list, const Sphere& query, const Vec3f& a, const Vec3f& b, const Vec3f& c,
                              ContactKind kind)
{
    Vec3f n = Vec3f::Cross(b - a, c - a);
    const float length = n.Length();
    if (length <= kCoincident)
        return false;
    n /= length;
    const float height = Vec3f::Dot(query.centre - a, n);
    // One-sided: a centre behind the face gives no contact, however close it is.
    if (height < 0.0f || height > query.radius)
        return false;
    const Vec3f v[3] = {a, b, c};
    Vec3f point = query.centre - n * height;
    if (!InsideEdges(v, n, point, 0.0f)) {
        // The projection misses the face, so the nearest point is on the border; the clamping in
        // NearestOnEdge covers the corners as well.
        float best = 1e30f;
        for (int i = 0; i < 3; ++i) {
            const Vec3f q = NearestOnEdge(v[i], v[(i + 1) % 3], query.centre);
            const float dSq = (query.centre - q).LengthSq();
            if (dSq < best) {
                best = dSq;
                point = q;
            }
        }
        if (best > query.radius * query.radius)
            return false;
    }
    const Vec3f away = query.centre - point;
    const float value = away.Length();
    // A centre lying on the triangle gives no usable direction, so the face normal stands in.
    Append(list, point, value, value > kCoincident ? away / value : n, kind);
    return true;
}

bool AddCylinderSphereContact(ContactList& list, const Sphere& query, const Vec3f& origin, const Vec3f& direction,
                              float length, float rho, ContactKind kind)
{
    // b is the centre's distance along the axis, which is true only for a unit direction. Before
    // the start or past the end a cap is tested; between them only the curved side counts, so a
    // centre just inside a cap is still pushed out sideways.
    const float b = Vec3f::Dot(query.centre - origin, direction);
    if (b < 0.0f)
        return CapContact(list, query, origin, query.centre - direction * b, rho, kind);
    if (b > length)
        return CapContact(list, query, origin + direction * length, query.centre + direction * (length - b), rho, kind);
    const Vec3f onAxis = origin + direction * b;
    const Vec3f away = query.centre - onAxis;
    const float g = away.Length();
    if (!(g < query.radius + rho))
        return false;
    const Vec3f n = g > kCoincident ? away / g : Vec3f(0.0f, 0.0f, 1.0f);
    Append(list, onAxis + n * rho, g - rho, n, kind);
    return true;
}

bool AddPackedTriangleContact(ContactList& list, const Sphere& query, const ShortTriangle& triangle, ContactKind kind)
{
    Vec4f v[3];
    UnpackShortTriangle(triangle, v);
    return AddSphereTriangleContact(list, query, v[0].Xyz(), v[1].Xyz(), v[2].Xyz(), kind);
}

namespace {

/// Whether the point lies within the radius of the swept segment.
bool WithinReach(const Segment& sweep, const Vec3f& p)
{
    // The clamp limits the nearest point to the travelled path, and needs a unit direction.
    const float t = std::clamp(Vec3f::Dot(p - sweep.origin, sweep.direction), 0.0f, sweep.length);
    return (sweep.origin + sweep.direction * t - p).LengthSq() <= sweep.radius * sweep.radius;
}

// Strictly nearer hits only: a tie, as from an edge and its end point, neither replaces the touch
// nor counts as an improvement.
bool Keep(GridSweepTouch& touch, const RayHit& hit)
{
    if (!(hit.distance < touch.parameter))
        return false;
    touch.parameter = hit.distance;
    touch.point = hit.point;
    touch.normal = hit.normal;
    return true;
}

bool SweepGridTriangle(const Segment& sweep, const Vec3f (&v)[3], GridSweepTouch& touch)
{
    Vec3f n = Vec3f::Cross(v[1] - v[0], v[2] - v[0]);
    const float length = n.Length();
    if (length <= kCoincident)
        return false;
    n /= length;
    const float facing = Vec3f::Dot(n, sweep.direction);
    const float k = Vec3f::Dot(n, sweep.origin - v[0]);
    // The sweep has to start in front of the plane and move against the normal.
    if (k <= 0.0f || facing >= 0.0f)
        return false;
    float t = 0.0f;
    // A sphere already within its radius of the plane touches at t = 0. Otherwise t solves k +
    // facing * t = radius: k = 5, radius 1 and facing -0.5 give t = 8.
    if (k > sweep.radius) {
        t = (sweep.radius - k) / facing;
        if (t < 0.0f || t > sweep.length || t >= touch.parameter)
            return false;
    }
    const Vec3f centre = sweep.origin + sweep.direction * t;
    const Vec3f onPlane = centre - n * Vec3f::Dot(n, centre - v[0]);
    // The second comparison is needed for t = 0, which did not pass through the check above.
    if (!InsideEdges(v, n, onPlane, kEdgeTolerance) || !(t < touch.parameter))
        return false;
    touch.parameter = t;
    touch.point = centre;
    touch.normal = n;
    return true;
}

} // namespace

bool SweepSphereGrid(const Segment& sweep, Vec4f* grid, int32_t n, GridSweepTouch& touch)
{
    if (n <= 0)
        return false;
    // n = 4 cells a side means 25 points and 32 triangles.
    const int32_t side = n + 1;
    // Has to come first, since the point and edge tests below read the marks from w.
    for (int32_t i = 0; i < side * side; ++i)
        grid[i].w = WithinReach(sweep, grid[i].Xyz()) ? 1.0f : 0.0f;
    const auto at = [&](int32_t x, int32_t z) -> const Vec4f& { return grid[z * side + x]; };
    bool any = false;
    const auto edge = [&](const Vec4f& a, const Vec4f& b) {
        if (a.w == 0.0f || b.w == 0.0f)
            return;
        RayHit hit;
        // Hands the best parameter so far to the test as the limit to beat; Keep then checks the
        // result.
        hit.distance = touch.parameter;
        if (SweepSphereEdgePoints(sweep, a.Xyz(), b.Xyz(), hit))
            any |= Keep(touch, hit);
    };
    for (int32_t z = 0; z < side; ++z)
        for (int32_t x = 0; x < side; ++x) {
            const Vec4f& p = at(x, z);
            if (p.w != 0.0f) {
                RayHit hit;
                hit.distance = touch.parameter;
                if (SweepSpherePoint(sweep, p.Xyz(), hit))
                    any |= Keep(touch, hit);
            }
            // Each point tries the edges towards higher x and z only, so no edge is swept twice.
            if (x + 1 < side)
                edge(p, at(x + 1, z));
            if (z + 1 < side)
                edge(p, at(x, z + 1));
            // This diagonal is the one along which the cell is split into triangles below.
            if (x + 1 < side && z + 1 < side)
                edge(p, at(x + 1, z + 1));
        }
    for (int32_t z = 0; z < n; ++z)
        for (int32_t x = 0; x < n; ++x) {
            const Vec3f p00 = at(x, z).Xyz(), p10 = at(x + 1, z).Xyz(), p11 = at(x + 1, z + 1).Xyz();
            const Vec3f p01 = at(x, z + 1).Xyz();
            const Vec3f first[3] = {p00, p10, p11};
            const Vec3f second[3] = {p00, p11, p01};
            // The |= form always makes the call; a short-circuiting || would skip nearer triangles
            // after the first touch.
            any |= SweepGridTriangle(sweep, first, touch);
            any |= SweepGridTriangle(sweep, second, touch);
        }
    return any;
}
