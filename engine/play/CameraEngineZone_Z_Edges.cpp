#include "engine/play/CameraEngineZone_Z.h"

#include "engine/maths/ScalarMath.h"
#include "engine/world/CameraZone_Z.h"

#include <vector>

namespace {

// z of the cross product of two ground-plane vectors (x, z).
float GroundCross(float ax, float az, float bx, float bz)
{
    return ax * bz - az * bx;
}

// The zone's border: the edges walked by a single polygon and marked as no polygon's portal
// (a portal opens into the next polygon even when each polygon keeps edges of its own).
std::vector<bool> FindBorderEdges(const CameraZone_Z& zone)
{
    std::vector<uint8_t> uses(zone.edges.GetCount(), 0);
    std::vector<bool> portal(zone.edges.GetCount(), false);
    for (const ZonePolygon& polygon : zone.polygons)
        for (int32_t k = 0; k < polygon.edgeCount; ++k) {
            const uint32_t at = static_cast<uint32_t>(polygon.firstEdge) + static_cast<uint32_t>(k);
            if (at >= zone.edgeIndices.GetCount() || zone.edgeIndices[at] >= uses.size())
                continue;
            const uint16_t edge = zone.edgeIndices[at];
            if (uses[edge] < 2)
                ++uses[edge];
            // Two kind bits an edge: the word holds the first eight.
            if (k < 8 && (polygon.edgeKinds >> (2 * k) & 1u) != 0)
                portal[edge] = true;
        }
    std::vector<bool> border(uses.size(), false);
    for (size_t i = 0; i < uses.size(); ++i)
        border[i] = uses[i] == 1 && !portal[i];
    return border;
}

} // namespace

void CameraEngineZone_Z::InitEdgeHit(EdgeHit& hit, const Vec3f& from, const Vec3f& to)
{
    hit = EdgeHit();
    hit.from = from;
    hit.to = to;
}

bool CameraEngineZone_Z::CollideSegment(const CameraZone_Z& zone, EdgeHit& hit)
{
    const std::vector<bool> border = FindBorderEdges(zone);
    const float rx = hit.to.x - hit.from.x;
    const float rz = hit.to.z - hit.from.z;
    bool found = false;
    for (uint32_t i = 0; i < zone.edges.GetCount(); ++i) {
        const ZoneEdge& edge = zone.edges[i];
        if (!border[i] || edge.pointA >= zone.points.GetCount() || edge.pointB >= zone.points.GetCount())
            continue;
        const Vec3f& a = zone.points[edge.pointA];
        const Vec3f& b = zone.points[edge.pointB];
        const float sx = b.x - a.x;
        const float sz = b.z - a.z;
        const float denominator = GroundCross(rx, rz, sx, sz);
        if (AbsF(denominator) <= kNearZero)
            continue;
        const float qx = a.x - hit.from.x;
        const float qz = a.z - hit.from.z;
        const float t = GroundCross(qx, qz, sx, sz) / denominator;
        const float u = GroundCross(qx, qz, rx, rz) / denominator;
        if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f || (found && t >= hit.fraction))
            continue;
        found = true;
        hit.edge = static_cast<int32_t>(i);
        hit.fraction = t;
        hit.direction = Vec3f(sx, 0.0f, sz);
        hit.direction.SetLength(1.0f);
    }
    return found;
}

bool CameraEngineZone_Z::FindGroundBelow(const CameraZone_Z& zone, Vec3f& position)
{
    int32_t polygon = -1;
    if (!zone.FindPolygonAt(position, polygon))
        return false;
    position.y = zone.polygons[static_cast<uint32_t>(polygon)].height;
    return true;
}
