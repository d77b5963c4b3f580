#include "engine/collision/BoxesOutline2D.h"

namespace {

constexpr float kSeedSpacing = 0.01f;
constexpr float kSeedTurn = 0.1f;          // sine of the least turn between the seed edges
constexpr float kSamePoint = 1e-6f;

using Hull = DynArray_Z<Vec2f, 32>;

// Ground-plane cross product: x · z' - z · x' of (x, z) pairs.
float Cross(const Vec2f& u, const Vec2f& v)
{
    return u.x * v.y - u.y * v.x;
}

// Walks every box's corners in box and corner order, dropping the height.
class FootprintCorners {
public:
    FootprintCorners(const OrientedBox* boxes, uint32_t count) : boxes(boxes), count(count) {}

    bool Next(Vec2f& corner)
    {
        if (cornerIndex == 8) {
            if (boxIndex == count)
                return false;
            GetOrientedBoxCorners(boxes[boxIndex++], corners);
            cornerIndex = 0;
        }
        const Vec3f& c = corners[cornerIndex++];
        corner = {c.x, c.z};
        return true;
    }

private:
    const OrientedBox* boxes;
    uint32_t count;
    uint32_t boxIndex = 0;
    int cornerIndex = 8;
    Vec3f corners[8];
};

bool FindSeeds(const OrientedBox* boxes, uint32_t count, Vec2f seeds[3])
{
    FootprintCorners corners(boxes, count);
    int found = 0;
    Vec2f corner;
    while (found < 3 && corners.Next(corner)) {
        if (found == 0) {
            seeds[found++] = corner;
        } else if (found == 1) {
            if ((corner - seeds[0]).Length() > kSeedSpacing)
                seeds[found++] = corner;
        } else {
            const Vec2f toCorner = corner - seeds[1];
            const Vec2f firstEdge = seeds[1] - seeds[0];
            const float spacing = toCorner.Length();
            if (spacing > kSeedSpacing && AbsF(Cross(toCorner, firstEdge)) > kSeedTurn * spacing * firstEdge.Length())
                seeds[found++] = corner;
        }
    }
    return found == 3;
}

Vec2f Centroid(const Hull& hull)
{
    Vec2f sum;
    for (const Vec2f& p : hull)
        sum += p;
    return sum * (1.0f / static_cast<float>(hull.GetCount()));
}

// Odd-crossing test: counts the hull edges that pass on the corner's -x side. A corner on
// an edge does not count it.
bool IsInside(const Hull& hull, const Vec2f& corner)
{
    const uint32_t n = hull.GetCount();
    bool inside = false;
    for (uint32_t k = 0; k < n; ++k) {
        const Vec2f& a = hull[k];
        const Vec2f& b = hull[(k + 1) % n];
        const bool aBelow = a.y < corner.y;
        const bool bBelow = b.y < corner.y;
        if (aBelow == bBelow)
            continue;
        if (a.x < corner.x && b.x < corner.x) {
            inside = !inside;
            continue;
        }
        if (a.x >= corner.x && b.x >= corner.x)
            continue;
        const Vec2f& lower = aBelow ? a : b;
        const Vec2f& upper = aBelow ? b : a;
        if (Cross(upper - lower, corner - lower) < 0.0f)
            inside = !inside;
    }
    return inside;
}

bool NearHullPoint(const Hull& hull, const Vec2f& corner)
{
    for (const Vec2f& p : hull)
        if ((p - corner).Length() < kSamePoint)
            return true;
    return false;
}

// The first edge i → i + 1 that the ray from the centroid through the corner leaves by:
// its ends lie strictly on both sides of that line, and the centroid and the corner
// strictly on both sides of the edge. -1 when none does.
int FindEdgeFacing(const Hull& hull, const Vec2f& centroid, const Vec2f& corner)
{
    const uint32_t n = hull.GetCount();
    const Vec2f ray = corner - centroid;
    for (uint32_t i = 0; i < n; ++i) {
        const Vec2f& a = hull[i];
        const Vec2f& b = hull[(i + 1) % n];
        const float sideA = Cross(ray, a - centroid);
        const float sideB = Cross(ray, b - centroid);
        if (!((sideA > 0.0f && sideB < 0.0f) || (sideA < 0.0f && sideB > 0.0f)))
            continue;
        const Vec2f edge = b - a;
        const float sideCentroid = Cross(edge, centroid - a);
        const float sideCorner = Cross(edge, corner - a);
        if ((sideCentroid > 0.0f && sideCorner < 0.0f) || (sideCentroid < 0.0f && sideCorner > 0.0f))
            return static_cast<int>(i);
    }
    return -1;
}

// Removes the points next to the new one that would turn the hull the wrong way (every turn
// is kept at cross ≤ 0). Three points are always kept.
void RestoreConvexity(Hull& hull, uint32_t added)
{
    auto previous = [&hull](uint32_t i) { return (i + hull.GetCount() - 1) % hull.GetCount(); };
    auto next = [&hull](uint32_t i) { return (i + 1) % hull.GetCount(); };
    while (hull.GetCount() > 3) {
        const uint32_t p = previous(added);
        const uint32_t pp = previous(p);
        if (Cross(hull[p] - hull[pp], hull[added] - hull[p]) <= 0.0f)
            break;
        hull.RemoveAt(p);
        if (p < added)
            --added;
    }
    while (hull.GetCount() > 3) {
        const uint32_t s = next(added);
        const uint32_t ss = next(s);
        if (Cross(hull[s] - hull[added], hull[ss] - hull[s]) <= 0.0f)
            break;
        hull.RemoveAt(s);
        if (s < added)
            --added;
    }
}

} // namespace

bool BuildBoxesOutline2D(DynArray_Z<Vec2f, 32>& out, const OrientedBox* boxes, uint32_t count)
{
    Vec2f seeds[3];
    if (!FindSeeds(boxes, count, seeds))
        return false;
    // One winding for the whole build: every turn of the hull has cross ≤ 0.
    if (Cross(seeds[1] - seeds[0], seeds[2] - seeds[1]) > 0.0f) {
        const Vec2f swap = seeds[1];
        seeds[1] = seeds[2];
        seeds[2] = swap;
    }
    Hull hull;
    for (const Vec2f& seed : seeds)
        hull.Add(seed);
    Vec2f centroid = (seeds[0] + seeds[1] + seeds[2]) * 0.33333334f;

    FootprintCorners corners(boxes, count);
    Vec2f corner;
    while (corners.Next(corner)) {
        if (IsInside(hull, corner) || NearHullPoint(hull, corner))
            continue;
        const int edge = FindEdgeFacing(hull, centroid, corner);
        if (edge < 0)
            continue;
        const uint32_t added = static_cast<uint32_t>(edge) + 1;
        hull.Insert(corner, added);
        RestoreConvexity(hull, added);
        centroid = Centroid(hull);
    }

    out.Clear();
    for (const Vec2f& p : hull)
        out.Add(p);
    return true;
}
