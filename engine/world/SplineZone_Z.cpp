/*
 * Loads a ground zone cut into polygons and answers which polygon holds a point. Loading fills a
 * separate payload, checks its indices and only then moves it into the zone, so a refused payload
 * changes nothing. The queries follow those indices without checking them again. A point lookup
 * takes the candidates of one grid cell, tests each by counting edge crossings along its corner
 * walk, and settles stacked polygons by height.
 */
#include "engine/world/SplineZone_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StoredArray.h"
#include "engine/io/StoredMaths.h"

#include <utility>

namespace {

// Starting best height difference of the stacked-polygon rule.
constexpr float kNoHeightAbove = 1e11f;

ZoneEdge ReadEdge(ByteReader& r)
{
    ZoneEdge e;
    e.pointA = r.ReadU16();
    e.pointB = r.ReadU16();
    return e;
}

ZonePolygon ReadPolygon(ByteReader& r)
{
    ZonePolygon p;
    p.height = r.ReadF32();
    p.edgeCount = static_cast<int16_t>(r.ReadU16());
    p.firstEdge = r.ReadU16();
    p.firstPortal = r.ReadU16();
    p.orientation = r.ReadU16();
    p.edgeKinds = r.ReadU16();
    p.flags = r.ReadU16();
    return p;
}

ZonePortal ReadPortal(ByteReader& r)
{
    ZonePortal p;
    p.x = r.ReadF32();
    p.z = r.ReadF32();
    p.neighbour = r.ReadU16();
    p.unread[0] = r.ReadU8();
    p.unread[1] = r.ReadU8();
    return p;
}

// Counts the even bits of edgeKinds: 0x11 has bits 0 and 4 set, so edges 0 and 2 are portals and
// the result is 2. At two bits an edge the 16-bit word is used up after 8 edges, hence the limit.
int PortalEdgesOf(const ZonePolygon& polygon)
{
    int portals = 0;
    for (int k = 0; k < polygon.edgeCount && k < 8; ++k)
        if ((polygon.edgeKinds >> (2 * k)) & 1)
            ++portals;
    return portals;
}

} // namespace

SplineZone_Z::SplineZone_Z()
{
    type = static_cast<uint16_t>(ObjectType::SplineZone);
}

void SplineZone_Z::LogRefused(const char* what, const ByteReader& cursor) const
{
    // The position is where reading stopped. The index checks run after everything is read, so for
    // them it is the end of the zone's data, not the place of the bad entry.
    LogF(kLogChannel, 0, ">? SplineZone_Z %08X: %s at byte %zu, zone not loaded", GetNameKey(), what, cursor.Position());
}

bool SplineZone_Z::ReadPayload(ByteReader& cursor, Payload& out) const
{
    for (uint32_t& word : out.header)
        word = cursor.ReadU32();
    if (cursor.Failed()) {
        LogRefused("header cut short", cursor);
        return false;
    }
    if (!ReadStreamArray(cursor, out.points, 12, ReadVec3)) {
        LogRefused("point count runs past the payload", cursor);
        return false;
    }
    if (!ReadStreamArray(cursor, out.edges, 4, ReadEdge)) {
        LogRefused("edge count runs past the payload", cursor);
        return false;
    }
    // The 16 is what ReadPolygon consumes, one 4-byte float and six 2-byte words; the two must
    // change together.
    if (!ReadStreamArray(cursor, out.polygons, 16, ReadPolygon)) {
        LogRefused("polygon count runs past the payload", cursor);
        return false;
    }
    if (!ReadStreamArray(cursor, out.edgeIndices, 2, [](ByteReader& r) { return r.ReadU16(); })) {
        LogRefused("edge-index count runs past the payload", cursor);
        return false;
    }
    if (!ReadStreamArray(cursor, out.portals, 12, ReadPortal)) {
        LogRefused("portal count runs past the payload", cursor);
        return false;
    }
    // The grid is loaded after the polygons because its own check needs their count.
    if (!out.grid.Load(cursor, out.polygons.GetCount())) {
        LogRefused("lookup grid runs past the payload or names no polygon", cursor);
        return false;
    }

    // Every index the queries follow is checked here, so that the walks stay inside the arrays.
    const uint32_t pointCount = out.points.GetCount();
    for (const ZoneEdge& edge : out.edges)
        if (edge.pointA >= pointCount || edge.pointB >= pointCount) {
            LogRefused("edge names no point", cursor);
            return false;
        }
    for (uint16_t edge : out.edgeIndices)
        if (edge >= out.edges.GetCount()) {
            LogRefused("edge-index list names no edge", cursor);
            return false;
        }
    for (const ZonePolygon& polygon : out.polygons) {
        // The sums are taken in 32 bits so that a high 16-bit start cannot wrap, and a negative
        // count is refused before its cast. With 10 edge indices and firstEdge 7, an edgeCount of
        // 3 passes and 4 is refused.
        if (polygon.edgeCount < 0 || polygon.edgeCount > ZonePolygon::kMaxEdges ||
            uint32_t{polygon.firstEdge} + static_cast<uint32_t>(polygon.edgeCount) > out.edgeIndices.GetCount() ||
            uint32_t{polygon.firstPortal} + static_cast<uint32_t>(PortalEdgesOf(polygon)) > out.portals.GetCount()) {
            LogRefused("polygon edges or portals run past their lists", cursor);
            return false;
        }
    }
    for (const ZonePortal& portal : out.portals)
        if (portal.neighbour >= out.polygons.GetCount()) {
            LogRefused("portal names no polygon", cursor);
            return false;
        }
    return true;
}

