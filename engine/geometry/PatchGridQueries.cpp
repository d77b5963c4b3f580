#include "engine/geometry/PatchGridQueries.h"

#include "engine/collision/ContactList.h"
#include "engine/collision/RayHit.h"
#include "engine/collision/SegmentDistance.h"
#include "engine/maths/Segment.h"
#include "engine/maths/Sphere.h"

#include <cmath>

namespace {

constexpr float kPatchGridFlatDirection = 1e-6f;

bool PatchGridSpheresOverlap(const Sphere& a, const Sphere& b)
{
    const float reach = a.radius + b.radius;
    return (a.centre - b.centre).LengthSq() < reach * reach;
}

/// The segment against one triangle of a patch tessellation (its first corner a and plane
/// normal n): only from the front, within the segment and nearer than best.
bool PatchGridRayHitGridTriangle(const Segment& s, const Vec3f& a, const Vec3f& b, const Vec3f& c, const Vec3f& n, RayHit& best)
{
    if (n.LengthSq() == 0.0f)
        return false;
    const float o = Vec3f::Dot(n, s.origin - a);
    if (!(o > 0.0f))
        return false;
    const float w = Vec3f::Dot(n, s.direction);
    if (std::fabs(w) < kPatchGridFlatDirection)
        return false;
    const float t = -o / w;
    if (!(t >= 0.0f && t <= s.length && t < best.distance))
        return false;
    const Vec3f p = s.origin + s.direction * t;
    const Vec3f corners[3] = {a, b, c};
    for (int k = 0; k < 3; ++k)
        if (Vec3f::Dot(n, Vec3f::Cross(corners[(k + 1) % 3] - corners[k], p - corners[k])) < 0.0f)
            return false;
    best.point = p;
    best.normal = n;
    best.distance = t;
    return true;
}

/// Calls each(a, b, c, normal) for the two triangles of every cell of a tessellation of n cells a
/// side: (a, c, d) and (a, d, b) of the corners a = P(j, i), b = P(j, i + 1), c = P(j + 1, i),
/// d = P(j + 1, i + 1); cellTest(cell sphere) first picks the cells.
template <class CellTest, class Each>
void PatchGridForEachGridTriangle(const Vec4f* grid, int32_t n, CellTest&& cellTest, Each&& each)
{
    const int32_t side = n + 1;
    const Vec4f* cells = grid + side * side;
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i) {
            const Vec4f* cell = cells + 3 * (j * n + i);
            if (!cellTest(Sphere{cell[0].Xyz(), cell[0].w}))
                continue;
            const Vec3f a = grid[j * side + i].Xyz();
            const Vec3f b = grid[j * side + i + 1].Xyz();
            const Vec3f c = grid[(j + 1) * side + i].Xyz();
            const Vec3f d = grid[(j + 1) * side + i + 1].Xyz();
            each(a, c, d, cell[1].Xyz());
            each(a, d, b, cell[2].Xyz());
        }
}

} // namespace

/// The nearest front hit of the segment on a patch tessellation.
bool RayHitPatchGrid(const Segment& s, const Vec4f* grid, int32_t n, RayHit& best)
{
    bool any = false;
    PatchGridForEachGridTriangle(
        grid, n, [](const Sphere&) { return true; },
        [&](const Vec3f& a, const Vec3f& b, const Vec3f& c, const Vec3f& normal) {
            any |= PatchGridRayHitGridTriangle(s, a, b, c, normal, best);
        });
    return any;
}

Contact& AddGridContact(ContactList& list, const Vec3f& point, float value, const Vec3f& normal, uint32_t kind,
                    uint32_t element)
{
    Contact& c = list.contacts[list.AddContact()];
    c.position = point;
    c.depth = value;
    c.normal = normal;
    c.material[1] = kind;
    c.material[2] = 0;
    c.extra[2] = element;
    return c;
}

/// The sphere's contacts with a patch tessellation: the projection of its centre onto each
/// triangle it lies over, else (for a centre in front) the nearest point of the edge it lies
/// outside of; the value is the signed distance, the normal the triangle's. Answers the count.
int32_t SphereContactsPatchGrid(const Sphere& sphere, const Vec4f* grid, int32_t n, ContactList& list, uint32_t kind,
                                const std::function<bool()>& stop)
{
    int32_t added = 0;
    const Vec3f& c = sphere.centre;
    const float r = sphere.radius;
    PatchGridForEachGridTriangle(
        grid, n, [&](const Sphere& cell) { return PatchGridSpheresOverlap(cell, sphere) && !stop(); },
        [&](const Vec3f& a, const Vec3f& b, const Vec3f& d, const Vec3f& normal) {
            if (normal.LengthSq() == 0.0f || stop())
                return;
            const float m = Vec3f::Dot(normal, c - a);
            if (std::fabs(m) > r)
                return;
            const Vec3f p = c - normal * m;
            const Vec3f corners[3] = {a, b, d};
            int outside = -1;
            for (int k = 0; k < 3 && outside < 0; ++k)
                if (Vec3f::Dot(normal, Vec3f::Cross(corners[(k + 1) % 3] - corners[k], p - corners[k])) < 0.0f)
                    outside = k;
            if (outside < 0) {
                AddGridContact(list, p, m, normal, kind, 0);
                ++added;
                return;
            }
            if (m < 0.0f)
                return;
            Segment edge;
            Segment_Init(edge, corners[outside], corners[(outside + 1) % 3]);
            Vec3f q;
            const float distance = DistancePointSegment(edge, c, &q);
            if (distance * distance > r * r)
                return;
            AddGridContact(list, q, m > 0.0f ? distance : -distance, normal, kind, 0);
            ++added;
        });
    return added;
}