// Has no failure path and checks nothing, so it must only get a payload that ReadPayload accepted;
// the arrays are moved out of it.
void SplineZone_Z::Adopt(Payload& payload)
{
    for (int i = 0; i < 4; ++i)
        header[i] = payload.header[i];
    points = std::move(payload.points);
    edges = std::move(payload.edges);
    polygons = std::move(payload.polygons);
    grid = std::move(payload.grid);
    edgeIndices = std::move(payload.edgeIndices);
    portals = std::move(payload.portals);
}

bool SplineZone_Z::Load(ByteReader& cursor)
{
    Payload payload;
    if (!ReadPayload(cursor, payload))
        return false;
    Adopt(payload);
    return true;
}

void SplineZone_Z::Minimize()
{
    points.Clear();
    edges.Clear();
    polygons.Clear();
    edgeIndices.Clear();
    portals.Realloc(0);
    grid.Free();
}

// Only adds the wall bit: a polygon that has since lost kFlagMarked keeps it.
void SplineZone_Z::MarkZone()
{
    for (ZonePolygon& polygon : polygons)
        if (polygon.flags & ZonePolygon::kFlagMarked)
            polygon.flags |= ZonePolygon::kFlagMarkedWall;
}

const Vec3f& SplineZone_Z::Corner(const ZonePolygon& polygon, int32_t k) const
{
    // Corner 0 opens the walk on edge 0 (point a when its orientation bit is set) and corner n
    // closes it there; every other corner k ends edge k - 1 (point b when that bit is set).
    if (k == 0 || k >= polygon.edgeCount) {
        const ZoneEdge& first = edges[edgeIndices[polygon.firstEdge]];
        return points[(polygon.orientation & 1) ? first.pointA : first.pointB];
    }
    // For a triangle with edges (4,5), (6,5), (6,4) and orientation 0b101, corners 0 to 3 are
    // points 4, 5, 6 and 4.
    const ZoneEdge& edge = edges[edgeIndices[polygon.firstEdge + static_cast<uint32_t>(k - 1)]];
    return points[((polygon.orientation >> (k - 1)) & 1) ? edge.pointB : edge.pointA];
}

bool SplineZone_Z::PolygonContains(uint32_t polygonIndex, float x, float z) const
{
    const ZonePolygon& polygon = polygons[polygonIndex];
    const int32_t n = polygon.edgeCount;
    // Loading accepts a polygon without edges, whose firstEdge may equal the list's length, so
    // Corner must not be reached for it.
    if (n <= 0)
        return false;
    bool inside = false;
    for (int32_t k = 0; k < n; ++k) {
        const Vec3f& from = Corner(polygon, k);
        const Vec3f& to = Corner(polygon, k + 1);
        // Ordering the ends by z keeps the divisor below positive; a level edge never passes the
        // half-open test, so it cannot divide by zero.
        const Vec3f& low = from.z <= to.z ? from : to;
        const Vec3f& high = from.z <= to.z ? to : from;
        // Half-open in z: an edge counts at its upper end and not at its lower one, so that a
        // ray through a shared corner crosses exactly one of the two edges.
        if (!(low.z < z && z <= high.z))
            continue;
        const float minX = low.x < high.x ? low.x : high.x;
        const float maxX = low.x < high.x ? high.x : low.x;
        // The ray runs towards lower x, so an edge counts when it lies on that side of the point.
        // Outside the edge's x range no division is needed. For an edge from (0,0) to (4,2) and z
        // = 1 the crossing is at x = 2: x = 3 toggles, x = 1 does not.
        if (x > maxX)
            inside = !inside;
        else if (x >= minX && x > low.x + (high.x - low.x) * (z - low.z) / (high.z - low.z))
            inside = !inside;
    }
    return inside;
}

bool SplineZone_Z::FindPolygonAt(const Vec3f& point, int32_t& polygonIndex) const
{
    polygonIndex = -1;
    const uint16_t* list = nullptr;
    const uint32_t count = grid.CellAt(point.x, point.z, list);
    float best = kNoHeightAbove;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t candidate = list[i];
        if (!PolygonContains(candidate, point.x, point.z))
            continue;
        const float above = polygons[candidate].height - point.y;
        // The first containing polygon is taken even when it is not above the point, and best then
        // stays at its start value so that a later one above replaces it. For y = 5 and heights 3,
        // 9, 7 the choice goes from 3 to 9 to 7. With none above, the first in the cell's list
        // stays.
        if (polygonIndex < 0) {
            polygonIndex = static_cast<int32_t>(candidate);
            if (above > 0.0f)
                best = above;
        } else if (above > 0.0f && above < best) {
            polygonIndex = static_cast<int32_t>(candidate);
            best = above;
        }
    }
    return polygonIndex >= 0;
}
